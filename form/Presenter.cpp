#include "form/Presenter.h"

#include <algorithm>
#include <array>
#include <vector>

#include "calc/failures.h"
#include "calc/rebar_calc.h"
#include "form/Density.h"
#include "form/Texts.h"

namespace form {

struct Presenter::Calculation {
    calc::TRebarCalc state;
};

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

const Control& ResultLabel(int slot) { return *FindControl(ResultLabelName(slot)); }

}  // namespace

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

ResultPlace FitResult(const View& view, int slot, std::string_view text) {
    std::vector<Rect> obstacles;
    for (const Control& control : Controls())
        if (control.resultSlot == 0) obstacles.push_back(view.Box(control.name));
    return FitResult(ResultLabel(slot), text, view.TextHeight(), view.RightToLeft(), obstacles,
                     [&view](std::string_view shown) { return view.TextWidth(shown); });
}

Rect ValueRect(const Rect& box, const Rect& caption) {
    Rect placed = box;
    if (SharesRow(caption, box.top, box.bottom())) placed.left = std::max(box.left, caption.right() + kResultClearance);
    return placed;
}

std::string ResultsAnnouncement(std::span<const std::string> results) {
    std::string spoken;
    for (int slot = 1; slot <= kResultSlots && std::size_t(slot) <= results.size(); ++slot) {
        if (!spoken.empty()) spoken += "; ";
        spoken += Spoken(ResultLabelName(slot), results[std::size_t(slot - 1)]);
    }
    return spoken;
}

std::string MassPerMetreAnnouncement(std::string_view massPerMetre) {
    return Spoken(kMassPerMetreName, massPerMetre);
}

Presenter::Presenter(View& view) : m_view(view), m_calculation(std::make_unique<Calculation>()) {
    for (int slot = 1; slot <= kResultSlots; ++slot) m_results.at(std::size_t(slot - 1)) = ResultLabel(slot).text;
}

Presenter::~Presenter() = default;

void Presenter::Edit1Click() { m_view.SetText("Edit1", ""); }

void Presenter::Edit2Click() { m_view.SetText("Edit2", ""); }

void Presenter::Edit3Click() { m_view.SetText("Edit3", ""); }

void Presenter::ComboBox1Change() {
    const int row = m_view.DiameterRow();
    const std::string mass = m_calculation->state.SelectDiameter(row);
    m_view.SetText(kMassPerMetreName, mass);
    // A picked row is news for a screen reader user; an edit that picks none leaves the value as it was.
    if (row >= 0) m_view.Announce(MassPerMetreAnnouncement(mass));
}

void Presenter::Button1Click() {
    // Each slot is shown the moment it is formed, so a failure later on leaves the earlier ones shown.
    m_calculation->state.Calculate(m_view.Text("Edit1"), m_view.Text("Edit2"), m_view.Text("Edit3"),
                                   [this](int slot, const std::string& text) {
                                       m_results.at(std::size_t(slot - 1)) = text;
                                       m_view.SetText(ResultLabelName(slot), text);
                                       FitResult(slot);
                                   });
    // Only a calculation that formed every slot gets here.
    m_view.Announce(ResultsAnnouncement(m_results));
}

void Presenter::Button2Click() { m_view.ShowMessage(kAboutText); }

void Presenter::FitResults() {
    for (int slot = 1; slot <= kResultSlots; ++slot) FitResult(slot);
}

void Presenter::FitResult(int slot) {
    const ResultPlace place = form::FitResult(m_view, slot, m_results.at(std::size_t(slot - 1)));
    m_view.PlaceResult(ResultLabelName(slot), place.box, place.shown);
}

}  // namespace form
