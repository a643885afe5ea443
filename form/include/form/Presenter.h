#pragma once

#include <array>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <string_view>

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

    // What fitting a result needs: where any other control lies now, the room a text needs in the
    // window's font (ink included, so nothing of it is clipped), the height of "0" in that font,
    // and whether the system reads right to left.
    virtual Rect Box(std::string_view control) const = 0;
    virtual int TextWidth(std::string_view text) const = 0;
    virtual int TextHeight() const = 0;
    virtual bool RightToLeft() const = 0;
    // Puts a result label at `box` and paints `shown`, which is its text or the text visibly cut.
    virtual void PlaceResult(std::string_view label, const Rect& box, std::string_view shown) = 0;

    // Has a screen reader say `text` now.
    virtual void Announce(std::string_view text) = 0;
    // The modal message dialog with `text`.
    virtual void ShowMessage(std::string_view text) = 0;

protected:
    ~View() = default;
};

// Where a result goes and what of it is painted.
struct ResultPlace {
    Rect box;
    std::string shown;
    friend bool operator==(const ResultPlace&, const ResultPlace&) = default;
};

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

// The same for result slot `slot` showing `text` in `view`, as it stands now: every control that is
// not a result is drawn above the results, so each of them may hide one.
ResultPlace FitResult(const View& view, int slot, std::string_view text);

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

    // Fits every result again: once the window's controls are in place, and whenever its font,
    // density or reading order has changed.
    void FitResults();

private:
    void FitResult(int slot);

    View& m_view;
    struct Calculation;
    std::unique_ptr<Calculation> m_calculation;
    // What each result label holds, slot n in m_results[n - 1]: its designed text until calculated.
    std::array<std::string, kResultSlots> m_results;
};

}  // namespace form
