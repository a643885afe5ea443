#include "form/Colours.h"

#include <gtest/gtest.h>

#include <string_view>

namespace form {
namespace {

TEST(ContrastTest, RunsFromOneToTwentyOne) {
    EXPECT_DOUBLE_EQ(Contrast(kBlack, kWhite), 21.0);
    EXPECT_DOUBLE_EQ(Contrast(kWhite, kBlack), 21.0);
    EXPECT_DOUBLE_EQ(Contrast(kRed, kRed), 1.0);
    // Red on white reads as a shape but not as small text.
    EXPECT_NEAR(Contrast(kRed, kWhite), 4.0, 0.01);
    // The dark palette's ground under white text.
    EXPECT_NEAR(Contrast(Rgb{0x97, 0x97, 0x97}, kWhite), 2.9, 0.05);
}

struct Scheme {
    std::string_view name;
    SystemColours system;
    // What the captions, results and rules are painted with.
    Rgb ground, text, rule, frame;
};

constexpr Rgb kDarkGround{0x2a, 0x2a, 0x2a};
constexpr Rgb kDarkButton{0x35, 0x35, 0x35};
constexpr Rgb kDarkRed{200, 0, 0};

// Window, WindowText, ButtonFace, ButtonText, ButtonHighlight, Highlight, HighlightText, GrayText.
const Scheme kSchemes[] = {
    {"an ordinary light scheme keeps the design",
     {kWhite, kBlack, {0xf0, 0xf0, 0xf0}, kBlack, kWhite, {0x00, 0x78, 0xd7}, kWhite, {0x6d, 0x6d, 0x6d}, false},
     kWhite, kBlack, kBlack, kRed},
    {"a dark palette (white text on a grey light) takes the window's pair",
     {kDarkGround, kWhite, kDarkButton, kWhite, {0x97, 0x97, 0x97}, {0x2a, 0x82, 0xda}, kWhite, {0x80, 0x80, 0x80}, false},
     kDarkGround, kWhite, kWhite, kRed},
    {"high contrast black",
     {kBlack, kWhite, kBlack, kWhite, kWhite, {0x1a, 0xeb, 0xff}, kBlack, {0x3f, 0xf2, 0x3f}, true},
     kBlack, kWhite, kWhite, kRed},
    {"high contrast white, asked for, takes the system's pair even where the design's would read",
     {kWhite, kBlack, kWhite, kBlack, {0xf0, 0xf0, 0xf0}, {0x37, 0x00, 0x6e}, kWhite, {0x60, 0x00, 0x00}, true},
     kWhite, kBlack, kBlack, kRed},
    {"a palette whose light is white with white text, not flagged as high contrast",
     {kBlack, kWhite, kBlack, kWhite, kWhite, {0x1a, 0xeb, 0xff}, kBlack, {0x3f, 0xf2, 0x3f}, false},
     kBlack, kWhite, kWhite, kRed},
    {"a ground the red frame does not read on gives the frame the text colour",
     {kDarkRed, kWhite, kDarkRed, kWhite, kWhite, kBlack, kWhite, kBlack, true},
     kDarkRed, kWhite, kWhite, kWhite},
    {"where the window's pair does not read, the button pair does",
     {kWhite, {0xaa, 0xaa, 0xaa}, kBlack, kWhite, kWhite, kBlack, kWhite, kBlack, false},
     kBlack, kWhite, kWhite, kRed},
};

TEST(ColoursForTest, EachScheme) {
    for (const Scheme& scheme : kSchemes) {
        SCOPED_TRACE(scheme.name);
        const WindowColours colours = ColoursFor(scheme.system);
        EXPECT_EQ(colours.ground, scheme.ground);
        EXPECT_EQ(colours.text, scheme.text);
        EXPECT_EQ(colours.rule, scheme.rule);
        EXPECT_EQ(colours.frame, scheme.frame);
        // The boxes wear the system's window pair in every scheme.
        EXPECT_EQ(colours.inputGround, scheme.system.window);
        EXPECT_EQ(colours.inputText, scheme.system.windowText);
        // Whatever the scheme, what the user reads reads, as far as the system's own pairs allow.
        EXPECT_GE(Contrast(colours.ground, colours.text), kTextContrast);
        EXPECT_GE(Contrast(colours.ground, colours.rule), kGraphicContrast);
        EXPECT_GE(Contrast(colours.ground, colours.frame), kGraphicContrast);
    }
}

// Every shape of the window, in every scheme, shows in the colours the rule gives: the frame in
// the frame colour, the rules' visible outline in the rule colour.
TEST(PaintOfTest, EveryShapeOfTheWindow) {
    for (const Scheme& scheme : kSchemes) {
        SCOPED_TRACE(scheme.name);
        const WindowColours colours = ColoursFor(scheme.system);
        int frames = 0, rules = 0;
        for (const Control& control : Controls()) {
            if (control.kind != ControlKind::Shape) continue;
            const ShapePaint paint = PaintOf(control, colours);
            EXPECT_EQ(paint.pen.style, control.pen.style);
            EXPECT_EQ(paint.pen.width, control.pen.width);
            if (control.pen.style == PenStyle::Clear) {
                ++frames;
                EXPECT_EQ(paint.brush, scheme.frame) << control.name;
            } else {
                ++rules;
                EXPECT_EQ(paint.pen.colour, scheme.rule) << control.name;
                EXPECT_EQ(paint.brush, scheme.rule) << control.name;
            }
        }
        EXPECT_GT(frames, 0);
        EXPECT_GT(rules, 0);
    }
    // On the ordinary scheme the design's own look: red frame, black rules.
    const WindowColours light = ColoursFor(kSchemes[0].system);
    for (const Control& control : Controls()) {
        if (control.kind != ControlKind::Shape) continue;
        EXPECT_EQ(PaintOf(control, light).brush, control.brush == kRed ? kRed : kBlack) << control.name;
        if (control.pen.style == PenStyle::Solid) {
            EXPECT_EQ(PaintOf(control, light).pen.colour, control.pen.colour);
        }
    }
}

}  // namespace
}  // namespace form
