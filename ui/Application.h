#pragma once

#include <QString>

#include <concepts>
#include <exception>
#include <utility>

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

// Reads the decimal separator from the system locale: its one character, or "." when it has more.
void ReadDecimalSeparator();

// A message as the failure box shows it: a text that does not already end in "." or a character
// below it (")" or a space, say) gains a full stop.
QString WithFullStop(const QString& text);

// Releases any mouse grab, shows the failure in a modal critical box and returns when the user
// dismisses it, so the event loop goes on.
void ReportFailure(const std::exception& failure);

}  // namespace Application

// Wraps a handler so that a failure is reported where Qt hands control to us, never unwinding
// through Qt's frames (which Qt leaves undefined). Every connected handler in ui/ runs inside one;
// nothing else catches. The result must be handed to `connect`: dropped, the handler never runs.
// The constraint lets Qt drop signal arguments the handler does not take, as it does for any functor.
template <typename Handler>
[[nodiscard]] auto guarded(Handler handler) {
    return [handler](auto&&... args) -> void
        requires std::invocable<const Handler&, decltype(args)...>
    {
        try {
            handler(std::forward<decltype(args)>(args)...);
        } catch (const std::exception& failure) {
            Application::ReportFailure(failure);
        }
    };
}

// Runs `body` at once under the same guard: for event handlers that Qt calls as overrides.
template <std::invocable Body>
void runGuarded(Body&& body) {
    guarded(std::forward<Body>(body))();
}
