#pragma once

#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "form/Completion.h"
#include "form/Presenter.h"

// A window with no toolkit: what the presenter shows is kept in plain fields, and the user's actions
// arrive as calls. Text boxes and labels sit where the description puts them on a screen where "0"
// is 13 pixels high, and every character is 6 pixels wide, as the designed font's digits are; a
// caption keeps its designed box, whatever its text.
class FakeWindow : public form::View {
public:
    FakeWindow();

    // A mouse click into a text box, which empties it.
    void Click(std::string_view box);
    // Characters typed at the end of a text box.
    void Type(std::string_view box, std::string_view text);
    // A click on a button; a failure is shown as the failure box would show it.
    void Press(std::string_view button);
    // A row of the diameter list picked.
    void Pick(int row);
    // A key in the diameter box, under the box's own rules; a key they leave alone edits the text
    // as a text box would.
    void DiameterKey(const form::Keystroke& keystroke);
    // The diameter list opened, and a move of `delta` rows in it (from the first row when none is
    // selected), as the box's rules say.
    void OpenDiameterList();
    void MoveInDiameterList(int delta);
    void SelectAllDiameter();
    void EndOfDiameter();

    // How the fake draws, reading right to left as `rightToLeft` says.
    form::Drawing Drawing() const;
    // Lays the window out afresh (after a change of `rightToLeft`) and puts every control where the
    // layout says.
    void Arrange();
    form::Rect Box(std::string_view control) const;
    static int TextWidth(std::string_view text);

    std::string Text(std::string_view control) const override;
    void SetText(std::string_view control, std::string_view text) override;
    int DiameterRow() const override { return diameter.row; }
    void PlaceResult(std::string_view label, const form::Rect& box, std::string_view shown) override;
    void Announce(std::string_view text) override { announcements.emplace_back(text); }
    void ShowMessage(std::string_view text) override { messages.emplace_back(text); }

    static constexpr int kTextHeight = 13;
    static constexpr int kCharacterWidth = 6;

    bool rightToLeft = false;
    form::BoxState diameter;
    std::map<std::string, std::string, std::less<>> texts;
    std::map<std::string, form::Rect, std::less<>> boxes;
    std::map<std::string, std::string, std::less<>> shown;  // what each result paints
    std::vector<std::string> announcements;
    std::vector<std::string> messages;
    std::vector<std::string> failures;
    // Every control whose text the presenter asked for, in order.
    mutable std::vector<std::string> asked;
    form::Presenter presenter{*this};

private:
    // The one failure guard, as the front ends have it around every handler.
    void Guarded(const std::function<void()>& handler);
};
