#pragma once

#include <string_view>

#include "form/Window.h"

// The id each of the window's controls carries: its place in the window's description, counted
// from 1001. A program that reads the window from outside (the window tests, a screen reader's
// script) finds a control by it.
inline int ControlId(std::string_view name) {
    constexpr int kFirstId = 1000;
    return kFirstId + int(form::FindControl(name) - form::Controls().data()) + 1;
}
