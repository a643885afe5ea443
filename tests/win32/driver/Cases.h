// The window driver's cases, by area. Those given a program run on it as it stands; those given a
// path start the program themselves, as they need it fresh.
#pragma once

#include <cstddef>
#include <functional>
#include <string>

#include "Scenarios.h"

namespace driver {

class Program;

// The window's own cases.
void WindowAsDesigned(const Program& program);
void FocusOrder(const Program& program);
void LateActivation(const Program& program);
void EnterOnButtons(const Program& program);
void ClickWhileInBackground(const Program& program);
void Announcement(const Program& program);
void AboutDialogKeys(const Program& program);
void TextBoxKeys(const Program& program);

// The results selected and copied.
void CopyResults(const Program& program);

// Screen readers through Active Accessibility.
void AnnouncementsThroughActiveAccessibility(const Program& program);
void Names(const Program& program);
void TextBoxes(const Program& program);

// Failure boxes and the message dialog on the screen; each returns the driver's exit code.
int FailureBoxes(const std::wstring& path, const std::wstring& pictures);
int RightToLeft(const std::wstring& path, const std::wstring& pictures);

// The window in the session's colour scheme and in one switched while it runs; returns the
// driver's exit code.
int ColourSchemes(const std::wstring& path, const std::wstring& pictures);

// Long pastes.
void LongPastes(const std::wstring& path);
void PasteCost(const std::wstring& path, std::size_t kilobytes, bool intoProgram);
// The bare edit control the pastes are measured against, shown until the driver ends it.
int BareEditHost(const std::wstring& programPath, int width, int height);
void LongPaste(const Program& program);

// Density and fonts.
void DensityAndFonts(const std::wstring& path, bool texts);

// The shared scenarios.
void Scenarios(const std::wstring& path, const std::function<bool(const scenarios::Scenario&)>& wanted);

}  // namespace driver
