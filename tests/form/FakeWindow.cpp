/*
 * Plays the window for the presenter: each user action changes the plain fields first and then
 * calls the presenter's handler, which reads and writes those fields back through the View
 * methods. The diameter box is kept apart as a BoxState, and the box's own rules turn its old
 * state into a new one and say whether a change is to be raised. Handlers run inside Guarded, so
 * an exception from one ends up as text in `failures` instead of leaving the call.
 */
#include "FakeWindow.h"

#include <algorithm>
#include <stdexcept>

#include "form/Density.h"
#include "form/Texts.h"

FakeWindow::FakeWindow() {
    // Filled before Arrange, because Text throws for a name that has no entry here.
    for (const form::Control& control : form::Controls()) texts[std::string(control.name)] = std::string(control.text);
    diameter.text = form::ToUtf16(form::kDiameterPlaceholder);
    Arrange();
}

form::Drawing FakeWindow::Drawing() const {
    form::Drawing drawing;
    drawing.dpi = form::Window().designDpi;
    drawing.textHeight = kTextHeight;
    drawing.rightToLeft = rightToLeft;
    drawing.textWidth = &FakeWindow::TextWidth;
    // Asks for no room at all, so a caption is not made wider than designed.
    drawing.captionSize = [](const form::Control&) { return form::Size{}; };
    return drawing;
}

void FakeWindow::Arrange() {
    const form::Layout& layout = presenter.LayOut(Drawing());
    const auto controls = form::Controls();
    // The layout's boxes come in the order of Controls(), so one index serves both. This also
    // creates the entries that Box and PlaceResult later look up.
    for (std::size_t i = 0; i < controls.size(); ++i) boxes[std::string(controls[i].name)] = layout.boxes[i];
    for (int slot = 1; slot <= form::kResultSlots; ++slot)
        shown[std::string(form::ResultLabelName(slot))] = layout.results.at(std::size_t(slot - 1)).shown;
}

void FakeWindow::Guarded(const std::function<void()>& handler) {
    try {
        handler();
    } catch (const std::exception& failure) {
        failures.push_back(form::FailureText(failure));
    }
}

void FakeWindow::Click(std::string_view box) {
    const std::map<std::string_view, void (form::Presenter::*)()> handlers{
        {"Edit1", &form::Presenter::Edit1Click},
        {"Edit2", &form::Presenter::Edit2Click},
        {"Edit3", &form::Presenter::Edit3Click}};
    // The name is looked up inside the guard, so an unknown box is recorded as a failure, while
    // Press throws to the test for an unknown button.
    Guarded([&] { (presenter.*handlers.at(box))(); });
}

void FakeWindow::Type(std::string_view box, std::string_view text) { texts.at(std::string(box)) += text; }

void FakeWindow::Press(std::string_view button) {
    if (button == "Button1") Guarded([this] { presenter.Button1Click(); });
    else if (button == "Button2") Guarded([this] { presenter.Button2Click(); });
    else throw std::invalid_argument("no button " + std::string(button));
}

void FakeWindow::Pick(int row) {
    const form::PickOutcome outcome = form::DiameterPick(form::DiameterRowsUtf16(), diameter, row);
    // Stored before the change is raised, since the handler can read the new text and row back
    // through Text and DiameterRow.
    diameter = outcome.box;
    if (outcome.raised) Guarded([this] { presenter.ComboBox1Change(); });
}

void FakeWindow::DiameterKey(const form::Keystroke& keystroke) {
    const form::KeyOutcome outcome = form::DiameterKey(form::DiameterRowsUtf16(), diameter, keystroke);
    if (outcome.consumed) {
        diameter = outcome.box;
        if (outcome.raised) Guarded([this] { presenter.ComboBox1Change(); });
        return;
    }
    if (keystroke.text.empty()) return;
    // Typed as a text box types: over the selection, the caret after it, the row left as it was.
    form::Selection& selection = diameter.selection;
    diameter.text.replace(std::size_t(selection.start), std::size_t(selection.length), keystroke.text);
    // Start, length and caret. With "abcd", two units selected from 1 and "x" typed, the text
    // becomes "axd" and the caret stands at 2 with nothing selected.
    selection = {selection.start + int(keystroke.text.size()), 0, selection.start + int(keystroke.text.size())};
    Guarded([this] { presenter.ComboBox1Change(); });
}

void FakeWindow::OpenDiameterList() {
    const form::PickOutcome outcome = form::DiameterOpen(form::DiameterRowsUtf16(), diameter);
    diameter = outcome.box;
    if (outcome.raised) Guarded([this] { presenter.ComboBox1Change(); });
}

void FakeWindow::MoveInDiameterList(int delta) {
    const int last = int(form::DiameterRowsUtf16().size()) - 1;
    // With no row selected any move lands on the first one, whatever delta is; otherwise the move
    // stops at either end of the list.
    const int row = diameter.row < 0 ? 0 : std::clamp(diameter.row + delta, 0, last);
    // A move against the end of the list changes nothing and raises nothing.
    if (row == diameter.row) return;
    const form::PickOutcome outcome = form::DiameterListMove(form::DiameterRowsUtf16(), diameter, row);
    diameter = outcome.box;
    if (outcome.raised) Guarded([this] { presenter.ComboBox1Change(); });
}

void FakeWindow::SelectAllDiameter() {
    const int length = int(diameter.text.size());
    diameter.selection = {0, length, length};
}

void FakeWindow::EndOfDiameter() {
    const int length = int(diameter.text.size());
    diameter.selection = {length, 0, length};
}

std::string FakeWindow::Text(std::string_view control) const {
    // Noted before the lookup, so a request for an unknown name is recorded too.
    asked.emplace_back(control);
    if (control == form::kDiameterBoxName) return form::ToUtf8(diameter.text);
    return texts.at(std::string(control));
}

void FakeWindow::SetText(std::string_view control, std::string_view text) { texts.at(std::string(control)) = text; }

form::Rect FakeWindow::Box(std::string_view control) const { return boxes.at(std::string(control)); }

int FakeWindow::TextWidth(std::string_view text) {
    int characters = 0;
    // Counts the bytes that begin a UTF-8 character: "мм" is four bytes but two characters, so 12
    // pixels.
    for (const char c : text) characters += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
    return characters * kCharacterWidth;
}

void FakeWindow::PlaceResult(std::string_view label, const form::Rect& box, std::string_view painted) {
    // The painted text may be a shortened one; the whole text in `texts` is left alone.
    boxes.at(std::string(label)) = box;
    shown[std::string(label)] = painted;
}
