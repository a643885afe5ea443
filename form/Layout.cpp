#include "form/Layout.h"

#include <algorithm>
#include <numeric>
#include <stdexcept>

#include "form/Density.h"

namespace form {

namespace {

bool SharesRow(const Rect& other, int top, int bottom) { return other.bottom() > top && other.top < bottom; }

// Where each character of a UTF-8 text begins, and its end: a cut never splits a character.
std::vector<std::size_t> CharacterBounds(std::string_view text) {
    std::vector<std::size_t> bounds;
    for (std::size_t at = 0; at < text.size(); ++at)
        if ((static_cast<unsigned char>(text[at]) & 0xC0) != 0x80) bounds.push_back(at);
    bounds.push_back(text.size());
    return bounds;
}

// The longest head (or, when reading right to left, tail) of `text` that fits into `room` with the
// ellipsis that marks the cut; the ellipsis alone when not even one character does.
std::string Cut(std::string_view text, int room, bool rightToLeft, const std::function<int(std::string_view)>& width) {
    const std::vector<std::size_t> bounds = CharacterBounds(text);
    const auto shown = [&](std::size_t kept) {
        const std::size_t count = bounds.size() - 1;
        if (rightToLeft) return std::string(kEllipsis) + std::string(text.substr(bounds[count - kept]));
        return std::string(text.substr(0, bounds[kept])) + std::string(kEllipsis);
    };
    // Wider with every character kept, so the first that fits, counting down, is the longest.
    for (std::size_t kept = bounds.size() - 1; kept > 0; --kept) {
        std::string candidate = shown(kept);
        if (width(candidate) <= room) return candidate;
    }
    return std::string(kEllipsis);
}

std::size_t IndexOf(std::string_view name) {
    const Control* control = FindControl(name);
    if (!control) throw std::out_of_range("no control named " + std::string(name));
    return std::size_t(control - Controls().data());
}

bool Intersect(const Rect& a, const Rect& b, Rect& overlap) {
    const int left = std::max(a.left, b.left);
    const int top = std::max(a.top, b.top);
    const int right = std::min(a.right(), b.right());
    const int bottom = std::min(a.bottom(), b.bottom());
    if (right <= left || bottom <= top) return false;
    overlap = {left, top, right - left, bottom - top};
    return true;
}

std::vector<std::vector<Rect>> Covered(const std::vector<Rect>& boxes) {
    const auto controls = Controls();
    std::vector<std::vector<Rect>> covered(controls.size());
    for (std::size_t lower = 0; lower < controls.size(); ++lower) {
        for (std::size_t upper = 0; upper < controls.size(); ++upper) {
            Rect overlap;
            if (upper != lower && LiesAbove(controls[upper], controls[lower]) &&
                Intersect(boxes[lower], boxes[upper], overlap))
                covered[lower].push_back(overlap);
        }
    }
    return covered;
}

std::function<int(std::string_view)> Width(const Drawing& drawing) {
    return drawing.textWidth ? drawing.textWidth : [](std::string_view) { return 0; };
}

Size CaptionSize(const Drawing& drawing, const Control& caption) {
    if (drawing.captionSize) return drawing.captionSize(caption);
    return {Width(drawing)(caption.text), drawing.textHeight};
}

// Every control that is not a result lies above the results, so each of them may hide one.
void FitInto(Layout& layout, const Drawing& drawing, int slot, std::string_view text) {
    const auto controls = Controls();
    std::vector<Rect> obstacles;
    for (std::size_t i = 0; i < controls.size(); ++i)
        if (controls[i].resultSlot == 0) obstacles.push_back(layout.boxes[i]);
    const std::size_t label = IndexOf(ResultLabelName(slot));
    ResultPlace place = FitResult(controls[label], text, drawing.textHeight, drawing.rightToLeft, obstacles, Width(drawing));
    layout.boxes[label] = place.box;
    layout.results.at(std::size_t(slot - 1)) = {std::string(text), std::move(place.shown)};
}

}  // namespace

const Rect& Layout::Box(std::string_view control) const { return boxes.at(IndexOf(control)); }

Layout LayOut(const Drawing& drawing, std::span<const std::string> results) {
    const auto controls = Controls();
    Layout layout;
    layout.clientWidth = ScaledClientWidth(drawing.textHeight);
    layout.clientHeight = ScaledClientHeight(drawing.textHeight);

    const int textBox = TextBoxHeight(drawing.textHeight, drawing.dpi);
    for (const Control& control : controls) {
        const bool ownBox = control.kind == ControlKind::ComboBox && drawing.diameterBoxHeight > 0;
        Rect box = ControlRect(control, drawing.textHeight, ownBox ? drawing.diameterBoxHeight : textBox);
        if (control.kind == ControlKind::StaticText) {
            const Size needed = CaptionSize(drawing, control);
            box = CaptionRect(box, control.autoSize, needed.width, needed.height, drawing.rightToLeft);
        }
        layout.boxes.push_back(box);
    }
    // A stand-in font's widths do not follow the height of "0" the layout scales by, so at some
    // densities a placeholder runs past its box. The control then scrolls it, and may stay scrolled
    // once the user's shorter text replaces it, with its first digit out of view.
    // The boxes stand in one column, their units in another: all grow by what the widest needs.
    if (drawing.textBoxChrome > 0) {
        int grow = 0;
        for (const InputCaptions& input : InputCaptionList()) {
            const Control& box = *FindControl(input.input);
            if (box.kind != ControlKind::Edit) continue;
            grow = std::max(grow, Width(drawing)(box.text) + drawing.textBoxChrome - layout.boxes[IndexOf(input.input)].width);
        }
        for (const InputCaptions& input : InputCaptionList()) {
            if (grow == 0 || FindControl(input.input)->kind != ControlKind::Edit) continue;
            layout.boxes[IndexOf(input.input)].width += grow;
            if (!input.unit.empty()) layout.boxes[IndexOf(input.unit)].left += grow;
        }
    }
    // Once the captions are fitted to their texts, the values beside them keep clear of them.
    for (const InputCaptions& input : InputCaptionList()) {
        if (input.reading != Reading::ByText) continue;
        Rect& value = layout.boxes[IndexOf(input.input)];
        value = ValueRect(value, layout.boxes[IndexOf(input.caption)]);
    }
    // And the results last, around everything else.
    for (int slot = 1; slot <= kResultSlots; ++slot) {
        const std::size_t at = std::size_t(slot - 1);
        const std::string_view text = at < results.size() ? std::string_view(results[at]) : FindControl(ResultLabelName(slot))->text;
        FitInto(layout, drawing, slot, text);
    }

    layout.stacking.resize(controls.size());
    std::iota(layout.stacking.begin(), layout.stacking.end(), std::size_t(0));
    std::sort(layout.stacking.begin(), layout.stacking.end(),
              [&](std::size_t lower, std::size_t upper) { return LiesAbove(controls[upper], controls[lower]); });
    layout.covered = Covered(layout.boxes);
    return layout;
}

void Refit(Layout& layout, const Drawing& drawing, int slot, std::string_view text) {
    FitInto(layout, drawing, slot, text);
    layout.covered = Covered(layout.boxes);
}

ResultPlace FitResult(const Control& label, std::string_view text, int textHeight, bool rightToLeft,
                      std::span<const Rect> obstacles, const std::function<int(std::string_view)>& width) {
    const Rect designed = ScaledRect(label.rect, textHeight);
    const int height = label.autoSize ? textHeight : designed.height;

    // The free part of the row. A control that begins left of the label is on its left however far
    // a wide font stretched it (a caption can reach over the whole designed label); any other is on
    // its right.
    int roomLeft = 0;
    int roomRight = ScaledClientWidth(textHeight);
    for (const Rect& other : obstacles) {
        if (!SharesRow(other, designed.top, designed.top + height)) continue;
        if (other.left < designed.left)
            roomLeft = std::max(roomLeft, other.right() + kResultClearance);
        else
            roomRight = std::min(roomRight, other.left - kResultClearance);
    }

    const int needed = width(text);
    const int wide = label.autoSize ? needed : std::max(designed.width, needed);
    int left = rightToLeft ? designed.right() - wide : designed.left;
    left = std::max(roomLeft, std::min(left, roomRight - wide));
    if (wide <= roomRight - roomLeft) return {{left, designed.top, wide, height}, std::string(text)};
    const int room = std::max(0, roomRight - roomLeft);
    return {{roomLeft, designed.top, room, height}, Cut(text, room, rightToLeft, width)};
}

Rect ValueRect(const Rect& box, const Rect& caption) {
    Rect placed = box;
    if (SharesRow(caption, box.top, box.bottom())) placed.left = std::max(box.left, caption.right() + kResultClearance);
    return placed;
}

}  // namespace form
