#pragma once

struct QMetaObject;

// How the window's own controls present themselves to screen readers, where Qt's defaults would
// hide them or stall the reader: call once after the application object exists.
void InstallAccessibleRoles();

// Names the class of the program's window, which screen readers meet as a window holding its
// controls (the painted shapes left out): the window calls it as it is made, before it is shown.
void SetWindowClass(const QMetaObject& windowClass);
