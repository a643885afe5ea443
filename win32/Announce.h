#pragma once

#include <windows.h>

#include <string>

// Tells screen readers what just happened: the results of a calculation, or the mass per metre of
// the diameter just picked, as one text.
namespace Announce {

// A UI Automation notification from the focused control where Windows offers one (Windows 10
// 1709 and later), read out by Narrator and NVDA as it is; elsewhere a name-change event on the
// focused control, on which readers read that control and the text around it again.
void Say(HWND window, const std::wstring& text);

}  // namespace Announce
