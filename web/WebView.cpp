// The window in a web page: form::View mapped onto the page's elements, which the build writes into
// the page's HTML (WindowHtml.cpp) and the script layer (site/page.js, the object `RebarPage`) reads
// and changes at this view's request. Every rule (the layout, the texts, completion, result fitting,
// what a screen reader is told) is form's; this file only carries values across and turns the page's
// events into the presenter's handlers.
#include <emscripten/emscripten.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "calc/decimal_separator.h"
#include "form/Colours.h"
#include "form/Completion.h"
#include "form/Density.h"
#include "form/Dialog.h"
#include "form/Focus.h"
#include "form/Presenter.h"
#include "form/Texts.h"
#include "form/Window.h"

// The script layer's side. Strings cross as UTF-8; a text that may hold what the user typed crosses
// with its length, since it may hold a NUL; a string coming back is malloc'd by the script and freed
// by Take() below.
// clang-format off
EM_JS(void, page_place_control, (const char* name, const char* kind, int left, int top, int width, int height,
                                 int layer), {
    RebarPage.placeControl(UTF8ToString(name), UTF8ToString(kind), [left, top, width, height], layer);
});
EM_JS(void, page_set_font, (const char* family, int pixels, int textHeight, int clientWidth, int clientHeight), {
    RebarPage.setFont(UTF8ToString(family), pixels, textHeight, clientWidth, clientHeight);
});
EM_JS(int, page_font_present, (const char* family), { return RebarPage.fontPresent(UTF8ToString(family)) ? 1 : 0; });
EM_JS(int, page_zero_height, (const char* family, int pixels), {
    return RebarPage.zeroHeight(UTF8ToString(family), pixels);
});
EM_JS(char*, page_text, (const char* control), {
    // With its length before it: a box may hold a NUL, which must reach the calculation as typed.
    // TextEncoder writes a lone surrogate as U+FFFD, as the desktops' conversions do.
    const bytes = new TextEncoder().encode(RebarPage.text(UTF8ToString(control))), p = _malloc(bytes.length + 4);
    HEAPU32[p >> 2] = bytes.length;
    HEAPU8.set(bytes, p + 4);
    return p;
});
EM_JS(void, page_set_text, (const char* control, const char* text, int length), {
    RebarPage.setText(UTF8ToString(control), RebarPage.utf8(text, length));
});
EM_JS(int, page_text_width, (const char* text), { return RebarPage.textWidth(UTF8ToString(text)); });
EM_JS(int, page_right_to_left, (), { return RebarPage.rightToLeft() ? 1 : 0; });
EM_JS(void, page_place_result, (const char* label, int left, int top, int width, int height, const char* shown), {
    RebarPage.placeResult(UTF8ToString(label), [left, top, width, height], UTF8ToString(shown));
});
EM_JS(void, page_announce, (const char* text, int length), { RebarPage.announce(RebarPage.utf8(text, length)); });
EM_JS(void, page_dialog_screen, (double* screen), {
    const s = RebarPage.dialogScreen();
    HEAPF64[(screen >> 3) + 0] = s.width; HEAPF64[(screen >> 3) + 1] = s.height;
    HEAPF64[(screen >> 3) + 2] = s.lineHeight; HEAPF64[(screen >> 3) + 3] = s.frame;
});
EM_JS(double, page_dialog_text_width, (const char* text, int length), {
    return RebarPage.dialogTextWidth(RebarPage.utf8(text, length));
});
EM_JS(void, page_show_dialog, (int failure, const char* title, const char* text, int length, const char* button,
                               const char* clipboard, int clipboardLength), {
    RebarPage.showDialog(!!failure, UTF8ToString(title), RebarPage.utf8(text, length), UTF8ToString(button),
                         RebarPage.utf8(clipboard, clipboardLength));
});
EM_JS(void, page_diameter_state, (int* state), {
    const s = RebarPage.diameterState();
    HEAP32[(state >> 2) + 0] = s.start; HEAP32[(state >> 2) + 1] = s.end; HEAP32[(state >> 2) + 2] = s.backward ? 1 : 0;
});
EM_JS(void, page_diameter_apply, (const char* text, int length, int start, int end, int backward, int row), {
    RebarPage.diameterApply(RebarPage.utf8(text, length), start, end, !!backward, row);
});
EM_JS(void, page_diameter_list, (int open, int row), { RebarPage.diameterList(!!open, row); });
EM_JS(void, page_system_colours, (int* colours), {
    // Nine colours, red, green and blue each, then whether forced colours are active.
    const s = RebarPage.systemColours();
    s.colours.forEach((c, i) => { HEAP32.set(c, (colours >> 2) + 3 * i); });
    HEAP32[(colours >> 2) + 3 * s.colours.length] = s.forced ? 1 : 0;
});
EM_JS(void, page_set_colours, (const int* colours), {
    // Six colours, red, green and blue each: ground, text, input ground, input text, rule, frame.
    RebarPage.setColours(Array.from(HEAP32.subarray(colours >> 2, (colours >> 2) + 18)));
});
// clang-format on

namespace {

// A text the script handed over: its length in bytes, then its UTF-8.
std::string Take(char* block) {
    std::uint32_t length = 0;
    std::memcpy(&length, block, sizeof length);
    std::string taken(block + sizeof length, length);
    std::free(block);
    return taken;
}

std::string Str(std::string_view text) { return std::string(text); }

class WebView final : public form::View {
public:
    WebView() {
        ApplyColours();
        ChooseFont();
        Build();
    }

    form::Presenter& presenter() { return m_presenter; }

    std::string Text(std::string_view control) const override { return Take(page_text(Str(control).c_str())); }

    void SetText(std::string_view control, std::string_view text) override {
        page_set_text(Str(control).c_str(), text.data(), int(text.size()));
    }

    int DiameterRow() const override { return m_row; }

    void PlaceResult(std::string_view label, const form::Rect& box, std::string_view shown) override {
        page_place_result(Str(label).c_str(), box.left, box.top, box.width, box.height, Str(shown).c_str());
    }

    void Announce(std::string_view text) override { page_announce(text.data(), int(text.size())); }

    void ShowMessage(std::string_view text) override { ShowDialog(false, text); }

    void ShowFailure(const std::exception& failure) { ShowDialog(true, form::FailureText(failure)); }

    // The diameter box ----------------------------------------------------------------------------

    form::BoxState DiameterBox() const {
        int state[3] = {};
        page_diameter_state(state);
        const int start = state[0], end = state[1];
        const bool backward = state[2] != 0;
        const int caret = backward ? start : end;
        return {form::ToUtf16(Take(page_text(Str(form::kDiameterBoxName).c_str()))), {start, end - start, caret}, m_row};
    }

    void ApplyDiameter(const form::BoxState& box) {
        m_row = box.row;
        const form::Selection& s = box.selection;
        const bool backward = s.length > 0 && s.caret == s.start;
        const std::string text = form::ToUtf8(box.text);
        page_diameter_apply(text.data(), int(text.size()), s.start, s.start + s.length, backward ? 1 : 0, box.row);
        if (m_open) page_diameter_list(1, m_row);
    }

    // A key the completion rules may take (typing and Backspace); true when they did.
    bool DiameterKeystroke(const form::Keystroke& keystroke) {
        const form::KeyOutcome outcome = form::DiameterKey(form::DiameterRowsUtf16(), DiameterBox(), keystroke);
        if (!outcome.consumed) return false;
        ApplyDiameter(outcome.box);
        if (outcome.raised) m_presenter.ComboBox1Change();
        return true;
    }

    // An edit the page made itself (a paste, Delete, a character that completes nothing): the row
    // stays what the list reports.
    void DiameterEdited() { m_presenter.ComboBox1Change(); }

    void OpenList() {
        if (m_open) return;
        const form::PickOutcome opened = form::DiameterOpen(form::DiameterRowsUtf16(), DiameterBox());
        ApplyDiameter(opened.box);
        m_open = true;
        page_diameter_list(1, m_row);
        if (opened.raised) m_presenter.ComboBox1Change();
    }

    void CloseList() {
        if (!m_open) return;
        m_open = false;
        page_diameter_list(0, m_row);
    }

    bool ListOpen() const { return m_open; }

    // A row picked with the mouse or, in the closed box, with an arrow key.
    void Pick(int row) {
        const form::PickOutcome picked = form::DiameterPick(form::DiameterRowsUtf16(), DiameterBox(), row);
        CloseList();
        ApplyDiameter(picked.box);
        if (picked.raised) m_presenter.ComboBox1Change();
    }

    // A key moving through the open list landed on `row`.
    void Move(int row) {
        if (row == m_row) return;
        const form::PickOutcome moved = form::DiameterListMove(form::DiameterRowsUtf16(), DiameterBox(), row);
        ApplyDiameter(moved.box);
        if (moved.raised) m_presenter.ComboBox1Change();
    }

    // The system's colours as the page reads them, painted with form's rule; again whenever the
    // system switches its scheme.
    void ApplyColours() {
        std::array<int, 3 * 9 + 1> read{};
        page_system_colours(read.data());
        const auto rgb = [&read](int i) {
            return form::Rgb{std::uint8_t(read[3 * i]), std::uint8_t(read[3 * i + 1]), std::uint8_t(read[3 * i + 2])};
        };
        // The page's order: Canvas, CanvasText, ButtonFace, ButtonText, Field, FieldText, Highlight,
        // HighlightText, GrayText. A page has no button-highlight colour: its canvas stands for the
        // face the window is laid on, white on a light system as the window has always been here.
        // The text boxes' Field and FieldText are the system's window pair.
        form::SystemColours system{rgb(4), rgb(5), rgb(2), rgb(3), rgb(0), rgb(6), rgb(7), rgb(8), read[27] != 0};
        const form::WindowColours c = form::ColoursFor(system);
        std::array<int, 3 * 6> painted{};
        const std::array<form::Rgb, 6> roles{c.ground, c.text, c.inputGround, c.inputText, c.rule, c.frame};
        for (std::size_t i = 0; i < roles.size(); ++i) {
            painted[3 * i] = roles[i].red;
            painted[3 * i + 1] = roles[i].green;
            painted[3 * i + 2] = roles[i].blue;
        }
        page_set_colours(painted.data());
    }

private:
    void ChooseFont() {
        std::vector<std::string> installed;
        for (const std::string_view family : form::WindowFontCandidates())
            if (page_font_present(Str(family).c_str())) installed.emplace_back(family);
        const int pixels = form::Window().font.pixels;
        std::string family = form::WindowFontFamily(installed, [pixels](std::string_view name) {
            return page_zero_height(Str(name).c_str(), pixels);
        });
        m_textHeight = page_zero_height(family.c_str(), pixels);
        page_set_font(family.c_str(), pixels, m_textHeight, form::ScaledClientWidth(m_textHeight),
                      form::ScaledClientHeight(m_textHeight));
    }

    void Build() {
        form::Drawing drawing;
        // CSS pixels are the 96-dpi pixels the layout was drawn in; the browser scales them itself.
        drawing.dpi = form::Window().designDpi;
        drawing.textHeight = m_textHeight;
        drawing.rightToLeft = form::TextsReadRightToLeft(page_right_to_left() != 0);
        drawing.textWidth = [](std::string_view text) { return page_text_width(Str(text).c_str()); };
        const form::Layout& layout = m_presenter.LayOut(std::move(drawing));
        const std::span<const form::Control> controls = form::Controls();
        std::vector<int> layers(controls.size());
        for (std::size_t at = 0; at < layout.stacking.size(); ++at) layers[layout.stacking[at]] = int(at) + 1;
        // The page's HTML has every control with its names, captions and rows, at the boxes of the
        // face it ships; here they go where this browser's face puts them.
        for (std::size_t i = 0; i < controls.size(); ++i) {
            const form::Rect& r = layout.boxes[i];
            page_place_control(Str(controls[i].name).c_str(), Str(form::KindName(controls[i].kind)).c_str(), r.left,
                               r.top, r.width, r.height, layers[i]);
        }
        for (int slot = 1; slot <= form::kResultSlots; ++slot) {
            const std::string_view label = form::ResultLabelName(slot);
            PlaceResult(label, layout.Box(label), layout.results.at(std::size_t(slot - 1)).shown);
        }
    }

    void ShowDialog(bool failure, std::string_view text) {
        CloseList();
        double screen[4] = {};
        page_dialog_screen(screen);
        const form::DialogRoom room = form::DialogTextRoom(int(screen[0]), int(screen[1]), screen[2], int(screen[3]));
        const form::DialogText fitted = form::FitDialogText(form::ToUtf16(text), room, [](std::u16string_view run) {
            const std::string utf8 = form::ToUtf8(run);
            return page_dialog_text_width(utf8.data(), int(utf8.size()));
        });
        std::string shown;
        for (const std::u16string& line : fitted.lines) shown += (shown.empty() ? "" : "\n") + form::ToUtf8(line);
        const std::string clipboard = form::ClipboardText(form::kTitle, text, form::kOk);
        page_show_dialog(failure, Str(form::kTitle).c_str(), shown.data(), int(shown.size()), Str(form::kOk).c_str(),
                         clipboard.data(), int(clipboard.size()));
    }

    int m_textHeight = 13;
    int m_row = -1;
    bool m_open = false;
    form::Presenter m_presenter{*this};
};

std::unique_ptr<WebView> g_view;

// The one failure guard: whatever escapes a handler is shown in the failure box, and the page goes on.
template <typename F>
auto Guarded(F&& handler) -> decltype(handler()) {
    try {
        return handler();
    } catch (const std::exception& failure) {
        if (g_view) g_view->ShowFailure(failure);
    }
    return decltype(handler())();
}

form::Keystroke Stroke(form::Key key, const char* text, int ctrl, int alt, int meta, int shift) {
    return {key, form::ToUtf16(text ? text : ""), ctrl != 0, alt != 0, meta != 0, shift != 0};
}

form::Key KeyNamed(std::string_view name, int ctrl, int shift) {
    if (name == "Backspace") return form::Key::Backspace;
    if (name == "Delete") return form::Key::Delete;
    if (name == "ArrowLeft") return form::Key::Left;
    if (name == "ArrowRight") return form::Key::Right;
    if (name == "Tab") return form::Key::Tab;
    if (name == "Escape") return form::Key::Escape;
    if (name == "ArrowUp") return form::Key::Up;
    if (name == "ArrowDown") return form::Key::Down;
    if (name == "PageUp") return form::Key::PageUp;
    if (name == "PageDown") return form::Key::PageDown;
    if (name == "Home") return form::Key::Home;
    if (name == "End") return form::Key::End;
    if (name == "Enter") return form::Key::Enter;
    if (name == "F4") return form::Key::F4;
    if (ctrl) {
        if (name == "x" || name == "X") return form::Key::Cut;
        if (name == "v" || name == "V") return form::Key::Paste;
        if (name == "z" || name == "Z") return shift ? form::Key::Redo : form::Key::Undo;
        if (name == "y" || name == "Y") return form::Key::Redo;
        if (name == "a" || name == "A") return form::Key::SelectAll;
    }
    return form::Key::Other;
}

}  // namespace

// The page's side: called by page.js for the page's events.
extern "C" {

EMSCRIPTEN_KEEPALIVE void rc_set_separator(const char* regional) {
    calc::SetDecimalSeparator(form::DecimalSeparatorFrom(form::ToUtf16(regional)));
}

// The window's font size, at which the page loads its font before the window is built.
EMSCRIPTEN_KEEPALIVE int rc_font_pixels() { return form::Window().font.pixels; }

EMSCRIPTEN_KEEPALIVE void rc_start() {
    Guarded([] {
        g_view = std::make_unique<WebView>();
    });
}

// A click on a text box (press and release inside it) or on a button.
EMSCRIPTEN_KEEPALIVE void rc_click(const char* control) {
    const std::string_view name = control;
    Guarded([name] {
        form::Presenter& p = g_view->presenter();
        if (name == "Edit1") p.Edit1Click();
        else if (name == "Edit2") p.Edit2Click();
        else if (name == "Edit3") p.Edit3Click();
        else if (name == "Button1") p.Button1Click();
        else if (name == "Button2") p.Button2Click();
    });
}

// Typed text or Backspace arriving as an input event in the diameter box: 1 when the completion
// rules took it (the page then drops the event).
EMSCRIPTEN_KEEPALIVE int rc_diameter_typed(const char* text) {
    return Guarded([text] { return g_view->DiameterKeystroke(form::Keystroke::Typed(form::ToUtf16(text))) ? 1 : 0; });
}

// A key pressed in the diameter box: 1 when it was handled here (the page then drops it).
EMSCRIPTEN_KEEPALIVE int rc_diameter_key(const char* key, const char* text, int ctrl, int alt, int shift, int meta) {
    const std::string_view name = key;
    return Guarded([=] {
        WebView& v = *g_view;
        const form::Keystroke stroke = Stroke(KeyNamed(name, ctrl, shift), text, ctrl, alt, meta, shift);
        const form::ListKeyOutcome outcome = form::DiameterListKey(stroke, v.ListOpen(), v.DiameterRow());
        switch (outcome.action) {
        case form::ListAction::Open: v.OpenList(); return 1;
        case form::ListAction::Step:
            if (outcome.row != v.DiameterRow()) v.Pick(outcome.row);
            return 1;
        case form::ListAction::Move: v.Move(outcome.row); return 1;
        // The page's highlight is always the selected row: every move picks it.
        case form::ListAction::CloseOnHighlight:
        case form::ListAction::Close: v.CloseList(); return 1;
        case form::ListAction::CloseAndPass: v.CloseList(); return 0;  // the focus moves on as usual
        case form::ListAction::ListTakes: return 1;
        case form::ListAction::None: break;
        }
        if (stroke.key == form::Key::Backspace && !ctrl && !alt && !meta)
            return v.DiameterKeystroke(Stroke(form::Key::Backspace, "", 0, 0, 0, 0)) ? 1 : 0;
        return 0;
    });
}

// The system switched its colour scheme, or forced colours, while the page is open.
EMSCRIPTEN_KEEPALIVE void rc_colours_changed() { Guarded([] { g_view->ApplyColours(); }); }

EMSCRIPTEN_KEEPALIVE void rc_diameter_edited() { Guarded([] { g_view->DiameterEdited(); }); }

// The arrow beside the box clicked.
EMSCRIPTEN_KEEPALIVE void rc_diameter_toggle() {
    Guarded([] { g_view->ListOpen() ? g_view->CloseList() : g_view->OpenList(); });
}

EMSCRIPTEN_KEEPALIVE void rc_diameter_pick(int row) { Guarded([row] { g_view->Pick(row); }); }

EMSCRIPTEN_KEEPALIVE void rc_diameter_close() { Guarded([] { g_view->CloseList(); }); }

// A text box gained the focus, by a press of the pointer or otherwise: 1 when it selects its text.
// The page cannot tell a return of the window's focus from the keyboard's.
EMSCRIPTEN_KEEPALIVE int rc_focus_selects_all(int byPointer) {
    return form::SelectsAllOnFocus(byPointer ? form::FocusCause::Mouse : form::FocusCause::Keyboard, true) ? 1 : 0;
}

// Whether the window's texts read right to left; asked while the window is being built.
EMSCRIPTEN_KEEPALIVE int rc_right_to_left() { return form::TextsReadRightToLeft(page_right_to_left() != 0) ? 1 : 0; }

// A key pressed in the open dialog (the failure box when `failure`), by its key and, for letters
// on a keyboard that does not type Latin ones, its place: 1 when it copies the dialog.
EMSCRIPTEN_KEEPALIVE int rc_dialog_key(int failure, const char* key, const char* code, int ctrl, int shift, int alt) {
    const std::string_view name = key;
    form::DialogKeystroke keystroke{form::DialogKey::Other, ctrl != 0, shift != 0, alt != 0};
    const bool latin = name.size() == 1 && ((name[0] >= 'a' && name[0] <= 'z') || (name[0] >= 'A' && name[0] <= 'Z'));
    if (name == "c" || name == "C" || (!latin && std::string_view(code) == "KeyC")) keystroke.key = form::DialogKey::C;
    if (name == "Insert") keystroke.key = form::DialogKey::Insert;
    return form::DialogCopyKey(failure ? form::DialogKind::Failure : form::DialogKind::Message, keystroke).copies ? 1 : 0;
}

}  // extern "C"
