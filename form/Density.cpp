#include "form/Density.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <vector>

#include "form/Texts.h"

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

Rect CaptionRect(const Rect& box, bool autoSize, int textWidth, int textHeight, bool rightToLeft) {
    if (!autoSize) return box;
    const int width = std::max(box.width, textWidth);
    const int left = rightToLeft ? box.right() - width : box.left;
    return {left, box.top, width, std::max(box.height, textHeight)};
}

int ScaledClientWidth(int textHeight) { return ScaledEdge(Window().clientWidth, textHeight); }

int ScaledClientHeight(int textHeight) { return ScaledEdge(Window().clientHeight, textHeight); }

namespace {

// One axis: the start of a span of `size` that begins at `designed` where it fits between `low`
// and `high`, and is otherwise moved in.
int PlacedStart(int designed, int size, int low, int high) {
    if (size >= high - low) return low;
    return std::clamp(designed, low, high - size);
}

bool SameName(std::string_view a, std::string_view b) {
    return std::equal(a.begin(), a.end(), b.begin(), b.end(),
                      [](unsigned char x, unsigned char y) { return std::tolower(x) == std::tolower(y); });
}

// The stand-ins for the designed font where it is not installed, best first. Measured at the
// designed 11 pixels (height and advance of "0"; the designed face gives 13 x 6):
//   kStandInFont (DejaVu Sans Condensed) 13 x 6 with Qt 6.4 on Debian 12 and under Wine 8 alike, so
//   the layout stays as drawn and the captions fit their boxes ("Длина арматуры" 86 to 88 of 90
//   pixels);
//   Liberation Sans 12 x 6, close, and what Wine itself draws for the designed name.
std::span<const std::string_view> FontStandIns() {
    static constexpr std::array<std::string_view, 2> kStandIns{kStandInFont, "Liberation Sans"};
    return kStandIns;
}

}  // namespace

std::span<const std::string_view> WindowFontCandidates() {
    static const std::vector<std::string_view> candidates = [] {
        std::vector<std::string_view> all{Window().font.name};
        all.insert(all.end(), FontStandIns().begin(), FontStandIns().end());
        return all;
    }();
    return candidates;
}

Rect PlacedFrame(const Rect& frame, const Rect& workArea) {
    return {PlacedStart(frame.left, frame.width, workArea.left, workArea.right()),
            PlacedStart(frame.top, frame.height, workArea.top, workArea.bottom()), frame.width, frame.height};
}

std::string WindowFontFamily(std::span<const std::string> installed,
                             const std::function<int(std::string_view family)>& zeroHeight) {
    const auto isInstalled = [&](std::string_view family) {
        return std::any_of(installed.begin(), installed.end(),
                           [&](const std::string& name) { return SameName(name, family); });
    };
    if (isInstalled(Window().font.name)) return std::string(Window().font.name);
    for (const std::string_view family : FontStandIns()) {
        if (isInstalled(family) && zeroHeight(family) == Window().designTextHeight) return std::string(family);
    }
    for (const std::string_view family : FontStandIns()) {
        if (isInstalled(family)) return std::string(family);
    }
    return {};
}

}  // namespace form
