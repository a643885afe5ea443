// What every case of the window driver stands on: checks and waiting, input as a user gives it, the
// program under test read from outside, and what the screen shows.
#pragma once

#include <windows.h>

#include <algorithm>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace driver {

inline constexpr auto kPatience = std::chrono::seconds(10);

// Every check made so far, and how many of them failed.
extern int g_failures;
extern int g_checks;

// Control characters and lone halves of surrogate pairs shown, so that a failed comparison of
// "\r\n" texts, or of a split emoji, is readable on any console.
std::string Shown(std::wstring_view text);

void Check(bool passed, const std::string& what, const std::string& detail = {});

// A line of the report that is no check: a figure measured, or what the reference did.
void Note(const std::string& text);

// Polls until `done` holds or patience runs out; input is handled by the program in its own time.
bool WaitFor(const std::function<bool()>& done, std::chrono::milliseconds patience = kPatience);

std::wstring TextOf(HWND window);

std::wstring Repeated(std::wstring_view piece, std::size_t length);

std::wstring ClassOf(HWND window);

// ---- Input, as the keyboard and the mouse give it -------------------------------------------

// One key down or up.
void SendKey(WORD key, bool up);

void Press(WORD key, std::initializer_list<WORD> held = {});

void MouseButton(DWORD flags);

// Moves the pointer to `screen` as a hand moves the mouse.
void MoveTo(POINT screen);

// A character typed as an input method gives it, whatever the keyboard layout (a surrogate is typed
// as one half).
void TypeCharacter(wchar_t character);

// Digits and Latin letters by their keys, as a keyboard types them; any other character as an input
// method gives it.
void Type(std::wstring_view text);

void Click(HWND window);

// ---- The program under test -----------------------------------------------------------------

class Program {
public:
    explicit Program(const std::wstring& path);
    ~Program();

    bool Started() const { return m_form != nullptr; }
    // Whether the end waits for the program to have ended (the default) or only asks it to close.
    void LeaveToEnd() { m_waitForExit = false; }
    HWND Form() const { return m_form; }
    std::chrono::milliseconds Startup() const { return m_startup; }
    DWORD ProcessId() const { return m_process.dwProcessId; }
    HANDLE Process() const { return m_process.hProcess; }
    // The thread that runs the program's window.
    HANDLE MainThread() const { return m_process.hThread; }

    HWND operator[](std::string_view name) const;

    HWND Focus() const;

    // The designed name of one of the window's controls, or what else the window is.
    std::string NameOf(HWND window) const;

    HWND ComboEdit() const;

    // The program's own top-level window of this class that is open now, other than the form.
    HWND Popup(const wchar_t* windowClass = L"#32770") const;

    // Keys go to the focus of the foreground window: a box just opened gets both a moment after it
    // is shown. With no window manager on the virtual screen, a box can come up without becoming
    // the foreground window; the driver then makes it so, as a user's click on it would.
    void WaitForFocusIn(HWND box) const;

    void Activate() const;

private:
    PROCESS_INFORMATION m_process{};
    HWND m_form = nullptr;
    bool m_waitForExit = true;
    std::chrono::milliseconds m_startup{};
};

// Waits for the control to show `expected` and reports the comparison.
void ExpectText(HWND window, std::wstring_view expected, const std::string& what);

struct Selection {
    int start;
    int end;
    bool operator==(const Selection&) const = default;
};

Selection SelectionOf(HWND edit);

// The static texts of a message box or dialog: the message, and whether an icon is shown.
struct BoxContents {
    std::wstring caption;
    std::wstring message;
    std::vector<std::wstring> buttons;
    bool icon = false;
};

BoxContents ReadBox(HWND box);

std::optional<std::wstring> ClipboardText();

void PutOnClipboard(const std::wstring& text);

// Clicks into a box, which empties it. Under load Wine has been seen to take such a click for the
// second half of a double click, which selects a word instead (a box then came to hold
// "Длина1000."); as a user would, the driver then waits past the double-click time and clicks again.
void ClickToEmpty(const Program& program, std::string_view box);

// Clicks into a box and types `text`. A box that did not take the text is reported with where the
// focus was, since every later step depends on it.
void ClickAndType(const Program& program, std::string_view box, std::wstring_view text);

// Opens the diameter list with a click on its arrow and clicks the row, turning the wheel first
// where the row lies below the ones the list shows.
void PickRow(const Program& program, std::string_view text);

// The worked example typed and picked as a user does, and «Посчитать» clicked: checks its ratio.
void WorkedExample(const Program& program);

// The font the window draws its texts in, made as the program makes it.
HFONT WindowFont();

// The window last seen to change its description, set by DescriptionChanged once hooked.
extern HWND g_announcedBy;

void CALLBACK DescriptionChanged(HWINEVENTHOOK, DWORD, HWND window, LONG object, LONG child, DWORD, DWORD);

// ---- What the screen shows --------------------------------------------------------------------

// A part of the screen, one 0x00RRGGBB value a pixel, row by row from the top.
struct Pixels {
    int width = 0;
    int height = 0;
    std::vector<std::uint32_t> values;
    // Whether a pixel is darker than `level` (of 255): text in the window text colour, not the light
    // faces or the anti-aliased fringe of a glyph.
    bool Ink(int x, int y, int level = 128) const {
        const std::uint32_t v = values[std::size_t(y) * std::size_t(width) + std::size_t(x)];
        return int((v >> 16 & 0xFF) + (v >> 8 & 0xFF) + (v & 0xFF)) < 3 * level;
    }
    // Which columns hold ink, from the first inked one to the last; empty when none does.
    std::vector<bool> InkedColumns() const {
        std::vector<bool> ink(std::size_t(std::max(width, 0)), false);
        for (int x = 0; x < width; ++x)
            for (int y = 0; y < height && !ink[std::size_t(x)]; ++y) ink[std::size_t(x)] = Ink(x, y);
        const auto first = std::find(ink.begin(), ink.end(), true);
        if (first == ink.end()) return {};
        return {first, std::find(ink.rbegin(), ink.rend(), true).base()};
    }
    // The rightmost column with ink in rows [top, bottom), -1 when there is none.
    int RightmostInk(int top, int bottom) const {
        for (int x = width - 1; x >= 0; --x)
            for (int y = std::max(0, top); y < std::min(height, bottom); ++y)
                if (Ink(x, y)) return x;
        return -1;
    }
};

Pixels Grab(HDC source, int left, int top, int width, int height);

Pixels GrabScreen(const RECT& area);

// What the screen shows of `area` once `window` has drawn ink there and is done: nothing of it or of
// its children is left to paint, it has answered a message since, and two pictures in a row agree.
// When that does not come within `patience` (reached only when nothing is drawn), the last picture.
Pixels PaintedScreen(HWND window, const RECT& area, std::chrono::milliseconds patience = std::chrono::seconds(30));

// A 24-bit BMP, for a look at what was tested (tests/win32 turns it into a PNG).
bool SaveBmp(const Pixels& pixels, const std::wstring& path);

RECT WindowBox(HWND window);

bool Inside(const RECT& inner, const RECT& outer);

std::string Describe(const RECT& box);

int ScreenDpi();

}  // namespace driver
