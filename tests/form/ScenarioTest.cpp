/*
 * Replays the shared scenario table on a FakeWindow, one test per scenario. Act turns each step
 * into a call on the fake, and the test compares the diameter box after the steps that carry an
 * expectation, then the results, failures and messages once all steps are done. Steps build on
 * each other within a scenario, so their order counts, while each scenario starts with a fresh
 * window.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "FakeWindow.h"
#include "Scenarios.h"
#include "form/Texts.h"

namespace {

using scenarios::Action;

// A text that is not in the list yields the number of rows, one past the last valid index, since
// find then returns the end.
int RowOf(std::string_view text) {
    const auto rows = form::DiameterRows();
    return int(std::ranges::find(rows, text) - rows.begin());
}

void Act(FakeWindow& window, const scenarios::Step& step) {
    switch (step.action) {
    case Action::Enter:
        // The click empties the box first, so the step's text replaces what was there instead of
        // being appended.
        window.Click(step.control);
        window.Type(step.control, step.text);
        break;
    case Action::Click:
        window.Click(step.control);
        break;
    case Action::Press:
        window.Press(step.control);
        break;
    case Action::Pick:
        window.Pick(RowOf(step.text));
        break;
    case Action::SelectAll:
        window.SelectAllDiameter();
        break;
    case Action::End:
        window.EndOfDiameter();
        break;
    case Action::TypeDiameter:
        // One keystroke is sent per UTF-16 unit, so the box's rules run after each, and a
        // character beyond 16 bits arrives as two.
        for (const char16_t unit : form::ToUtf16(step.text)) window.DiameterKey(form::Keystroke::Typed({unit}));
        break;
    case Action::Backspace:
        window.DiameterKey({form::Key::Backspace});
        break;
    case Action::OpenList:
    case Action::OpenListAltDown:
        window.OpenDiameterList();
        break;
    case Action::ListDown:
        window.MoveInDiameterList(1);
        break;
    case Action::FocusDiameter:
    case Action::CloseList:
    case Action::CloseListAltUp:
    case Action::CloseListEscape:
        // The fake has no focus, and closing the list keeps what the list picked.
        break;
    }
}

// The parameter is an index into scenarios::All(), used alike by the test and by TestName.
class ScenarioTest : public testing::TestWithParam<std::size_t> {};

TEST_P(ScenarioTest, RunsOnAFakeWindow) {
    const scenarios::Scenario& scenario = scenarios::All()[GetParam()];
    FakeWindow window;
    for (std::size_t i = 0; i < scenario.steps.size(); ++i) {
        const scenarios::Step& step = scenario.steps[i];
        Act(window, step);
        if (!step.then) continue;
        const scenarios::Diameter& then = *step.then;
        SCOPED_TRACE("after step " + std::to_string(i + 1));
        EXPECT_EQ(form::ToUtf8(window.diameter.text), then.text);
        // kAnyRow leaves the row unchecked, and a negative selectionStart below does the same for
        // the selection.
        if (then.row != scenarios::kAnyRow) {
            EXPECT_EQ(window.diameter.row, then.row);
        }
        EXPECT_EQ(window.Text(form::kMassPerMetreName), scenarios::Localized(then.massPerMetre));
        if (then.selectionStart >= 0) {
            EXPECT_EQ(window.diameter.selection.start, then.selectionStart);
            EXPECT_EQ(window.diameter.selection.length, then.selectionLength);
        }
    }
    // Slots count from 1 and the results array from 0. This runs after the last step, whether or
    // not that step had its own expectation.
    for (int slot = 1; slot <= form::kResultSlots; ++slot)
        EXPECT_EQ(window.Text(form::ResultLabelName(slot)), scenarios::Localized(scenario.results[std::size_t(slot - 1)]))
            << "slot " << slot;
    EXPECT_EQ(window.Text(form::kMassPerMetreName), scenarios::Localized(scenario.massPerMetre));
    EXPECT_EQ(window.failures, scenario.failures);
    // The dialog copies what it shows, framed as every dialog of the program frames it.
    std::vector<std::string> expected;
    // An empty message in the table means that no dialog may appear, so the comparison also
    // catches an unexpected or repeated one.
    if (!scenario.message.empty()) expected.push_back(scenario.message);
    EXPECT_EQ(window.messages, expected);
    if (!window.messages.empty()) {
        EXPECT_EQ(form::ClipboardText(form::kTitle, window.messages.front(), form::kOk), scenario.copied);
    }
}

std::string TestName(const testing::TestParamInfo<std::size_t>& info) {
    std::string name;
    for (const char c : scenarios::All()[info.param].name) name += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
    return name;
}

INSTANTIATE_TEST_SUITE_P(Table, ScenarioTest, testing::Range<std::size_t>(0, scenarios::All().size()), TestName);

}  // namespace
