// The program's own text box (TEdit) beside Windows' edit control, both driven with the same real
// input and compared after every step: what a user sees and what the window reads from it must not
// tell the two apart. The edit control is the reference; where Wine's own differs from what
// Windows does or from what a user plainly expects, the row says so and the TEdit is held to the
// sound behaviour instead.
//
//   text_box_test.exe [--right-to-left] [--pictures DIR]
//     --right-to-left   boxes that read right to left and align right (else left to right)
//     --pictures DIR    save what the two boxes show for each drawing check, as BMP files
//
// Prints one line per check and exits with 1 when any failed.

#include <windows.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "Driver.h"
#include "TextBox.h"
#include "WideText.h"
#include "WindowFont.h"
#include "form/Density.h"

namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

using driver::Check;
using driver::ClipboardText;
using driver::GrabScreen;
using driver::MouseButton;
using driver::MoveTo;
using driver::Note;
using driver::Pixels;
using driver::Press;
using driver::SendKey;
using driver::PutOnClipboard;
using driver::Shown;
using driver::Type;

// ---- Messages and input ---------------------------------------------------------------------

Clock::time_point g_lastDispatch;

// Dispatches until nothing has arrived for `quiet`: input given through SendInput reaches the queue
// in its own time, and a box's answer may post more messages.
void Settle(std::chrono::milliseconds quiet = 80ms) {
    auto lastSeen = Clock::now();
    while (Clock::now() - lastSeen < quiet) {
        MSG message;
        while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
            TranslateMessage(&message);
            DispatchMessageW(&message);
            lastSeen = g_lastDispatch = Clock::now();
        }
        MsgWaitForMultipleObjects(0, nullptr, FALSE, 5, QS_ALLINPUT);
    }
}

// ---- The two boxes --------------------------------------------------------------------------

// Room for the short texts compared whole; the height is the one the program gives its boxes.
constexpr int kBoxWidth = 200;
constexpr int kNativeId = 101;
constexpr int kOwnId = 102;

struct Counts {
    int changes = 0;
    int maxTexts = 0;
};
Counts g_counts[2];

int Slot(int id) { return id == kNativeId ? 0 : 1; }

LRESULT CALLBACK ParentProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_COMMAND) {
        const int id = LOWORD(wParam);
        if (id == kNativeId || id == kOwnId) {
            if (HIWORD(wParam) == EN_CHANGE) ++g_counts[Slot(id)].changes;
            if (HIWORD(wParam) == EN_MAXTEXT) ++g_counts[Slot(id)].maxTexts;
        }
        return 0;
    }
    return DefWindowProcW(window, message, wParam, lParam);
}

struct Boxes {
    HWND parent = nullptr;
    HWND native = nullptr;
    HWND own = nullptr;
    HFONT font = nullptr;
};

Boxes MakeBoxes(HINSTANCE instance, bool rightToLeft) {
    Boxes boxes;
    WNDCLASSW parentClass{};
    parentClass.lpfnWndProc = ParentProc;
    parentClass.hInstance = instance;
    parentClass.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    parentClass.hbrBackground = GetSysColorBrush(COLOR_BTNFACE);
    parentClass.lpszClassName = L"TextBoxParity";
    RegisterClassW(&parentClass);
    boxes.parent = CreateWindowExW(0, L"TextBoxParity", L"Text boxes", WS_OVERLAPPEDWINDOW, 40, 40, 2 * kBoxWidth + 80,
                                   160, nullptr, nullptr, instance, nullptr);
    // The program's font, as it makes it for the screen's density.
    boxes.font = driver::WindowFont();
    const int height = form::TextBoxHeight(ZeroHeight(boxes.font), 96);
    const DWORD exStyle = WS_EX_CLIENTEDGE | (rightToLeft ? WS_EX_RTLREADING | WS_EX_RIGHT : 0);
    const DWORD style = WS_CHILD | WS_VISIBLE | WS_TABSTOP | ES_AUTOHSCROLL;
    const auto make = [&](const wchar_t* windowClass, int id, int left) {
        const HWND box = CreateWindowExW(exStyle, windowClass, L"", style, left, 20, kBoxWidth, height, boxes.parent,
                                         reinterpret_cast<HMENU>(INT_PTR(id)), instance, nullptr);
        SendMessageW(box, WM_SETFONT, reinterpret_cast<WPARAM>(boxes.font), TRUE);
        SendMessageW(box, EM_SETLIMITTEXT, 0, 0);
        return box;
    };
    boxes.native = make(L"EDIT", kNativeId, 20);
    boxes.own = make(TextBox::kClassName, kOwnId, kBoxWidth + 40);
    ShowWindow(boxes.parent, SW_SHOW);
    UpdateWindow(boxes.parent);
    SetForegroundWindow(boxes.parent);
    Settle();
    return boxes;
}

std::wstring TextOf(HWND box) {
    std::wstring text(std::size_t(GetWindowTextLengthW(box)) + 1, L'\0');
    text.resize(std::size_t(GetWindowTextW(box, text.data(), int(text.size()))));
    return text;
}

// Both ends through the pointers, which hold ends past 65535 that the packed result cuts.
std::pair<DWORD, DWORD> SelectionOf(HWND box) {
    DWORD start = 0, end = 0;
    SendMessageW(box, EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
    return {start, end};
}

POINT ScreenPoint(HWND box, int x) {
    RECT client{};
    GetClientRect(box, &client);
    POINT point{x, (client.top + client.bottom) / 2};
    ClientToScreen(box, &point);
    return point;
}

// ---- One table of steps, run on both boxes --------------------------------------------------

// What a row does to a box. `x(i)` is where character i starts in that box (EM_POSFROMCHAR), in
// client pixels, or near the right edge for i past the end: each box is clicked on its own layout,
// so that a row tells of the mouse alone; the drawing checks compare the layouts.
struct Context {
    HWND box;
    std::function<int(int)> x;
};
using Act = std::function<void(const Context&)>;

struct State {
    std::wstring text;
    DWORD start = 0;
    DWORD end = 0;
    int changes = 0;
    int maxTexts = 0;
    bool canUndo = false;
    std::optional<std::wstring> clipboard;

    std::string Described(bool withClipboard) const {
        std::string shown = "\"" + Shown(text) + "\" [" + std::to_string(start) + "," + std::to_string(end) +
                            "] changes " + std::to_string(changes) + " maxtext " + std::to_string(maxTexts) +
                            " canundo " + std::to_string(canUndo);
        if (withClipboard) shown += " clipboard " + (clipboard ? "\"" + Shown(*clipboard) + "\"" : std::string("none"));
        return shown;
    }
};

// What the TEdit must show where Wine's own box is no model (the clipboard is still compared with
// the edit control's).
struct Sound {
    std::wstring text;
    DWORD start;
    DWORD end;
    int changes;
    int maxTexts;
    bool canUndo;

    bool Matches(const State& state) const {
        return state.text == text && state.start == start && state.end == end && state.changes == changes &&
               state.maxTexts == maxTexts && state.canUndo == canUndo;
    }
    std::string Described() const {
        return State{text, start, end, changes, maxTexts, canUndo, std::nullopt}.Described(false);
    }
};

Sound Expect(std::wstring text, DWORD start, DWORD end, int changes, int maxTexts, bool canUndo) {
    return {std::move(text), start, end, changes, maxTexts, canUndo};
}

struct Row {
    const char* group;
    const char* name;
    std::wstring_view text;
    int start;
    int end;
    Act act;
    bool clipboard = false;
    unsigned limit = 0;
    std::optional<Sound> sound = std::nullopt;
};

constexpr wchar_t kSentinel[] = L"on the clipboard";

Act Keys(WORD key, std::initializer_list<WORD> held = {}, int times = 1) {
    std::vector<WORD> modifiers(held);
    return [=](const Context&) {
        for (int i = 0; i < times; ++i) {
            for (const WORD modifier : modifiers) SendKey(modifier, false);
            SendKey(key, false);
            SendKey(key, true);
            for (auto m = modifiers.rbegin(); m != modifiers.rend(); ++m) SendKey(*m, true);
        }
    };
}

Act Typed(std::wstring text) {
    return [=](const Context&) { Type(text); };
}

Act Message(UINT message, WPARAM wParam, LPARAM lParam) {
    return [=](const Context& c) { SendMessageW(c.box, message, wParam, lParam); };
}

Act SetText(const wchar_t* text) { return Message(WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text)); }

Act Replace(const wchar_t* text, bool undoable) {
    return Message(EM_REPLACESEL, undoable, reinterpret_cast<LPARAM>(text));
}

Act Then(std::initializer_list<Act> acts) {
    std::vector<Act> all(acts);
    return [=](const Context& c) {
        for (const Act& act : all) {
            act(c);
            Settle();
        }
    };
}

Act Clipboard(std::wstring text, Act act) {
    return [=](const Context& c) {
        PutOnClipboard(text);
        act(c);
    };
}

// A click a moment after the last one would make a double click of the two.
Clock::time_point g_lastClick;

void AwayFromLastClick() {
    const auto apart = std::chrono::milliseconds(GetDoubleClickTime() + 50);
    std::this_thread::sleep_until(g_lastClick + apart);
}

// Just inside the left half of character i: the caret goes before it.
Act ClickAt(int i, bool shift = false) {
    return [=](const Context& c) {
        AwayFromLastClick();
        MoveTo(ScreenPoint(c.box, c.x(i) + 1));
        if (shift) SendKey(VK_SHIFT, false);
        MouseButton(MOUSEEVENTF_LEFTDOWN);
        MouseButton(MOUSEEVENTF_LEFTUP);
        if (shift) SendKey(VK_SHIFT, true);
        g_lastClick = Clock::now();
    };
}

Act DoubleClickAt(int i) {
    return [=](const Context& c) {
        AwayFromLastClick();
        MoveTo(ScreenPoint(c.box, c.x(i) + 1));
        for (int n = 0; n < 2; ++n) {
            MouseButton(MOUSEEVENTF_LEFTDOWN);
            MouseButton(MOUSEEVENTF_LEFTUP);
        }
        g_lastClick = Clock::now();
    };
}

Act Drag(int from, int to) {
    return [=](const Context& c) {
        AwayFromLastClick();
        MoveTo(ScreenPoint(c.box, c.x(from) + 1));
        MouseButton(MOUSEEVENTF_LEFTDOWN);
        Settle();
        const POINT target = ScreenPoint(c.box, c.x(to) + 1);
        for (int step = 1; step <= 4; ++step) {
            const POINT start = ScreenPoint(c.box, c.x(from) + 1);
            MoveTo({start.x + (target.x - start.x) * step / 4, target.y});
            Settle(20ms);
        }
        MouseButton(MOUSEEVENTF_LEFTUP);
        g_lastClick = Clock::now();
    };
}

// A grinning face: one character of two UTF-16 units.
#define FACE L"\U0001F600"

std::vector<Row> Rows() {
    return {
        // Typing replaces the selection; each character is one change.
        {"typing", "a letter over a selection", L"hello world", 6, 11, Typed(L"x")},
        {"typing", "letters at the caret", L"abc", 1, 1, Typed(L"XY")},
        {"typing", "a letter over everything", L"abc", 0, -1, Typed(L"z")},

        {"deleting", "Backspace at the start", L"abc", 0, 0, Keys(VK_BACK)},
        {"deleting", "Backspace at the end", L"abc", 3, 3, Keys(VK_BACK)},
        {"deleting", "Backspace with a selection", L"abcdef", 1, 4, Keys(VK_BACK)},
        {"deleting", "Delete at the start", L"abc", 0, 0, Keys(VK_DELETE)},
        {"deleting", "Delete at the end", L"abc", 3, 3, Keys(VK_DELETE)},
        {"deleting", "Delete with a selection", L"abcdef", 1, 4, Keys(VK_DELETE)},
        // With Ctrl, a word goes: back to where Ctrl+Left stops, on to where Ctrl+Right does. Wine's
        // box ignores Ctrl+Backspace (Windows' types a box character, 0x7F) and takes Ctrl+Delete to
        // the end of the text.
        {"deleting", "Ctrl+Backspace after a word", L"one two three", 7, 7, Keys(VK_BACK, {VK_CONTROL}), false, 0,
         Expect(L"one  three", 4, 4, 1, 0, true)},
        {"deleting", "Ctrl+Delete before a word", L"one two three", 4, 4, Keys(VK_DELETE, {VK_CONTROL}), false, 0,
         Expect(L"one three", 4, 4, 1, 0, true)},

        {"moving", "Home", L"abcdef", 3, 3, Keys(VK_HOME)},
        {"moving", "End", L"abcdef", 3, 3, Keys(VK_END)},
        {"moving", "Left", L"abcdef", 3, 3, Keys(VK_LEFT)},
        {"moving", "Right", L"abcdef", 3, 3, Keys(VK_RIGHT)},
        {"moving", "Left at the start", L"abcdef", 0, 0, Keys(VK_LEFT)},
        {"moving", "Right at the end", L"abcdef", 6, 6, Keys(VK_RIGHT)},
        {"moving", "Left with a selection", L"abcdef", 2, 4, Keys(VK_LEFT)},
        {"moving", "Right with a selection", L"abcdef", 2, 4, Keys(VK_RIGHT)},
        {"moving", "Up", L"abcdef", 3, 3, Keys(VK_UP)},
        {"moving", "Down", L"abcdef", 3, 3, Keys(VK_DOWN)},
        {"moving", "Shift+Home", L"abcdef", 3, 3, Keys(VK_HOME, {VK_SHIFT})},
        {"moving", "Shift+End", L"abcdef", 3, 3, Keys(VK_END, {VK_SHIFT})},
        {"moving", "Shift+Left twice", L"abcdef", 3, 3, Keys(VK_LEFT, {VK_SHIFT}, 2)},
        {"moving", "Shift+Right twice", L"abcdef", 3, 3, Keys(VK_RIGHT, {VK_SHIFT}, 2)},
        {"moving", "Shift+Right then Shift+Left back past the anchor", L"abcdef", 3, 3,
         Then({Keys(VK_RIGHT, {VK_SHIFT}, 2), Keys(VK_LEFT, {VK_SHIFT}, 3)})},
        {"moving", "Shift+End then Shift+Home", L"abcdef", 2, 2, Then({Keys(VK_END, {VK_SHIFT}), Keys(VK_HOME, {VK_SHIFT})})},

        // Words, spaces and punctuation: where Ctrl+arrows stop.
        {"words", "Ctrl+Right from a word's start", L"one two  three", 0, 0, Keys(VK_RIGHT, {VK_CONTROL})},
        {"words", "Ctrl+Right over two spaces", L"one two  three", 4, 4, Keys(VK_RIGHT, {VK_CONTROL})},
        {"words", "Ctrl+Right to the end", L"one two  three", 9, 9, Keys(VK_RIGHT, {VK_CONTROL})},
        {"words", "Ctrl+Left from the end", L"one two  three", 14, 14, Keys(VK_LEFT, {VK_CONTROL})},
        {"words", "Ctrl+Left from inside a word", L"one two  three", 6, 6, Keys(VK_LEFT, {VK_CONTROL})},
        {"words", "Ctrl+Left from after spaces", L"one two  three", 9, 9, Keys(VK_LEFT, {VK_CONTROL})},
        {"words", "Ctrl+Right over punctuation", L"a,b.c; (d) 1.5e3", 0, 0, Keys(VK_RIGHT, {VK_CONTROL}, 2)},
        {"words", "Ctrl+Left over punctuation", L"a,b.c; (d) 1.5e3", 16, 16, Keys(VK_LEFT, {VK_CONTROL}, 2)},
        {"words", "Ctrl+Right over Cyrillic", L"длина арматуры, м", 0, 0, Keys(VK_RIGHT, {VK_CONTROL}, 2)},
        {"words", "Ctrl+Shift+Right", L"one two three", 0, 0, Keys(VK_RIGHT, {VK_CONTROL, VK_SHIFT}, 2)},
        {"words", "Ctrl+Shift+Left", L"one two three", 13, 13, Keys(VK_LEFT, {VK_CONTROL, VK_SHIFT})},

        // Wine's box ignores Ctrl+A; Windows' selects everything.
        {"select all", "Ctrl+A", L"abc def", 2, 2, Keys('A', {VK_CONTROL}), false, 0, Expect(L"abc def", 0, 7, 0, 0, false)},
        {"select all", "Ctrl+A then typing", L"abc def", 2, 2, Then({Keys('A', {VK_CONTROL}), Typed(L"q")}), false, 0,
         Expect(L"q", 1, 1, 1, 0, true)},

        // The clipboard: a sentinel is put there before each row, so a copy that copies nothing shows.
        {"clipboard", "Ctrl+C", L"abcdef", 1, 4, Keys('C', {VK_CONTROL}), true},
        {"clipboard", "Ctrl+C with nothing selected", L"abcdef", 2, 2, Keys('C', {VK_CONTROL}), true},
        {"clipboard", "Ctrl+Insert", L"abcdef", 2, 5, Keys(VK_INSERT, {VK_CONTROL}), true},
        {"clipboard", "Ctrl+X", L"abcdef", 1, 4, Keys('X', {VK_CONTROL}), true},
        {"clipboard", "Ctrl+X with nothing selected", L"abcdef", 2, 2, Keys('X', {VK_CONTROL}), true},
        {"clipboard", "Shift+Delete", L"abcdef", 2, 5, Keys(VK_DELETE, {VK_SHIFT}), true},
        {"clipboard", "Shift+Delete with nothing selected", L"abcdef", 3, 3, Keys(VK_DELETE, {VK_SHIFT}), true},
        {"clipboard", "Ctrl+V at the caret", L"abcdef", 3, 3, Clipboard(L"XYZ", Keys('V', {VK_CONTROL})), true},
        {"clipboard", "Ctrl+V over a selection", L"abcdef", 1, 5, Clipboard(L"XYZ", Keys('V', {VK_CONTROL})), true},
        {"clipboard", "Shift+Insert", L"abcdef", 6, 6, Clipboard(L"XYZ", Keys(VK_INSERT, {VK_SHIFT})), true},
        {"clipboard", "a paste of two lines", L"ab", 1, 1, Clipboard(L"12\r\n34", Keys('V', {VK_CONTROL})), true},
        {"clipboard", "a paste of Cyrillic and an emoji", L"ab", 2, 2, Clipboard(L"длина " FACE, Keys('V', {VK_CONTROL})), true},
        {"clipboard", "cut then paste elsewhere", L"abcdef", 0, 2,
         Then({Keys('X', {VK_CONTROL}), Keys(VK_END), Keys('V', {VK_CONTROL})}), true},
        {"clipboard", "WM_COPY, WM_CUT, WM_CLEAR, WM_PASTE", L"abcdef", 1, 3,
         Then({Message(WM_COPY, 0, 0), Message(WM_CUT, 0, 0), Message(EM_SETSEL, 0, 1), Message(WM_CLEAR, 0, 0),
               Message(WM_PASTE, 0, 0)}),
         true},

        // Undo is one level deep and undoes itself, the undone text selected. Wine's box tells its
        // parent of every undo twice (the text half changed, then whole): one change, one EN_CHANGE,
        // so that nothing reads the text halfway.
        {"undo", "Ctrl+Z after typing", L"abc", 3, 3, Then({Typed(L"xy"), Keys('Z', {VK_CONTROL})}), false, 0,
         Expect(L"abc", 3, 3, 3, 0, true)},
        {"undo", "Ctrl+Z twice", L"abc", 3, 3, Then({Typed(L"x"), Keys('Z', {VK_CONTROL}), Keys('Z', {VK_CONTROL})}),
         false, 0, Expect(L"abcx", 3, 4, 3, 0, true)},
        {"undo", "Ctrl+Z after Delete", L"abcdef", 1, 4, Then({Keys(VK_DELETE), Keys('Z', {VK_CONTROL})}), false, 0,
         Expect(L"abcdef", 1, 4, 2, 0, true)},
        {"undo", "Ctrl+Z after a paste over a selection", L"abcdef", 1, 4,
         Clipboard(L"XY", Then({Keys('V', {VK_CONTROL}), Keys('Z', {VK_CONTROL})})), false, 0,
         Expect(L"abcdef", 1, 4, 2, 0, true)},
        // Wine's box ignores Alt+Backspace, which undoes in Windows'.
        {"undo", "Alt+Backspace", L"abc", 3, 3, Then({Typed(L"x"), Keys(VK_BACK, {VK_MENU})}), false, 0,
         Expect(L"abc", 3, 3, 2, 0, true)},
        {"undo", "EM_UNDO and WM_UNDO", L"abc", 3, 3, Then({Typed(L"x"), Message(EM_UNDO, 0, 0), Message(WM_UNDO, 0, 0)}),
         false, 0, Expect(L"abcx", 3, 4, 3, 0, true)},
        // With nothing to undo, Wine's box still moves the caret to where its last edit was and
        // reports a change; nothing should happen.
        {"undo", "nothing to undo after WM_SETTEXT", L"abc", 3, 3,
         Then({Typed(L"x"), SetText(L"new"), Keys('Z', {VK_CONTROL})}), false, 0, Expect(L"new", 0, 0, 2, 0, false)},
        {"undo", "EM_EMPTYUNDOBUFFER", L"abc", 3, 3, Then({Typed(L"x"), Message(EM_EMPTYUNDOBUFFER, 0, 0)})},

        {"setting the text", "WM_SETTEXT over a selection", L"hello", 1, 4, SetText(L"world!")},
        {"setting the text", "WM_SETTEXT then typing", L"hello", 5, 5, Then({SetText(L"world"), Typed(L"x")})},
        {"setting the text", "WM_SETTEXT then Shift+End", L"hello", 2, 2, Then({SetText(L"world"), Keys(VK_END, {VK_SHIFT})})},
        {"setting the text", "WM_SETTEXT of the same text", L"same", 0, 0, SetText(L"same")},

        {"EM_SETSEL", "0 to -1 selects all", L"abcdef", 2, 2, Message(EM_SETSEL, 0, -1)},
        {"EM_SETSEL", "-1 takes the selection away", L"abcdef", 1, 4, Message(EM_SETSEL, WPARAM(-1), 0)},
        {"EM_SETSEL", "ends past the text", L"abcdef", 0, 0, Message(EM_SETSEL, 2, 100)},
        {"EM_SETSEL", "reversed ends", L"abcdef", 0, 0, Message(EM_SETSEL, 5, 2)},
        // The caret stays at the end given last: Shift+Right moves that end.
        {"EM_SETSEL", "reversed ends then Shift+Right", L"abcdef", 0, 0,
         Then({Message(EM_SETSEL, 5, 2), Keys(VK_RIGHT, {VK_SHIFT})})},
        {"EM_SETSEL", "reversed ends then typing", L"abcdef", 0, 0, Then({Message(EM_SETSEL, 5, 2), Typed(L"x")})},

        {"EM_REPLACESEL", "undoable over a selection", L"hello", 1, 3, Replace(L"XY", true)},
        {"EM_REPLACESEL", "undoable, then undone", L"hello", 1, 3, Then({Replace(L"XY", true), Keys('Z', {VK_CONTROL})}),
         false, 0, Expect(L"hello", 1, 3, 2, 0, true)},
        {"EM_REPLACESEL", "not undoable", L"hello", 5, 5, Replace(L" there", false)},
        {"EM_REPLACESEL", "an empty text deletes the selection", L"hello", 0, 2, Replace(L"", true)},

        // A limit cuts what is typed or pasted at it and says so; WM_SETTEXT is not held to it. Wine's
        // box reports a change for each key it refuses, where the text did not change.
        {"limit", "typing past it", L"abc", 3, 3, Typed(L"defg"), false, 5, Expect(L"abcde", 5, 5, 2, 2, true)},
        {"limit", "typing over a selection at it", L"abcde", 1, 3, Typed(L"xyz"), false, 5,
         Expect(L"axyde", 3, 3, 2, 1, true)},
        {"limit", "a paste past it", L"ab", 2, 2, Clipboard(L"12345678", Keys('V', {VK_CONTROL})), true, 5},
        {"limit", "a paste that fits", L"ab", 2, 2, Clipboard(L"123", Keys('V', {VK_CONTROL})), true, 5},
        {"limit", "EM_REPLACESEL past it", L"ab", 2, 2, Replace(L"12345678", true), false, 5},
        {"limit", "WM_SETTEXT past it", L"ab", 2, 2, SetText(L"12345678"), false, 5},
        {"limit", "lowered below the text", L"abcdefgh", 8, 8, Then({Message(EM_SETLIMITTEXT, 3, 0), Typed(L"x")}),
         false, 0, Expect(L"abcdefgh", 8, 8, 0, 1, false)},

        {"mouse", "a click at a character", L"abcdef", 0, 0, ClickAt(3)},
        {"mouse", "a click past the end", L"abc", 0, 0, ClickAt(3)},
        {"mouse", "a click on a selection", L"abcdef", 1, 5, ClickAt(2)},
        {"mouse", "Shift+click", L"abcdef", 1, 1, ClickAt(4, true)},
        {"mouse", "a click then Shift+click before it", L"abcdef", 0, 0, Then({ClickAt(4), ClickAt(1, true)})},
        {"mouse", "a double click on a word", L"one two three", 0, 0, DoubleClickAt(5)},
        {"mouse", "a double click on Cyrillic", L"длина арматуры", 0, 0, DoubleClickAt(8)},
        {"mouse", "a drag", L"abcdef", 0, 0, Drag(1, 4)},
        {"mouse", "a drag leftwards", L"abcdef", 0, 0, Drag(5, 2)},

        // Hebrew beside digits: a run read right to left in any box, so that the caret's moves and
        // the mouse go through the bidirectional layout.
        {"right to left", "Right three times", L"אורך 12.5 מ", 0, 0, Keys(VK_RIGHT, {}, 3)},
        {"right to left", "Left from the end", L"אורך 12.5 מ", 11, 11, Keys(VK_LEFT, {}, 2)},
        {"right to left", "Ctrl+Right", L"אורך 12.5 מ", 0, 0, Keys(VK_RIGHT, {VK_CONTROL})},
        {"right to left", "Shift+End", L"אורך 12.5 מ", 2, 2, Keys(VK_END, {VK_SHIFT})},
        {"right to left", "Backspace in the digits", L"אורך 12.5 מ", 8, 8, Keys(VK_BACK)},
        {"right to left", "a click at a letter", L"אורך 12.5 מ", 0, 0, ClickAt(2)},
        {"right to left", "a click at a digit", L"אורך 12.5 מ", 0, 0, ClickAt(6)},
        {"right to left", "a double click on the word", L"אורך 12.5 מ", 0, 0, DoubleClickAt(1)},

        // An emoji is one character to the user: moved over, selected and deleted whole. Wine's box
        // goes by UTF-16 units, stopping between the two halves and deleting one, which leaves a
        // half that no font draws and no conversion keeps.
        {"emoji", "Right over it", L"a" FACE L"b", 1, 1, Keys(VK_RIGHT), false, 0, Expect(L"a" FACE L"b", 3, 3, 0, 0, false)},
        {"emoji", "Left over it", L"a" FACE L"b", 3, 3, Keys(VK_LEFT), false, 0, Expect(L"a" FACE L"b", 1, 1, 0, 0, false)},
        {"emoji", "Shift+Right over it", L"a" FACE L"b", 1, 1, Keys(VK_RIGHT, {VK_SHIFT}), false, 0,
         Expect(L"a" FACE L"b", 1, 3, 0, 0, false)},
        {"emoji", "Delete before it", L"a" FACE L"b", 1, 1, Keys(VK_DELETE), false, 0, Expect(L"ab", 1, 1, 1, 0, true)},
        {"emoji", "Backspace after it", L"a" FACE L"b", 3, 3, Keys(VK_BACK), false, 0, Expect(L"ab", 1, 1, 1, 0, true)},
        {"emoji", "Backspace after two", L"" FACE FACE, 4, 4, Keys(VK_BACK), false, 0, Expect(FACE, 2, 2, 1, 0, true)},
    };
}

State StateOf(HWND box, int slot) {
    State state;
    state.text = TextOf(box);
    std::tie(state.start, state.end) = SelectionOf(box);
    state.changes = g_counts[slot].changes;
    state.maxTexts = g_counts[slot].maxTexts;
    state.canUndo = SendMessageW(box, EM_CANUNDO, 0, 0) != 0;
    state.clipboard = ClipboardText();
    return state;
}

State RunRow(const Boxes& boxes, HWND box, const Row& row) {
    const int slot = box == boxes.native ? 0 : 1;
    SetFocus(box);
    SendMessageW(box, EM_SETLIMITTEXT, 0, 0);
    SendMessageW(box, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(std::wstring(row.text).c_str()));
    SendMessageW(box, EM_EMPTYUNDOBUFFER, 0, 0);
    SendMessageW(box, EM_SETSEL, WPARAM(row.start), LPARAM(row.end));
    if (row.limit) SendMessageW(box, EM_SETLIMITTEXT, row.limit, 0);
    PutOnClipboard(kSentinel);
    Settle();
    g_counts[slot] = {};
    const auto x = [box, length = int(row.text.size())](int i) {
        if (i < length) return int(short(LOWORD(SendMessageW(box, EM_POSFROMCHAR, WPARAM(i), 0))));
        RECT client{};
        GetClientRect(box, &client);
        return int(client.right) - 3;
    };
    row.act({box, x});
    Settle();
    return StateOf(box, slot);
}

void RunTable(const Boxes& boxes) {
    for (const Row& row : Rows()) {
        const std::string name = std::string(row.group) + ": " + row.name;
        const State native = RunRow(boxes, boxes.native, row);
        const State own = RunRow(boxes, boxes.own, row);

        if (row.sound) {
            const Sound& sound = *row.sound;
            if (!sound.Matches(native)) Note(name + ": Wine's edit control shows " + native.Described(row.clipboard));
            const bool passed = sound.Matches(own) && (!row.clipboard || own.clipboard == native.clipboard);
            Check(passed, name,
                  passed ? sound.Described() : "TEdit " + own.Described(row.clipboard) + "; expected " + sound.Described());
            continue;
        }
        const bool same = own.text == native.text && own.start == native.start && own.end == native.end &&
                          own.changes == native.changes && own.maxTexts == native.maxTexts &&
                          own.canUndo == native.canUndo && (!row.clipboard || own.clipboard == native.clipboard);
        Check(same, name, same ? native.Described(row.clipboard)
                               : "TEdit " + own.Described(row.clipboard) + "; EDIT " + native.Described(row.clipboard));
    }
}

// ---- Drawing ---------------------------------------------------------------------------------

struct Ink {
    int first = -1;
    int last = -1;
};

RECT ClientOnScreen(HWND window) {
    RECT client{};
    GetClientRect(window, &client);
    MapWindowPoints(window, nullptr, reinterpret_cast<POINT*>(&client), 2);
    return client;
}

// The columns of the box's client area holding text-coloured ink, from the screen.
Ink InkOf(HWND box) {
    const std::vector<bool> columns = GrabScreen(ClientOnScreen(box)).InkedColumns();
    const auto first = std::find(columns.begin(), columns.end(), true);
    if (first == columns.end()) return {};
    return {int(first - columns.begin()), int(columns.rend() - std::find(columns.rbegin(), columns.rend(), true)) - 1};
}

// The whole box, border included, as the screen shows it.
Pixels PictureOf(HWND box) {
    RECT frame{};
    GetWindowRect(box, &frame);
    return GrabScreen(frame);
}

// Where two pictures of a box differ, or nothing when they are the same.
std::string Unequal(const Pixels& native, const Pixels& own) {
    if (native.width != own.width || native.height != own.height) return "the sizes differ";
    std::size_t differing = 0;
    std::string first;
    for (std::size_t i = 0; i < own.values.size(); ++i) {
        if (native.values[i] == own.values[i]) continue;
        if (differing++ == 0)
            first = ", the first at " + std::to_string(i % std::size_t(own.width)) + "," +
                    std::to_string(i / std::size_t(own.width));
    }
    return differing == 0 ? std::string() : std::to_string(differing) + " pixels differ" + first;
}

// The window's client area as the screen shows it, as a 24-bit BMP.
bool SavePicture(HWND window, const std::filesystem::path& path) {
    return driver::SaveBmp(GrabScreen(ClientOnScreen(window)), path.wstring());
}

std::optional<RECT> CaretOf(HWND box) {
    GUITHREADINFO info{};
    info.cbSize = sizeof info;
    GetGUIThreadInfo(GetCurrentThreadId(), &info);
    if (info.hwndCaret != box) return std::nullopt;
    return info.rcCaret;
}

std::string Described(const std::optional<RECT>& r) {
    if (!r) return "no caret";
    return "(" + std::to_string(r->left) + "," + std::to_string(r->top) + ")-(" + std::to_string(r->right) + "," +
           std::to_string(r->bottom) + ")";
}

void Drawing(const Boxes& boxes, const std::filesystem::path& pictures) {
    const auto margins = [](HWND box) { return DWORD(SendMessageW(box, EM_GETMARGINS, 0, 0)); };
    Check(margins(boxes.own) == margins(boxes.native), "drawing: EM_GETMARGINS",
          "TEdit " + std::to_string(LOWORD(margins(boxes.own))) + "," + std::to_string(HIWORD(margins(boxes.own))) +
              "; EDIT " + std::to_string(LOWORD(margins(boxes.native))) + "," +
              std::to_string(HIWORD(margins(boxes.native))));
    // The last text is one run read right to left (the digits after the letters join it), drawn
    // "12.5" first: Wine's box draws it so, but gives its first letter the line's start as its
    // position (where the digit 1 is) and puts the caret after End at the line's right end, away
    // from where the next key's character appears. There the TEdit is held to where it draws.
    const std::wstring_view texts[] = {L"1234567890", L"Rebar length 12.5", L"Длина арматуры", L"אורך המוט 12.5"};
    const std::wstring_view& bidi = texts[3];
    for (const std::wstring_view& text : texts) {
        const std::string name = "drawing \"" + Narrow(text) + "\"";
        for (const HWND box : {boxes.native, boxes.own}) {
            SendMessageW(box, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(std::wstring(text).c_str()));
            SendMessageW(box, EM_SETSEL, 0, 0);
        }
        // No caret and no selection in either: the focus on the window itself.
        SetFocus(boxes.parent);
        RedrawWindow(boxes.parent, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
        Settle();
        if (!pictures.empty()) {
            const auto path = pictures / ("drawing-" + std::to_string(&text - texts) + ".bmp");
            Check(SavePicture(boxes.parent, path), name + ": the picture is saved", path.string());
        }
        // The user sees no difference: border, background and text alike.
        const std::string unequal = Unequal(PictureOf(boxes.native), PictureOf(boxes.own));
        Check(unequal.empty(), name + ": the whole box, border included, is the edit control's pixel for pixel", unequal);
        const Ink native = InkOf(boxes.native);
        const Ink own = InkOf(boxes.own);
        const bool inked = native.first >= 0;
        Check(inked && std::abs(own.first - native.first) <= 1 && std::abs(own.last - native.last) <= 1,
              name + ": the ink starts and ends where the edit control's does (within 1 px)",
              "TEdit " + std::to_string(own.first) + ".." + std::to_string(own.last) + "; EDIT " +
                  std::to_string(native.first) + ".." + std::to_string(native.last));

        const auto positions = [&text](HWND box) {
            std::vector<DWORD> at;
            for (std::size_t i = 0; i < text.size(); ++i) at.push_back(DWORD(SendMessageW(box, EM_POSFROMCHAR, i, 0)));
            return at;
        };
        const auto shown = [](const std::vector<DWORD>& at) {
            std::string xs;
            for (const DWORD p : at) xs += (xs.empty() ? "" : " ") + std::to_string(short(LOWORD(p)));
            return xs + (at.empty() ? "" : " at y " + std::to_string(short(HIWORD(at.front()))));
        };
        const std::vector<DWORD> nativeAt = positions(boxes.native);
        const std::vector<DWORD> ownAt = positions(boxes.own);
        const auto xOf = [](DWORD position) { return int(short(LOWORD(position))); };
        if (&text != &bidi) {
            Check(ownAt == nativeAt, name + ": EM_POSFROMCHAR agrees for every character",
                  ownAt == nativeAt ? "" : "TEdit " + shown(ownAt) + "; EDIT " + shown(nativeAt));
        } else {
            Note(name + ": Wine's edit control gives EM_POSFROMCHAR " + shown(nativeAt));
            const bool rest = std::equal(ownAt.begin() + 1, ownAt.end(), nativeAt.begin() + 1);
            Check(rest, name + ": EM_POSFROMCHAR agrees for every character after the first",
                  "TEdit " + shown(ownAt) + "; EDIT " + shown(nativeAt));
            // The first letter is drawn rightmost of the run.
            const bool first = std::all_of(ownAt.begin() + 1, ownAt.end(), [&](DWORD p) { return xOf(p) < xOf(ownAt[0]); });
            Check(first, name + ": EM_POSFROMCHAR puts the first letter right of every other character",
                  "TEdit " + shown(ownAt));
        }

        std::optional<RECT> carets[2];
        for (const HWND box : {boxes.native, boxes.own}) {
            SetFocus(box);
            Press(VK_END);
            Settle();
            carets[box == boxes.own] = CaretOf(box);
        }
        // Focused, with the caret (which blinks) hidden: the border shows the focus as the edit
        // control's does. Not for the right-to-left run, whose carets stand apart (see above).
        if (&text != &bidi) {
            Pixels focused[2];
            for (const HWND box : {boxes.native, boxes.own}) {
                SetFocus(box);
                Settle();
                HideCaret(box);
                UpdateWindow(box);
                focused[box == boxes.own] = PictureOf(box);
                if (!pictures.empty()) {
                    const std::string which = box == boxes.own ? "own" : "native";
                    SavePicture(boxes.parent, pictures / ("focused-" + std::to_string(&text - texts) + "-" + which + ".bmp"));
                }
                ShowCaret(box);
            }
            const std::string unequal = Unequal(focused[0], focused[1]);
            Check(unequal.empty(), name + ": focused, the box looks as the edit control does", unequal);
        }
        if (&text != &bidi) {
            Check(carets[0] && carets[1] && EqualRect(&*carets[0], &*carets[1]),
                  name + ": the caret after End stands where the edit control's does",
                  "TEdit " + Described(carets[1]) + "; EDIT " + Described(carets[0]));
        } else {
            Note(name + ": Wine's edit control puts the caret after End at " + Described(carets[0]));
            // Right after the last digit (within a pixel of its advance), where the next one typed
            // appears.
            const int lastDigit = xOf(ownAt.back());
            const HDC dc = GetDC(boxes.own);
            const HGDIOBJ old = SelectObject(dc, boxes.font);
            SIZE advance{};
            GetTextExtentPoint32W(dc, &text.back(), 1, &advance);
            SelectObject(dc, old);
            ReleaseDC(boxes.own, dc);
            const int after = lastDigit + int(advance.cx);
            Check(carets[1] && std::abs(carets[1]->left - after) <= 1,
                  name + ": the caret after End stands right after the last digit",
                  "TEdit " + Described(carets[1]) + ", the last digit ends at " + std::to_string(after));
        }
    }
}

// ---- A megabyte of digits --------------------------------------------------------------------

// Only the TEdit: Wine's edit control takes about half an hour over it (time growing with the
// square of a run of digits), which is why the program has a box of its own.
void LongDigits(const Boxes& boxes) {
    const HWND box = boxes.own;
    std::wstring digits;
    while (digits.size() < (1u << 20)) digits += L"1234567890";
    digits.resize(1u << 20);
    PutOnClipboard(digits);
    SetFocus(box);
    SendMessageW(box, EM_SETLIMITTEXT, 0, 0);
    SendMessageW(box, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(L""));
    Settle();
    const auto started = Clock::now();
    g_lastDispatch = started;
    Press('V', {VK_CONTROL});
    Settle(300ms);
    const auto took = std::chrono::duration_cast<std::chrono::milliseconds>(g_lastDispatch - started);
    const std::wstring text = TextOf(box);
    Note("1 MB of digits pasted into the TEdit: the box was idle again after " + std::to_string(took.count()) + " ms");
    Check(text == digits, "a megabyte of digits: the paste is held whole", std::to_string(text.size()) + " characters");
    Check(took <= 2s, "a megabyte of digits: the box answers within 2 s", std::to_string(took.count()) + " ms");
    const auto [start, end] = SelectionOf(box);
    Check(start == digits.size() && end == digits.size(), "a megabyte of digits: the caret is after the last digit",
          "[" + std::to_string(start) + "," + std::to_string(end) + "]");
    RECT client{};
    GetClientRect(box, &client);
    const auto last = DWORD(SendMessageW(box, EM_POSFROMCHAR, WPARAM(digits.size() - 1), 0));
    const int x = short(LOWORD(last));
    const int y = short(HIWORD(last));
    Check(last != DWORD(-1) && x >= client.left && x < client.right && y >= client.top && y < client.bottom,
          "a megabyte of digits: the last digit is in view", std::to_string(x) + "," + std::to_string(y));
    const std::optional<RECT> caret = CaretOf(box);
    Check(caret && caret->left >= client.left && caret->right <= client.right, "a megabyte of digits: the caret is in view",
          Described(caret));

    // One more key at the end costs no more than the paste did.
    const auto typed = Clock::now();
    g_lastDispatch = typed;
    Type(L"5");
    Settle(300ms);
    const auto keyTook = std::chrono::duration_cast<std::chrono::milliseconds>(g_lastDispatch - typed);
    Check(GetWindowTextLengthW(box) == int(digits.size() + 1) && keyTook <= 2s,
          "a megabyte of digits: a key typed after it answers within 2 s",
          std::to_string(GetWindowTextLengthW(box)) + " characters after " + std::to_string(keyTook.count()) + " ms");
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
    bool rightToLeft = false;
    std::filesystem::path pictures;
    for (int i = 1; i < argc; ++i) {
        const std::wstring_view argument = argv[i];
        if (argument == L"--right-to-left") {
            rightToLeft = true;
        } else if (argument == L"--pictures" && i + 1 < argc) {
            pictures = argv[++i];
        } else {
            std::fprintf(stderr, "usage: text_box_test.exe [--right-to-left] [--pictures DIR]\n");
            return 2;
        }
    }
    const HINSTANCE instance = GetModuleHandleW(nullptr);
    if (!TextBox::Register(instance)) {
        Check(false, "the TEdit class is registered");
        return 1;
    }
    const Boxes boxes = MakeBoxes(instance, rightToLeft);
    Check(boxes.native && boxes.own, "both boxes are made");
    if (!boxes.native || !boxes.own) return 1;
    Check(GetForegroundWindow() == boxes.parent, "the window is in the foreground, where input goes");

    RunTable(boxes);
    Drawing(boxes, pictures);
    LongDigits(boxes);

    DestroyWindow(boxes.parent);
    DeleteObject(boxes.font);
    std::printf("%d failed\n", driver::g_failures);
    return driver::g_failures ? 1 : 0;
}
