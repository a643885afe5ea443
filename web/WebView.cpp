// The window in a web page: form::View mapped onto the page's elements, which the script layer
// (site/page.js, the object `RebarPage`) creates and reads at this view's request. Every rule (the
// layout, the texts, completion, result fitting, what a screen reader is told) is form's; this file
// only carries values across and turns the page's events into the presenter's handlers.
#include <emscripten/emscripten.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <exception>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "calc/decimal_separator.h"
#include "form/Completion.h"
#include "form/Density.h"
#include "form/Presenter.h"
#include "form/Texts.h"
#include "form/Window.h"

// The script layer's side. Strings cross as UTF-8; a string coming back is malloc'd here by the
// script and freed by Take() below.
// clang-format off
EM_JS(void, page_add_control, (const char* name, const char* kind, int left, int top, int width, int height,
                               const char* text, int tabOrder, int layer, const char* fill, const char* outline,
                               int outlineWidth, int singleBorder, int handCursor, int value), {
    RebarPage.addControl(UTF8ToString(name), UTF8ToString(kind), [left, top, width, height], UTF8ToString(text),
                         tabOrder, layer, UTF8ToString(fill), UTF8ToString(outline), outlineWidth, !!singleBorder,
                         !!handCursor, !!value);
});
EM_JS(void, page_set_font, (const char* family, int pixels, int textHeight, int clientWidth, int clientHeight), {
    RebarPage.setFont(UTF8ToString(family), pixels, textHeight, clientWidth, clientHeight);
});
EM_JS(int, page_font_present, (const char* family), { return RebarPage.fontPresent(UTF8ToString(family)) ? 1 : 0; });
EM_JS(int, page_zero_height, (const char* family, int pixels), {
    return RebarPage.zeroHeight(UTF8ToString(family), pixels);
});
EM_JS(void, page_name_input, (const char* control, const char* name, const char* unit), {
    RebarPage.nameInput(UTF8ToString(control), UTF8ToString(name), UTF8ToString(unit));
});
EM_JS(void, page_describe_value, (const char* control, const char* description), {
    RebarPage.describeValue(UTF8ToString(control), UTF8ToString(description));
});
EM_JS(void, page_arrange, (const char* names), { RebarPage.arrange(UTF8ToString(names).split("\n")); });
EM_JS(void, page_set_rows, (const char* rows, int textLimit), {
    RebarPage.setRows(UTF8ToString(rows).split("\n"), textLimit);
});
EM_JS(void, page_focus, (const char* control), { RebarPage.focus(UTF8ToString(control)); });
EM_JS(char*, page_text, (const char* control), {
    const s = RebarPage.text(UTF8ToString(control)), n = lengthBytesUTF8(s) + 1, p = _malloc(n);
    stringToUTF8(s, p, n);
    return p;
});
EM_JS(void, page_set_text, (const char* control, const char* text), {
    RebarPage.setText(UTF8ToString(control), UTF8ToString(text));
});
EM_JS(void, page_box, (const char* control, int* box), {
    const r = RebarPage.box(UTF8ToString(control));
    HEAP32[(box >> 2) + 0] = r[0]; HEAP32[(box >> 2) + 1] = r[1]; HEAP32[(box >> 2) + 2] = r[2]; HEAP32[(box >> 2) + 3] = r[3];
});
EM_JS(int, page_text_width, (const char* text), { return RebarPage.textWidth(UTF8ToString(text)); });
EM_JS(int, page_right_to_left, (), { return RebarPage.rightToLeft() ? 1 : 0; });
EM_JS(void, page_place_result, (const char* label, int left, int top, int width, int height, const char* shown), {
    RebarPage.placeResult(UTF8ToString(label), [left, top, width, height], UTF8ToString(shown));
});
EM_JS(void, page_announce, (const char* text), { RebarPage.announce(UTF8ToString(text)); });
EM_JS(int, page_wrap_lines, (const char* text), { return RebarPage.wrapLines(UTF8ToString(text)); });
EM_JS(int, page_dialog_room, (), { return RebarPage.dialogRoom(); });
EM_JS(void, page_show_dialog, (int failure, const char* title, int head, int tail, const char* leftOut,
                               const char* button, const char* clipboard), {
    RebarPage.showDialog(!!failure, UTF8ToString(title), head, tail, UTF8ToString(leftOut), UTF8ToString(button),
                         UTF8ToString(clipboard));
});
EM_JS(void, page_diameter_state, (int* state), {
    const s = RebarPage.diameterState();
    HEAP32[(state >> 2) + 0] = s.start; HEAP32[(state >> 2) + 1] = s.end; HEAP32[(state >> 2) + 2] = s.backward ? 1 : 0;
});
EM_JS(void, page_diameter_apply, (const char* text, int start, int end, int backward, int row), {
    RebarPage.diameterApply(UTF8ToString(text), start, end, !!backward, row);
});
EM_JS(void, page_diameter_list, (int open, int row), { RebarPage.diameterList(!!open, row); });
// clang-format on

namespace {

std::string Take(char* text) {
    std::string taken(text ? text : "");
    std::free(text);
    return taken;
}

std::string Str(std::string_view text) { return std::string(text); }

std::string Css(const form::Rgb& rgb) {
    return "rgb(" + std::to_string(rgb.red) + "," + std::to_string(rgb.green) + "," + std::to_string(rgb.blue) + ")";
}

// The results and the mass per metre: values the program writes, read by their captions.
bool IsValue(const form::Control& c) { return c.resultSlot > 0 || c.name == form::kMassPerMetreName; }

class WebView final : public form::View {
public:
    WebView() {
        ChooseFont();
        Build();
    }

    form::Presenter& presenter() { return m_presenter; }

    std::string Text(std::string_view control) const override { return Take(page_text(Str(control).c_str())); }

    void SetText(std::string_view control, std::string_view text) override {
        page_set_text(Str(control).c_str(), Str(text).c_str());
    }

    int DiameterRow() const override { return m_row; }

    form::Rect Box(std::string_view control) const override {
        int box[4] = {};
        page_box(Str(control).c_str(), box);
        return {box[0], box[1], box[2], box[3]};
    }

    int TextWidth(std::string_view text) const override { return page_text_width(Str(text).c_str()); }
    int TextHeight() const override { return m_textHeight; }
    bool RightToLeft() const override { return page_right_to_left() != 0; }

    void PlaceResult(std::string_view label, const form::Rect& box, std::string_view shown) override {
        page_place_result(Str(label).c_str(), box.left, box.top, box.width, box.height, Str(shown).c_str());
    }

    void Announce(std::string_view text) override { page_announce(Str(text).c_str()); }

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
        page_diameter_apply(form::ToUtf8(box.text).c_str(), s.start, s.start + s.length, backward ? 1 : 0, box.row);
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

    void FocusFirst() { page_focus(Str(form::FirstFocus()).c_str()); }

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
        // CSS pixels are the 96-dpi pixels the layout was drawn in; the browser scales them itself.
        const int ownHeight = form::TextBoxHeight(m_textHeight, form::Window().designDpi);
        const std::span<const form::Control> controls = form::Controls();
        std::vector<form::Rect> boxes;
        for (const form::Control& c : controls) {
            form::Rect r = form::ControlRect(c, m_textHeight, ownHeight);
            if (c.kind == form::ControlKind::StaticText)
                r = form::CaptionRect(r, c.autoSize, TextWidth(c.text), m_textHeight, RightToLeft());
            boxes.push_back(r);
        }
        const auto boxOf = [&](std::string_view name) -> form::Rect& {
            return boxes[std::size_t(form::FindControl(name) - controls.data())];
        };
        // A value with a box of its own keeps clear of its caption, fitted to its text by now.
        for (const form::InputCaptions& input : form::InputCaptionList())
            if (input.reading == form::Reading::ByText)
                boxOf(input.input) = form::ValueRect(boxOf(input.input), boxOf(input.caption));
        for (const form::Control& c : controls) {
            const form::Rect& r = boxOf(c.name);
            const bool clear = c.pen.style == form::PenStyle::Clear;
            // Stacked as form::LiesAbove says: by layer, then by creation order within one.
            const int layer = int(form::LayerOf(c)) * int(controls.size()) + int(&c - controls.data()) + 1;
            page_add_control(Str(c.name).c_str(), Str(form::KindName(c.kind)).c_str(), r.left, r.top, r.width, r.height,
                             Str(c.text).c_str(), c.tabOrder, layer, Css(c.brush).c_str(),
                             clear ? "" : Css(c.pen.colour).c_str(), clear ? 0 : c.pen.width, c.singleBorder,
                             c.handCursor, IsValue(c));
        }
        for (const form::Captioned& captioned : form::CaptionedControls()) {
            if (captioned.reading == form::Reading::ByText) {
                page_describe_value(Str(captioned.control).c_str(), captioned.description.c_str());
                continue;
            }
            const form::InputCaptions* input = nullptr;
            for (const form::InputCaptions& candidate : form::InputCaptionList())
                if (candidate.input == captioned.control) input = &candidate;
            page_name_input(Str(captioned.control).c_str(), captioned.name.c_str(),
                            input ? Str(input->unit).c_str() : "");
        }
        std::string rows;
        for (const std::string_view row : form::DiameterRows()) rows += (rows.empty() ? "" : "\n") + Str(row);
        page_set_rows(rows.c_str(), form::kDiameterTextLimit);
        page_arrange(ReadingOrder().c_str());
        m_presenter.FitResults();
    }

    // The order the page reads in, which is also its focus order and the one-column layout's.
    static std::string ReadingOrder() {
        std::string names;
        for (const std::string_view name : form::ReadingOrder()) names += (names.empty() ? "" : "\n") + Str(name);
        return names;
    }

    void ShowDialog(bool failure, std::string_view text) {
        CloseList();
        const int lines = page_wrap_lines(Str(text).c_str());
        const form::ShownLines shown = form::LinesShown(std::size_t(lines), page_dialog_room());
        page_show_dialog(failure, Str(form::kTitle).c_str(), int(shown.head), int(shown.tail),
                         shown.leftOut ? Str(form::kLeftOutLines).c_str() : "", Str(form::kOk).c_str(),
                         form::ClipboardText(form::kTitle, text, form::kOk).c_str());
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

form::Keystroke Stroke(form::Key key, const char* text, int ctrl, int alt, int meta) {
    return {key, form::ToUtf16(text ? text : ""), ctrl != 0, alt != 0, meta != 0};
}

form::Key KeyNamed(std::string_view name, int ctrl, int shift) {
    if (name == "Backspace") return form::Key::Backspace;
    if (name == "Delete") return form::Key::Delete;
    if (name == "ArrowLeft") return form::Key::Left;
    if (name == "ArrowRight") return form::Key::Right;
    if (name == "Tab") return form::Key::Tab;
    if (name == "Escape") return form::Key::Escape;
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
        g_view->FocusFirst();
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
        const bool plain = !ctrl && !alt && !shift && !meta;
        const bool altOnly = alt && !ctrl && !shift && !meta;
        const int rows = int(form::DiameterRows().size());
        if (name == "F4" && plain) {
            v.ListOpen() ? v.CloseList() : v.OpenList();
            return 1;
        }
        if ((name == "ArrowDown" || name == "ArrowUp") && altOnly) {
            v.ListOpen() ? v.CloseList() : v.OpenList();
            return 1;
        }
        if (v.ListOpen()) {
            const int row = v.DiameterRow();
            if (plain && name == "ArrowDown") return v.Move(row < 0 ? 0 : std::min(rows - 1, row + 1)), 1;
            if (plain && name == "ArrowUp") return v.Move(row < 0 ? 0 : std::max(0, row - 1)), 1;
            if (plain && name == "PageDown")
                return v.Move(std::min(rows - 1, std::max(row, 0) + form::kDiameterListRows - 1)), 1;
            if (plain && name == "PageUp") return v.Move(std::max(0, row - (form::kDiameterListRows - 1))), 1;
            if (plain && name == "Home") return v.Move(0), 1;
            if (plain && name == "End") return v.Move(rows - 1), 1;
            if (plain && (name == "Enter" || name == "Escape")) return v.CloseList(), 1;
            if (name == "Tab") {
                v.CloseList();
                return 0;  // the focus moves on as usual
            }
            const form::Keystroke stroke = Stroke(KeyNamed(name, ctrl, shift), text, ctrl, alt, meta);
            if (!form::OpenListHandsKeyToText(stroke)) return 1;
        } else if (plain && (name == "ArrowDown" || name == "ArrowUp")) {
            // The closed box steps through the rows, as the platform's drop-down does.
            const int row = v.DiameterRow();
            const int next = name == "ArrowDown" ? (row < 0 ? 0 : std::min(rows - 1, row + 1)) : std::max(0, row - 1);
            if (next != row) v.Pick(next);
            return 1;
        }
        if (name == "Backspace" && !ctrl && !alt && !meta) return v.DiameterKeystroke(Stroke(form::Key::Backspace, "", 0, 0, 0)) ? 1 : 0;
        return 0;
    });
}

EMSCRIPTEN_KEEPALIVE void rc_diameter_edited() { Guarded([] { g_view->DiameterEdited(); }); }

// The arrow beside the box clicked.
EMSCRIPTEN_KEEPALIVE void rc_diameter_toggle() {
    Guarded([] { g_view->ListOpen() ? g_view->CloseList() : g_view->OpenList(); });
}

EMSCRIPTEN_KEEPALIVE void rc_diameter_pick(int row) { Guarded([row] { g_view->Pick(row); }); }

EMSCRIPTEN_KEEPALIVE void rc_diameter_close() { Guarded([] { g_view->CloseList(); }); }

}  // extern "C"
