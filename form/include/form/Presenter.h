#pragma once

#include <array>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <string_view>

#include "form/Layout.h"
#include "form/Window.h"

// What the window's six handlers decide, written once for every front end: which texts go to the
// calculation, where its results and the mass per metre are shown and how each result is fitted
// into its row, what a screen reader is told, and what the failure box and the About dialog say.
// A front end only maps the View below onto its widgets and forwards its events here.
namespace form {

// A window as the presenter sees it. Controls are named as designed ("Edit1", "Label3",
// "StaticText21"); texts are UTF-8; boxes are in the window's client pixels.
class View {
public:
    // What a text box or the diameter box holds (the presenter keeps the results it has shown).
    virtual std::string Text(std::string_view control) const = 0;
    // Sets the text of a text box, a result label or the mass per metre.
    virtual void SetText(std::string_view control, std::string_view text) = 0;
    // The diameter list's selected row; -1 when none is.
    virtual int DiameterRow() const = 0;

    // Puts a result label at `box` and paints `shown`, which is its text or the text visibly cut.
    virtual void PlaceResult(std::string_view label, const Rect& box, std::string_view shown) = 0;

    // Has a screen reader say `text` now.
    virtual void Announce(std::string_view text) = 0;
    // The modal message dialog with `text`.
    virtual void ShowMessage(std::string_view text) = 0;

protected:
    ~View() = default;
};

// What a screen reader is told after «Посчитать»: every result after the captions a sighted user
// reads around it, in slot order. `results` holds the eight texts in slot order.
std::string ResultsAnnouncement(std::span<const std::string> results);

// What a screen reader is told when a diameter is picked: the caption and the mass per metre.
std::string MassPerMetreAnnouncement(std::string_view massPerMetre);

// The handlers, named after the window's controls and events. They hold no state of their own but
// the calculation's and the results they have shown (a view is never asked to read one back); a
// failure of the calculation leaves them as an exception, for the front end's one failure guard
// (which shows FailureText), and whatever was shown before it stays.
class Presenter {
public:
    explicit Presenter(View& view);
    ~Presenter();
    Presenter(const Presenter&) = delete;
    Presenter& operator=(const Presenter&) = delete;

    void Edit1Click();
    void Edit2Click();
    void Edit3Click();
    void ComboBox1Change();
    void Button1Click();
    void Button2Click();

    // Lays the window out for `drawing` and keeps the layout: once the window's controls exist, and
    // whenever its font, density or reading order has changed. The view puts every control where the
    // layout says; from then on each result shown is fitted into it (View::PlaceResult) without
    // asking the view where anything lies.
    const Layout& LayOut(Drawing drawing);
    // The layout as it stands now: the last one laid out, with every result fitted since.
    const Layout& CurrentLayout() const { return m_layout; }

private:
    void FitResult(int slot);

    View& m_view;
    struct Calculation;
    std::unique_ptr<Calculation> m_calculation;
    // What each result label holds, slot n in m_results[n - 1]: its designed text until calculated.
    std::array<std::string, kResultSlots> m_results;
    Drawing m_drawing;
    Layout m_layout;
};

}  // namespace form
