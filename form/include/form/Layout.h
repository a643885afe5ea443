#pragma once

#include <array>
#include <cstddef>
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "form/Window.h"

// Where every control of the window lies as a view draws it, and what of each result is painted:
// one pass, written once, that each view only maps onto its widgets.
namespace form {

struct Size {
    int width = 0;
    int height = 0;
    friend constexpr bool operator==(const Size&, const Size&) = default;
};

// What the layout needs to know of how a view draws the window.
struct Drawing {
    // The screen's density, in dots per inch (a page's CSS pixels are the designed 96).
    double dpi = 96;
    // The height of "0" in the window's font as the view draws it; the layout was drawn for 13.
    int textHeight = 13;
    // Whether texts read right to left; positions are never mirrored.
    bool rightToLeft = false;
    // The room a text needs painted in the window's font, ink included, so nothing of it is clipped.
    std::function<int(std::string_view text)> textWidth;
    // The room a caption (a static text) needs for its text in its own box, for a view whose captions
    // take other room than textWidth by textHeight (a border, a toolkit's own measure). Unset: that.
    std::function<Size(const Control& caption)> captionSize;
    // The room a text box takes around its text (its border and the control's margins), for a view
    // whose text boxes scroll a text wider than their inside: there the boxes grow to show every
    // placeholder whole, all alike, and their units move with their right edges. 0: the boxes keep
    // their scaled width.
    int textBoxChrome = 0;
    // The height the platform gives the diameter box of its own accord; 0 where the box is as high as
    // a text box.
    int diameterBoxHeight = 0;
};

// Where a result goes and what of it is painted.
struct ResultPlace {
    Rect box;
    std::string shown;
    friend bool operator==(const ResultPlace&, const ResultPlace&) = default;
};

// A result's whole text, and what of it is painted: the text, or the text visibly cut.
struct ResultText {
    std::string text;
    std::string shown;
    friend bool operator==(const ResultText&, const ResultText&) = default;
};

struct Layout {
    // The client area the controls reach exactly to.
    int clientWidth = 0;
    int clientHeight = 0;
    // Every control's box, indexed as Controls().
    std::vector<Rect> boxes;
    // Indices of Controls() from the control seen beneath all others to the one seen above all
    // (LiesAbove).
    std::vector<std::size_t> stacking;
    // For each control, the parts of its box that controls lying above it cover, in the window's
    // pixels: what a platform that stacks its windows in another order must cut away to show the
    // rest.
    std::vector<std::vector<Rect>> covered;
    // In slot order: element n - 1 is slot n.
    std::array<ResultText, kResultSlots> results;

    // The box of the control of that name; throws std::out_of_range for a name the window lacks.
    const Rect& Box(std::string_view control) const;
};

// The whole window for `drawing`, showing `results` (the eight texts in slot order): every control
// scaled to the density (Density.h), the text boxes and the diameter box at their own height, each
// caption grown to its text (CaptionRect), each text box wide enough for its placeholder where the
// drawing says what its border takes (Drawing::textBoxChrome), each value clear of its caption (ValueRect), and each
// result fitted into its row around everything else (FitResult).
Layout LayOut(const Drawing& drawing, std::span<const std::string> results);

// Fits result slot `slot` of `layout` (laid out for `drawing`) to `text` again, among the controls
// where they lie in it: its box, its texts and what covers it.
void Refit(Layout& layout, const Drawing& drawing, int slot, std::string_view text);

// What a result that had to move keeps clear of a control beside it: a caption's text can end at
// its box's edge, and a number touching it would read as one word.
inline constexpr int kResultClearance = 2;

// Where a value with a box of its own (the mass per metre: an input read by its text) lies beside the
// caption on its left, whose box has been fitted to its text: where it was laid out, or moved right
// just far enough to keep kResultClearance from a caption that a wide font has stretched towards it.
// So nothing overlaps: neither the caption's end nor the number's start is ever hidden. The row
// beyond has room for more than twice the caption's designed width.
Rect ValueRect(const Rect& box, const Rect& caption);

// The character that marks where a result is cut.
inline constexpr std::string_view kEllipsis = "…";

// Fits the result label `label` to `text`. While the text fits beside its designed edge (the left
// one, or the right one when reading right to left) the label grows from it; where it would run
// under a control of `obstacles` (every control drawn above results whose box shares the row) it
// slides into the free part of the row just far enough; only a text longer than the whole free part
// is cut, visibly, with kEllipsis where it is cut: at its end, or its start when reading right to
// left. A label whose autoSize is off is never narrower than designed. `width` measures a text.
ResultPlace FitResult(const Control& label, std::string_view text, int textHeight, bool rightToLeft,
                      std::span<const Rect> obstacles, const std::function<int(std::string_view)>& width);

}  // namespace form
