#include "form/Density.h"

#include <algorithm>

namespace form {

int ScaledFontPixels(double dpi) {
    const Font& font = Window().font;
    const double pixels = font.pixels * dpi / Window().designDpi;
    return std::max(1, static_cast<int>(pixels + 0.5));
}

int ScaledEdge(int coordinate, int textHeight) {
    const long long designed = Window().designTextHeight;
    const long long twice = 2LL * coordinate * textHeight;
    // Integer arithmetic: a double product would round 0.5 both ways depending on its error.
    const long long scaled = twice >= 0 ? (twice + designed) / (2 * designed) : -((-twice + designed) / (2 * designed));
    return static_cast<int>(scaled);
}

Rect ScaledRect(const Rect& designed, int textHeight) {
    const int left = ScaledEdge(designed.left, textHeight);
    const int top = ScaledEdge(designed.top, textHeight);
    return {left, top, ScaledEdge(designed.right(), textHeight) - left, ScaledEdge(designed.bottom(), textHeight) - top};
}

int TextBoxHeight(int textHeight, double dpi) {
    constexpr int kBorders = 8;
    return textHeight + static_cast<int>(kBorders * dpi / Window().designDpi + 0.5);
}

Rect ControlRect(const Control& control, int textHeight, int ownHeight) {
    Rect rect = ScaledRect(control.rect, textHeight);
    if (control.keepsOwnHeight()) rect.height = ownHeight;
    return rect;
}

int ScaledClientWidth(int textHeight) { return ScaledEdge(Window().clientWidth, textHeight); }

int ScaledClientHeight(int textHeight) { return ScaledEdge(Window().clientHeight, textHeight); }

}  // namespace form
