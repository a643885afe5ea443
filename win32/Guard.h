#pragma once

#include <windows.h>

#include <concepts>
#include <exception>

// The failure guard on its own, so that a window procedure can run under it without knowing the
// application around it; the box that shows a failure lives in Application.cpp.
namespace Application {
// Shows the failure to the user and returns when it is dismissed (declared again, with the rest of
// the application's frame, in Application.h).
void ReportFailure(const std::exception& failure);
}  // namespace Application

// Runs a window procedure's body; a failure is reported here, where Windows called us. Every
// window procedure of the program runs inside one, and nothing else catches.
template <std::invocable Body>
LRESULT RunGuarded(Body&& body, LRESULT onFailure = 0) {
    try {
        return body();
    } catch (const std::exception& failure) {
        Application::ReportFailure(failure);
    }
    return onFailure;
}
