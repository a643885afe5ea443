#pragma once

#include "form/Window.h"

// What the window is painted with, from the system's colours. The window's design pairs the
// button-highlight colour as its ground with the window-text colour for its texts, and draws its
// thin rules black: colours that read together on an ordinary light scheme, but not on a dark or a
// high-contrast one, which may make both white. There the window takes a pair the system made to be
// read together, as a system's high-contrast guidance asks, and draws its rules in that pair's text
// colour.
namespace form {

// The system colours a view reads, by their roles, and whether the system asks for high contrast.
struct SystemColours {
    Rgb window;
    Rgb windowText;
    Rgb buttonFace;
    Rgb buttonText;
    Rgb buttonHighlight;
    Rgb highlight;
    Rgb highlightText;
    Rgb grayText;
    bool highContrast = false;
    friend constexpr bool operator==(const SystemColours&, const SystemColours&) = default;
};

// The colours every control is painted with.
struct WindowColours {
    // The window's surface, under its captions, units and results.
    Rgb ground;
    // Captions, units, results and the mass per metre.
    Rgb text;
    // The text boxes and the diameter box.
    Rgb inputGround;
    Rgb inputText;
    // The thin rules of the result area and the border of the mass per metre.
    Rgb rule;
    // The frame around the client area.
    Rgb frame;
    friend constexpr bool operator==(const WindowColours&, const WindowColours&) = default;
};

// The least contrast a text needs against its ground, and a rule or a frame, which are read by
// their shape alone (WCAG 2's levels for text and for graphical objects).
inline constexpr double kTextContrast = 4.5;
inline constexpr double kGraphicContrast = 3.0;

// The contrast ratio of two colours in sRGB, from 1 (the same) to 21 (black and white).
double Contrast(Rgb a, Rgb b);

WindowColours ColoursFor(const SystemColours& system);

// How a shape of the window is painted: the frame's red in the frame colour, and the rules, which
// are as thin as their outline (so their fill never shows), in the rule colour. The pen keeps its
// style and width.
struct ShapePaint {
    Rgb brush;
    Pen pen;
};
ShapePaint PaintOf(const Control& shape, const WindowColours& colours);

}  // namespace form
