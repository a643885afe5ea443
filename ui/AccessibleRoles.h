#pragma once

// How the window's own controls present themselves to screen readers, where Qt's defaults would
// hide them: call once after the application object exists.
void InstallAccessibleRoles();
