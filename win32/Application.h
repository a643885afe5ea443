#pragma once

#include <windows.h>

#include <exception>
#include <string>

#include "Guard.h"
#include "WideText.h"
#include "form/Texts.h"

// The program's own frame around USER32: the one place where a failure that escaped a handler is
// shown, and the one guard (Guard.h) that keeps a C++ exception from unwinding through Windows'
// frames (which call our window procedures and know nothing of C++ exceptions).
namespace Application {

// The caption of the main window, of every failure box and of the message dialog.
inline const std::wstring kTitle = Widen(form::kTitle);

// Releases any mouse capture, shows the failure in the failure box and returns when the user
// dismisses it, so the message loop goes on.
void ReportFailure(const std::exception& failure);

// Gives the calculation the decimal separator of the user's regional settings: its first character
// (a surrogate pair counting as one), or "." when the setting is empty, cannot be read or starts
// with a lone surrogate.
void ReadDecimalSeparator();

}  // namespace Application
