#pragma once

#include <windows.h>

#include <string>

// Tells screen readers what just happened: the results of a calculation, or the mass per metre of
// the diameter just picked, as one text.
namespace Announce {

// A UI Automation notification from the focused control where Windows offers one (Windows 10
// 1709 and later), read out by Narrator and NVDA as it is. Elsewhere, for readers that know only
// Active Accessibility, two cues carry the text: the focused control's description changes to it
// (readers speak a change of the focused control's description at once), and a polite live region
// of the window, named by the text, reports a change.
void Say(HWND window, const std::wstring& text);

// The text last said through `control`, while it has kept the focus since; empty otherwise. A
// control that is left and focused again is read as before.
std::wstring DescriptionOf(HWND control);

}  // namespace Announce
