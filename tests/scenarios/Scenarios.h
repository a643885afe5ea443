#pragma once

#include <array>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "form/Window.h"

// What a user does with the window and what the window must then show, written once as data and
// run against every window: a fake one in GoogleTest, the Qt window through Qt Test, the Windows
// window under Wine through its driver, and the page in Chromium (tests/web/scenarios.mjs, from the
// table dump_scenarios prints). Each runner starts a fresh window for every scenario and turns the
// steps into its own input: real key presses and mouse clicks where it can.
namespace scenarios {

enum class Action {
    Enter,           // a mouse click into the text box `control` (which empties it), then `text` typed
    Click,           // a mouse click into the text box `control`
    Press,           // a mouse click on the button `control`
    Pick,            // the diameter list opened with the mouse and the row `text` clicked
    FocusDiameter,   // a mouse click into the diameter box's text
    SelectAll,       // Home, then Shift+End, in the diameter box
    End,             // End in the diameter box: the caret after the text, nothing selected
    TypeDiameter,    // `text` typed into the diameter box, one key per character
    Backspace,       // Backspace in the diameter box
    OpenList,        // F4 in the diameter box: the list opens and keeps the text
    CloseList,       // Enter in the open list: it closes, keeping the row
    OpenListAltDown, // Alt+Down in the diameter box: the list opens
    ListDown,        // Down in the open list
    CloseListAltUp,  // Alt+Up in the open list: it closes
    CloseListEscape, // Esc in the open list: it closes
};

// The diameter box as it must be after a step.
struct Diameter {
    std::string_view text;
    // The selected row; kAnyRow where the row after the step is the list's own affair.
    int row = -1;
    std::string_view massPerMetre;
    // The selected part of the text, in UTF-16 code units; unchecked when start is -1.
    int selectionStart = -1;
    int selectionLength = 0;
};

inline constexpr int kAnyRow = -2;

struct Step {
    Action action;
    std::string_view control{};
    std::string_view text{};
    std::optional<Diameter> then{};
};

struct Scenario {
    std::string_view name;
    std::vector<Step> steps;
    // At the end: the eight results in slot order, with "." for the decimal separator.
    std::array<std::string_view, form::kResultSlots> results;
    // The mass per metre, with "." for the decimal separator; empty while no row was ever picked.
    std::string_view massPerMetre;
    // The failure boxes shown on the way, in order, each as its text reads (dismissed with Enter).
    std::vector<std::string> failures{};
    // The message dialog, if one was shown (dismissed with Enter): its text and what Ctrl+C in it
    // copies.
    std::string message{};
    std::string copied{};
};

// The worked example comes first.
std::span<const Scenario> All();

// A number of the table as the window shows it under the current decimal separator.
std::string Localized(std::string_view number);

}  // namespace scenarios
