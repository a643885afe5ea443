#pragma once

#include <windows.h>

#include <functional>
#include <optional>
#include <string>

// What screen readers learn about a control through Active Accessibility beyond what Windows sees
// in it: a result is read with its captions, a box by the caption beside it, and the focused
// control carries what was just announced.
namespace Accessible {

// Empty texts, no value and no role leave Windows' own answer.
struct Texts {
    std::wstring name;
    std::optional<std::wstring> value;  // an empty value is a value: a text box with nothing in it
    std::wstring description;
    LONG role = 0;  // ROLE_SYSTEM_*, where Windows would call the control something it is not
    bool empty() const { return name.empty() && !value && description.empty() && role == 0; }
};

// Asked afresh on every question, so the answer follows the control's text.
using Source = std::function<Texts(HWND control)>;

// Answers a screen reader's request for `control` with Windows' own object for it, except for the
// texts `source` gives at the time of each question. While the source gives none, the request is
// left to Windows, whose own object for the control (with its UI Automation patterns) then serves.
// Active Accessibility is loaded at the first request, not before.
void Serve(HWND control, Source source);

}  // namespace Accessible
