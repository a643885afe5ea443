#pragma once

#include <QString>

#include <exception>

#include "FormText.h"
#include "form/Texts.h"

class QApplication;

// The program's own frame around Qt: its title, its start-up settings and the one place where a
// failure that escaped a handler is shown to the user.
namespace Application {

// The caption of the main window, of every failure box and of every message dialog.
inline const QString kTitle = FormText(form::kTitle);

// Title, icon, decimal separator and the watch for locale changes; call once after QApplication.
void Initialize(QApplication& app);

// Gives the calculation the system locale's decimal separator: its first character (a surrogate
// pair counting as one), or "." when the locale gives none or it starts with a lone surrogate.
void ReadDecimalSeparator();

// Releases any mouse grab, shows the failure's text as form words it (form::FailureText) in a modal
// critical box and returns when the user dismisses it, so the event loop goes on.
void ReportFailure(const std::exception& failure);

}  // namespace Application
