#pragma once

#include <concepts>
#include <exception>
#include <utility>

// The failure guard on its own, so that a widget's handlers can use it without knowing the
// application around them; the box that shows a failure lives in Application.cpp.
namespace Application {
// Shows the failure to the user and returns when it is dismissed (declared again, with the rest of
// the application's frame, in Application.h).
void ReportFailure(const std::exception& failure);
}  // namespace Application

// Wraps a handler so that a failure is reported where Qt hands control to us, never unwinding
// through Qt's frames (which Qt leaves undefined). Every connected handler in ui/ runs inside one;
// nothing else catches. The result must be handed to `connect`: dropped, the handler never runs.
// The constraint lets Qt drop signal arguments the handler does not take, as it does for any functor.
template <typename Handler>
[[nodiscard]] auto Guarded(Handler handler) {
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
void RunGuarded(Body&& body) {
    Guarded(std::forward<Body>(body))();
}
