#include "form/Presenter.h"

#include <algorithm>
#include <array>
#include <utility>
#include <vector>

#include "calc/failures.h"
#include "calc/rebar_calc.h"
#include "form/Texts.h"

namespace form {

struct Presenter::Calculation {
    calc::TRebarCalc state;
};

namespace {

const Control& ResultLabel(int slot) { return *FindControl(ResultLabelName(slot)); }

}  // namespace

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

const Layout& Presenter::LayOut(Drawing drawing) {
    m_drawing = std::move(drawing);
    m_layout = form::LayOut(m_drawing, m_results);
    return m_layout;
}

void Presenter::FitResult(int slot) {
    // Not laid out yet: the first layout fits every result as it stands then.
    if (m_layout.boxes.empty()) return;
    Refit(m_layout, m_drawing, slot, m_results.at(std::size_t(slot - 1)));
    const std::string_view label = ResultLabelName(slot);
    m_view.PlaceResult(label, m_layout.Box(label), m_layout.results.at(std::size_t(slot - 1)).shown);
}

}  // namespace form
