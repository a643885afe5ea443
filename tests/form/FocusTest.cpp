#include "form/Focus.h"

#include <gtest/gtest.h>

#include "form/Window.h"

namespace form {
namespace {

TEST(SelectsAllOnFocus, WhenEnteredByKeyboardOrByTheWindowsFirstActivation) {
    struct Case {
        const char* what;
        FocusCause cause;
        bool hadFocusBefore;
        bool selects;
    };
    using F = FocusCause;
    for (const Case& c : {
             Case{"Tab into a box", F::Keyboard, false, true},
             Case{"Tab back into a box it had before", F::Keyboard, true, true},
             Case{"the window's first activation", F::WindowActivated, false, true},
             Case{"the window activated again", F::WindowActivated, true, false},
             Case{"a mouse press", F::Mouse, false, false},
             Case{"a mouse press after Tab", F::Mouse, true, false},
             Case{"back from the context menu", F::Popup, true, false},
         })
        EXPECT_EQ(SelectsAllOnFocus(c.cause, c.hadFocusBefore), c.selects) << c.what;
}

// Positions are never mirrored; only the texts follow the locale, and only where it reads so.
TEST(TextsReadRightToLeft, OnlyWhereTheLocaleDoes) {
    EXPECT_FALSE(TextsReadRightToLeft(false));
    EXPECT_EQ(TextsReadRightToLeft(true), Window().rightToLeftReading);
    EXPECT_TRUE(Window().rightToLeftReading);  // as designed: a right-to-left locale reads right to left
}

}  // namespace
}  // namespace form
