/*
 * Derives the window's colours from the system's and turns them into a brush and pen for each
 * shape. ColoursFor starts from a fixed design set, measures it with Contrast, and falls back to a
 * system pair when high contrast is on or the set reads poorly. PaintOf then applies the chosen
 * colours.
 */
#include "form/Colours.h"

#include <algorithm>
#include <cmath>

namespace form {
namespace {

double Linear(std::uint8_t channel) {
    const double c = channel / 255.0;
    return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}

double Luminance(Rgb c) { return 0.2126 * Linear(c.red) + 0.7152 * Linear(c.green) + 0.0722 * Linear(c.blue); }

}  // namespace

double Contrast(Rgb a, Rgb b) {
    const double la = Luminance(a), lb = Luminance(b);
    // Argument order does not matter: equal colours give 1, black and white give (1 + 0.05) / (0 +
    // 0.05) = 21.
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

WindowColours ColoursFor(const SystemColours& system) {
    WindowColours colours{system.buttonHighlight, system.windowText, system.window, system.windowText, kBlack, kRed};
    const bool designReads = Contrast(colours.ground, colours.text) >= kTextContrast &&
                             Contrast(colours.ground, colours.rule) >= kGraphicContrast;
    if (system.highContrast || !designReads) {
        // The window's own pair, which its text boxes already wear, unless the button pair reads
        // better; both are the system's, made to be read together.
        const bool window = Contrast(system.window, system.windowText) >= kTextContrast ||
                            Contrast(system.window, system.windowText) >= Contrast(system.buttonFace, system.buttonText);
        colours.ground = window ? system.window : system.buttonFace;
        colours.text = window ? system.windowText : system.buttonText;
        colours.rule = colours.text;
    }
    // Tested last, because the ground may just have been replaced.
    if (Contrast(colours.frame, colours.ground) < kGraphicContrast) colours.frame = colours.text;
    return colours;
}

ShapePaint PaintOf(const Control& shape, const WindowColours& colours) {
    // A red brush marks a frame, which keeps its own pen.
    if (shape.brush == kRed) return {colours.frame, shape.pen};
    Pen pen = shape.pen;
    pen.colour = colours.rule;
    return {colours.rule, pen};
}

}  // namespace form
