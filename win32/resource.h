#pragma once

// Resource ids, shared by the resource script and the code.
#define IDI_REBARCALC 1
#define IDD_MESSAGE 100
#define IDC_MESSAGE_TEXT 101
