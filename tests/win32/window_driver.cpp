// Drives the real rebarcalc.exe as a user does, with key presses and mouse clicks through
// SendInput, and reads every control back from outside the program with window messages, as a
// second program (or a screen reader) sees them. One run goes through the whole table of cases,
// because each start of Wine costs seconds.
//
//   window_driver.exe PATH\rebarcalc.exe                      run the window's own cases
//   window_driver.exe PATH\rebarcalc.exe --scenarios [NAME]   run the shared scenarios (those whose
//                                                             names hold NAME), one start each
//   window_driver.exe PATH\rebarcalc.exe --comma              the same under a comma locale
//   window_driver.exe PATH\rebarcalc.exe --long-paste         paste a megabyte of words, time the answer
//   window_driver.exe PATH\rebarcalc.exe --long-digits        the same with a megabyte of digits
//   window_driver.exe PATH\rebarcalc.exe --picture OUT.bmp    save the window's client area
//   window_driver.exe PATH\rebarcalc.exe --screen OUT.bmp     save the whole screen with the window on it
//   window_driver.exe PATH\rebarcalc.exe --startup N          start it N times, time each to shown
//   window_driver.exe PATH\rebarcalc.exe --density            placement and fonts alone (any dpi)
//   window_driver.exe PATH\rebarcalc.exe --failure-boxes [DIR] boxes for texts too long for the screen
//   window_driver.exe PATH\rebarcalc.exe --right-to-left [DIR] the window under a right-to-left locale
//                                                  (DIR: where to save pictures of what was checked)
//
// Prints one line per check and exits with 1 when any failed.
#include <windows.h>

#include <commctrl.h>
#include <oleacc.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "ControlId.h"
#include "Scenarios.h"
#include "calc/decimal_separator.h"
#include "calc/failures.h"
#include "calc/number_text.h"
#include "form/Density.h"
#include "form/Presenter.h"
#include "form/Texts.h"
#include "form/Window.h"

#include "WideText.h"
#include "WindowFont.h"

namespace {

constexpr auto kPatience = std::chrono::seconds(10);

int g_failures = 0;
int g_checks = 0;

// Control characters shown, so that a failed comparison of "\r\n" texts is readable.
std::string Shown(std::wstring_view text) {
    std::string shown;
    for (const wchar_t c : text) {
        if (c == L'\r')
            shown += "\\r";
        else if (c == L'\n')
            shown += "\\n";
        else
            shown += Narrow(std::wstring_view(&c, 1));
    }
    return shown;
}

void Check(bool passed, const std::string& what, const std::string& detail = {}) {
    ++g_checks;
    if (!passed) ++g_failures;
    std::printf("%s %s%s%s\n", passed ? "ok  " : "FAIL", what.c_str(), detail.empty() ? "" : ": ", detail.c_str());
    std::fflush(stdout);
}

// Polls until `done` holds or patience runs out; input is handled by the program in its own time.
bool WaitFor(const std::function<bool()>& done, std::chrono::milliseconds patience = kPatience) {
    const auto deadline = std::chrono::steady_clock::now() + patience;
    while (!done()) {
        if (std::chrono::steady_clock::now() > deadline) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return true;
}

std::wstring TextOf(HWND window) {
    DWORD_PTR length = 0;
    // Generous: on a busy machine the program may take seconds to come back from a closed box.
    if (!SendMessageTimeoutW(window, WM_GETTEXTLENGTH, 0, 0, SMTO_NORMAL, 20000, &length)) return L"<no answer>";
    std::wstring text(length + 1, L'\0');
    DWORD_PTR copied = 0;
    SendMessageTimeoutW(window, WM_GETTEXT, text.size(), reinterpret_cast<LPARAM>(text.data()), SMTO_NORMAL, 20000,
                        &copied);
    text.resize(copied);
    return text;
}

std::wstring ClassOf(HWND window) {
    wchar_t name[64] = {};
    GetClassNameW(window, name, 64);
    return name;
}

// ---- Input, as the keyboard and the mouse give it -------------------------------------------

void SendKey(WORD key, bool up) {
    INPUT input{};
    input.type = INPUT_KEYBOARD;
    input.ki.wVk = key;
    input.ki.wScan = WORD(MapVirtualKeyW(key, MAPVK_VK_TO_VSC));
    input.ki.dwFlags = up ? KEYEVENTF_KEYUP : 0;
    if (key == VK_LEFT || key == VK_RIGHT || key == VK_HOME || key == VK_END || key == VK_UP || key == VK_DOWN)
        input.ki.dwFlags |= KEYEVENTF_EXTENDEDKEY;
    SendInput(1, &input, sizeof input);
}

void Press(WORD key, std::initializer_list<WORD> held = {}) {
    for (const WORD modifier : held) SendKey(modifier, false);
    SendKey(key, false);
    SendKey(key, true);
    for (const WORD modifier : held) SendKey(modifier, true);
}

// Digits and Latin letters by their keys, as a keyboard types them.
void Type(std::wstring_view text) {
    for (const wchar_t c : text) {
        const SHORT scan = VkKeyScanW(c);
        const bool shift = (scan >> 8) & 1;
        if (shift)
            Press(WORD(scan & 0xFF), {VK_SHIFT});
        else
            Press(WORD(scan & 0xFF));
    }
}

void MouseButton(DWORD flags) {
    INPUT input{};
    input.type = INPUT_MOUSE;
    input.mi.dwFlags = flags;
    SendInput(1, &input, sizeof input);
}

void MoveTo(POINT screen) {
    // Moved there first, as a hand moves the mouse: a list that tracks the mouse sees it arrive.
    INPUT move{};
    move.type = INPUT_MOUSE;
    move.mi.dx = LONG((screen.x * 65535 + GetSystemMetrics(SM_CXSCREEN) / 2) / (GetSystemMetrics(SM_CXSCREEN) - 1));
    move.mi.dy = LONG((screen.y * 65535 + GetSystemMetrics(SM_CYSCREEN) / 2) / (GetSystemMetrics(SM_CYSCREEN) - 1));
    move.mi.dwFlags = MOUSEEVENTF_MOVE | MOUSEEVENTF_ABSOLUTE;
    SendInput(1, &move, sizeof move);
    WaitFor([&] {
        POINT at{};
        GetCursorPos(&at);
        return at.x == screen.x && at.y == screen.y;
    }, std::chrono::seconds(1));
    SetCursorPos(screen.x, screen.y);
}

void ClickAt(POINT screen) {
    MoveTo(screen);
    MouseButton(MOUSEEVENTF_LEFTDOWN);
    MouseButton(MOUSEEVENTF_LEFTUP);
}

// One notch of the wheel towards the user.
void WheelDown() {
    INPUT input{};
    input.type = INPUT_MOUSE;
    input.mi.dwFlags = MOUSEEVENTF_WHEEL;
    input.mi.mouseData = DWORD(-WHEEL_DELTA);
    SendInput(1, &input, sizeof input);
}

void Click(HWND window) {
    RECT box{};
    GetWindowRect(window, &box);
    ClickAt({(box.left + box.right) / 2, (box.top + box.bottom) / 2});
}

// ---- The program under test -----------------------------------------------------------------

class Program {
public:
    explicit Program(const std::wstring& path) {
        STARTUPINFOW startup{};
        startup.cb = sizeof startup;
        std::wstring commandLine = L"\"" + path + L"\"";
        const auto started = std::chrono::steady_clock::now();
        if (!CreateProcessW(path.c_str(), commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup,
                            &m_process))
            return;
        // The window may be found before its controls exist; it is ready once it is shown.
        WaitFor([&] {
            m_form = Popup(L"TForm1");
            return m_form && GetDlgItem(m_form, ControlId(form::kMassPerMetreName));
        });
        m_startup = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - started);
    }

    ~Program() {
        if (m_form && IsWindow(m_form)) PostMessageW(m_form, WM_CLOSE, 0, 0);
        if (m_process.hProcess) {
            // Asked only to close, a program is left to end on its own: Wine takes about two seconds
            // to take a closed window off the screen and end its process, and the next start need
            // not wait for that (each program finds only its own windows). One that never ends
            // keeps the Wine session from ending, and the test's time limit reports it.
            if (WaitForSingleObject(m_process.hProcess, m_waitForExit ? 10000 : 0) == WAIT_TIMEOUT && m_waitForExit)
                TerminateProcess(m_process.hProcess, 2);
            CloseHandle(m_process.hThread);
            CloseHandle(m_process.hProcess);
        }
    }

    bool Started() const { return m_form != nullptr; }
    // Whether the end waits for the program to have ended (the default) or only asks it to close.
    void LeaveToEnd() { m_waitForExit = false; }
    HWND Form() const { return m_form; }
    std::chrono::milliseconds Startup() const { return m_startup; }
    DWORD ProcessId() const { return m_process.dwProcessId; }
    HANDLE Process() const { return m_process.hProcess; }

    HWND operator[](std::string_view name) const { return GetDlgItem(m_form, ControlId(name)); }

    HWND Focus() const {
        GUITHREADINFO info{};
        info.cbSize = sizeof info;
        GetGUIThreadInfo(m_process.dwThreadId, &info);
        return info.hwndFocus;
    }

    // The designed name of one of the window's controls, or what else the window is.
    std::string NameOf(HWND window) const {
        if (!window) return "nothing";
        for (const form::Control& control : form::Controls())
            if ((*this)[control.name] == window) return std::string(control.name);
        if (window == ComboEdit()) return std::string(form::kDiameterBoxName) + "'s edit line";
        if (window == m_form) return "the window itself";
        return "a window of class " + Narrow(ClassOf(window));
    }

    HWND ComboEdit() const { return FindWindowExW((*this)[form::kDiameterBoxName], nullptr, L"Edit", nullptr); }

    // The program's own top-level window of this class that is open now, other than the form.
    HWND Popup(const wchar_t* windowClass = L"#32770") const {
        struct Search {
            DWORD process;
            const wchar_t* windowClass;
            HWND found;
        } search{m_process.dwProcessId, windowClass, nullptr};
        EnumWindows(
            [](HWND window, LPARAM data) -> BOOL {
                auto* s = reinterpret_cast<Search*>(data);
                DWORD process = 0;
                GetWindowThreadProcessId(window, &process);
                if (process == s->process && IsWindowVisible(window) && ClassOf(window) == s->windowClass) {
                    s->found = window;
                    return FALSE;
                }
                return TRUE;
            },
            reinterpret_cast<LPARAM>(&search));
        return search.found;
    }

    // Keys go to the focus of the foreground window: a box just opened gets both a moment after it
    // is shown. With no window manager on the virtual screen, a box can come up without becoming
    // the foreground window; the driver then makes it so, as a user's click on it would.
    void WaitForFocusIn(HWND box) const {
        if (!WaitFor([&] { return GetForegroundWindow() == box; }, std::chrono::seconds(3))) {
            std::printf("note: %s was not made the foreground window; the driver does it\n", Narrow(TextOf(box)).c_str());
            SetForegroundWindow(box);
        }
        WaitFor([&] {
            const HWND focus = Focus();
            return focus && (focus == box || IsChild(box, focus));
        });
    }

    void Activate() const {
        SetForegroundWindow(m_form);
        if (WaitFor([&] { return GetForegroundWindow() == m_form; }, std::chrono::milliseconds(500))) return;
        // Wine can refuse the request (seen after another program of the run showed a message
        // box); a click on the caption brings the window forward as a user's would.
        RECT frame{};
        GetWindowRect(m_form, &frame);
        ClickAt({(frame.left + frame.right) / 2, frame.top + GetSystemMetrics(SM_CYCAPTION) / 2 + 2});
        if (!WaitFor([&] { return GetForegroundWindow() == m_form; }, std::chrono::seconds(3)))
            std::printf("note: the window did not come to the front; %s is there\n", NameOf(GetForegroundWindow()).c_str());
    }

private:
    PROCESS_INFORMATION m_process{};
    HWND m_form = nullptr;
    bool m_waitForExit = true;
    std::chrono::milliseconds m_startup{};
};

// Waits for the control to show `expected` and reports the comparison.
void ExpectText(HWND window, std::wstring_view expected, const std::string& what) {
    std::wstring actual;
    WaitFor([&] { return (actual = TextOf(window)) == expected; });
    Check(actual == expected, what, actual == expected ? "" : "\"" + Shown(actual) + "\", expected \"" + Shown(expected) + "\"");
}

struct Selection {
    int start;
    int end;
    bool operator==(const Selection&) const = default;
};

Selection SelectionOf(HWND edit) {
    const auto packed = DWORD(SendMessageW(edit, EM_GETSEL, 0, 0));
    return {LOWORD(packed), HIWORD(packed)};
}

// The static texts of a message box or dialog: the message, and whether an icon is shown.
struct BoxContents {
    std::wstring caption;
    std::wstring message;
    std::vector<std::wstring> buttons;
    bool icon = false;
};

BoxContents ReadBox(HWND box) {
    BoxContents contents;
    contents.caption = TextOf(box);
    for (HWND child = GetWindow(box, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
        const std::wstring kind = ClassOf(child);
        const auto style = GetWindowLongPtrW(child, GWL_STYLE);
        if (kind == L"Button") contents.buttons.push_back(TextOf(child));
        if (kind == L"Static" && (style & SS_TYPEMASK) == SS_ICON) contents.icon = true;
        if (kind == L"Static" && (style & SS_TYPEMASK) != SS_ICON && !TextOf(child).empty())
            contents.message = TextOf(child);
    }
    return contents;
}

std::optional<std::wstring> ClipboardText() {
    std::optional<std::wstring> text;
    if (!WaitFor([] { return OpenClipboard(nullptr) != FALSE; }, std::chrono::seconds(2))) return text;
    if (HANDLE data = GetClipboardData(CF_UNICODETEXT)) {
        if (const auto* chars = static_cast<const wchar_t*>(GlobalLock(data))) {
            text = chars;
            GlobalUnlock(data);
        }
    }
    CloseClipboard();
    return text;
}

void PutOnClipboard(const std::wstring& text) {
    if (!WaitFor([] { return OpenClipboard(nullptr) != FALSE; }, std::chrono::seconds(2))) return;
    EmptyClipboard();
    HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE, (text.size() + 1) * sizeof(wchar_t));
    auto* target = static_cast<wchar_t*>(GlobalLock(memory));
    std::copy_n(text.c_str(), text.size() + 1, target);
    GlobalUnlock(memory);
    SetClipboardData(CF_UNICODETEXT, memory);
    CloseClipboard();
}

// Clicks into a box, which empties it. Under load Wine has been seen to take such a click for the
// second half of a double click, which selects a word instead (a box then came to hold
// "Длина1000."); as a user would, the driver then waits past the double-click time and clicks again.
void ClickToEmpty(const Program& program, std::string_view box) {
    const auto emptied = [&] { return program.Focus() == program[box] && TextOf(program[box]).empty(); };
    Click(program[box]);
    if (WaitFor(emptied, std::chrono::seconds(2))) return;
    std::printf("note: a click did not empty %s (it holds \"%s\"); clicking again\n", std::string(box).c_str(),
                Shown(TextOf(program[box])).c_str());
    std::this_thread::sleep_for(std::chrono::milliseconds(GetDoubleClickTime() + 100));
    Click(program[box]);
    WaitFor(emptied);
}

// Clicks into a box and types `text`. A box that did not take the text is reported with where the
// focus was, since every later step depends on it.
void ClickAndType(const Program& program, std::string_view box, std::wstring_view text) {
    ClickToEmpty(program, box);
    Type(text);
    if (!WaitFor([&] { return TextOf(program[box]) == text; }))
        Check(false, "typing \"" + Narrow(text) + "\" into " + std::string(box),
              "it holds \"" + Shown(TextOf(program[box])) + "\"; the focus is on " + program.NameOf(program.Focus()));
}


// The font the window draws its texts in, made as the program makes it.
HFONT WindowFont() {
    const HDC screen = GetDC(nullptr);
    LOGFONTW face{};
    face.lfHeight = -form::ScaledFontPixels(GetDeviceCaps(screen, LOGPIXELSY));
    ReleaseDC(nullptr, screen);
    face.lfCharSet = DEFAULT_CHARSET;
    WindowFontFamily().copy(face.lfFaceName, LF_FACESIZE - 1);
    return CreateFontIndirectW(&face);
}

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

Pixels Grab(HDC source, int left, int top, int width, int height) {
    Pixels pixels{width, height, {}};
    const HDC memory = CreateCompatibleDC(source);
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = width;
    info.bmiHeader.biHeight = -height;  // top-down
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    void* bits = nullptr;
    const HBITMAP bitmap = CreateDIBSection(source, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    const HGDIOBJ old = SelectObject(memory, bitmap);
    BitBlt(memory, 0, 0, width, height, source, left, top, SRCCOPY);
    GdiFlush();
    const auto* values = static_cast<const std::uint32_t*>(bits);
    pixels.values.assign(values, values + std::size_t(width) * std::size_t(height));
    SelectObject(memory, old);
    DeleteObject(bitmap);
    DeleteDC(memory);
    return pixels;
}

Pixels GrabScreen(const RECT& area) {
    const HDC screen = GetDC(nullptr);
    Pixels pixels = Grab(screen, area.left, area.top, area.right - area.left, area.bottom - area.top);
    ReleaseDC(nullptr, screen);
    return pixels;
}

// A 24-bit BMP, for a look at what was tested (tests/win32 turns it into a PNG).
bool SaveBmp(const Pixels& pixels, const std::wstring& path) {
    const DWORD stride = DWORD((pixels.width * 3 + 3) & ~3);
    std::vector<char> rows(std::size_t(stride) * std::size_t(pixels.height));
    for (int y = 0; y < pixels.height; ++y)
        for (int x = 0; x < pixels.width; ++x) {
            const std::uint32_t v = pixels.values[std::size_t(y) * std::size_t(pixels.width) + std::size_t(x)];
            char* at = &rows[std::size_t(pixels.height - 1 - y) * stride + std::size_t(x) * 3];
            at[0] = char(v & 0xFF), at[1] = char(v >> 8 & 0xFF), at[2] = char(v >> 16 & 0xFF);
        }
    BITMAPINFOHEADER header{};
    header.biSize = sizeof header;
    header.biWidth = pixels.width;
    header.biHeight = pixels.height;
    header.biPlanes = 1;
    header.biBitCount = 24;
    header.biCompression = BI_RGB;
    BITMAPFILEHEADER file{};
    file.bfType = 0x4D42;
    file.bfOffBits = sizeof file + sizeof header;
    file.bfSize = file.bfOffBits + DWORD(rows.size());
    std::ofstream out(std::filesystem::path(path), std::ios::binary);
    out.write(reinterpret_cast<const char*>(&file), sizeof file);
    out.write(reinterpret_cast<const char*>(&header), sizeof header);
    out.write(rows.data(), std::streamsize(rows.size()));
    return bool(out);
}

// ---- The cases ------------------------------------------------------------------------------

void WindowAsDesigned(const Program& program) {
    Check(TextOf(program.Form()) == Widen(form::kTitle), "title is the application title");
    const auto style = GetWindowLongPtrW(program.Form(), GWL_STYLE);
    Check((style & WS_CAPTION) == WS_CAPTION && (style & WS_SYSMENU) && !(style & WS_MINIMIZEBOX) &&
              !(style & WS_MAXIMIZEBOX) && !(style & WS_THICKFRAME),
          "dialog frame: caption and close box, no minimise, maximise or sizing");

    // The text height the layout is scaled by, measured the way the program measures it.
    const HDC screen = GetDC(nullptr);
    const HFONT font = WindowFont();
    const HGDIOBJ old = SelectObject(screen, font);
    SIZE zero{};
    GetTextExtentPoint32W(screen, L"0", 1, &zero);
    SelectObject(screen, old);
    DeleteObject(font);
    ReleaseDC(nullptr, screen);
    const int textHeight = zero.cy;

    RECT client{};
    GetClientRect(program.Form(), &client);
    Check(client.right == form::ScaledClientWidth(textHeight) && client.bottom == form::ScaledClientHeight(textHeight),
          "client area as designed", std::to_string(client.right) + "x" + std::to_string(client.bottom) +
                                         " at text height " + std::to_string(textHeight));

    for (const form::Control& control : form::Controls()) {
        if (control.kind == form::ControlKind::Shape) continue;
        const std::string name(control.name);
        const HWND window = program[control.name];
        if (!window) {
            Check(false, name + " exists");
            continue;
        }
        RECT box{};
        GetWindowRect(window, &box);
        MapWindowPoints(nullptr, program.Form(), reinterpret_cast<POINT*>(&box), 2);
        const form::Rect expected = form::ControlRect(control, textHeight, box.bottom - box.top);
        // Self-sizing texts may grow to the right; the rest sits exactly where it was drawn.
        const bool grows = control.autoSize &&
                           (control.kind == form::ControlKind::Label || control.kind == form::ControlKind::StaticText);
        const int width = box.right - box.left;
        // A result keeps its designed left edge unless the caption on its left grew into it; then
        // it sits two pixels clear of that caption.
        int left = expected.left;
        if (control.resultSlot > 0) {
            RECT caption{};
            GetWindowRect(program[form::ResultCaptionList()[std::size_t(control.resultSlot - 1)].row], &caption);
            MapWindowPoints(nullptr, program.Form(), reinterpret_cast<POINT*>(&caption), 2);
            left = std::max(left, int(caption.right) + 2);
        }
        const bool placed = box.left == left && box.top == expected.top &&
                            (grows ? width >= (control.kind == form::ControlKind::Label ? 1 : expected.width)
                                   : width == expected.width && box.bottom - box.top == expected.height);
        Check(placed, name + " at its designed place",
              std::to_string(box.left) + "," + std::to_string(box.top) + " " + std::to_string(width) + "x" +
                  std::to_string(box.bottom - box.top));
        const std::wstring text = control.kind == form::ControlKind::ComboBox ? TextOf(program.ComboEdit()) : TextOf(window);
        Check(text == Widen(control.text), name + " shows its designed text", Shown(text));
    }
    Check(program.Focus() == program["Edit1"], "Edit1 has the focus at start");
    const Selection all{0, int(TextOf(program["Edit1"]).size())};
    Check(SelectionOf(program["Edit1"]) == all, "Edit1's whole text is selected at start");
    Check(SendMessageW(program[form::kDiameterBoxName], CB_GETCOUNT, 0, 0) == LRESULT(form::DiameterRows().size()) &&
              SendMessageW(program[form::kDiameterBoxName], CB_GETCURSEL, 0, 0) == CB_ERR,
          "the diameter list holds every row and none is selected");
}

void FocusOrder(const Program& program) {
    // Tab walks the designed order and wraps; the keyboard reaching a box neither empties it nor
    // leaves its text unselected.
    const auto order = form::TabOrder();
    for (std::size_t step = 1; step <= order.size(); ++step) {
        Press(VK_TAB);
        const std::string_view name = order[step % order.size()];
        HWND expected = program[name];
        if (name == form::kDiameterBoxName) expected = program.ComboEdit();
        const bool reached = WaitFor([&] { return program.Focus() == expected; }, std::chrono::seconds(3));
        Check(reached, "Tab reaches " + std::string(name));
    }
    Press(VK_TAB);  // Edit1 -> Edit2
    WaitFor([&] { return program.Focus() == program["Edit2"]; });
    const std::wstring placeholder = Widen(form::kMasonryLengthPlaceholder);
    Check(TextOf(program["Edit2"]) == placeholder && SelectionOf(program["Edit2"]) == Selection{0, int(placeholder.size())},
          "Edit2 reached by Tab keeps its text, wholly selected");
}

// Wine reports an activation as the X server does, which can be after a click has already put
// the focus into a box: the activation must leave it there, or the rest of what is typed lands
// elsewhere (the likely cause of a run whose bar length came out as zero).
void LateActivation(const Program& program) {
    ClickAndType(program, "Edit2", L"12");
    SendMessageW(program.Form(), WM_ACTIVATE, WA_ACTIVE, 0);
    Type(L"34");
    ExpectText(program["Edit2"], L"1234", "an activation that comes after a click leaves the focus where the click put it");
}

// Opens the diameter list with a click on its arrow and clicks the row, turning the wheel first
// where the row lies below the ones the list shows.
void PickRow(const Program& program, std::string_view text) {
    const HWND combo = program[form::kDiameterBoxName];
    RECT box{};
    GetWindowRect(combo, &box);
    // The arrow is on the side the edit line leaves free: the right, or the left when reading right
    // to left.
    RECT line{};
    GetWindowRect(program.ComboEdit(), &line);
    const bool arrowOnLeft = line.left - box.left > box.right - line.right;
    ClickAt({arrowOnLeft ? box.left + 8 : box.right - 8, (box.top + box.bottom) / 2});
    HWND list = nullptr;
    WaitFor([&] { return (list = program.Popup(L"ComboLBox")) != nullptr; });
    Check(list != nullptr, "the diameter list opens to pick " + std::string(text));
    if (!list) return;
    // The list takes the mouse once it is shown; a click meanwhile would close it unpicked.
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    const auto rows = form::DiameterRows();
    const int row = int(std::find(rows.begin(), rows.end(), text) - rows.begin());
    const auto height = int(SendMessageW(list, LB_GETITEMHEIGHT, 0, 0));
    RECT listBox{};
    GetWindowRect(list, &listBox);
    const int shown = std::max(1, int(listBox.bottom - listBox.top - 2) / std::max(1, height));
    const auto top = [&] { return int(SendMessageW(list, LB_GETTOPINDEX, 0, 0)); };
    MoveTo({(listBox.left + listBox.right) / 2, (listBox.top + listBox.bottom) / 2});
    for (int turn = 0; turn < 2 * int(rows.size()) && row >= top() + shown; ++turn) {
        const int before = top();
        WheelDown();
        WaitFor([&] { return top() != before; }, std::chrono::seconds(1));
    }
    Check(row < top() + shown, "the wheel brings row " + std::string(text) + " into the list");
    // Clicked in the middle of the row as the list itself lays it out.
    RECT item{};
    SendMessageW(list, LB_GETITEMRECT, WPARAM(row), reinterpret_cast<LPARAM>(&item));
    MapWindowPoints(list, nullptr, reinterpret_cast<POINT*>(&item), 2);
    ClickAt({(item.left + item.right) / 2, (item.top + item.bottom) / 2});
    WaitFor([&] { return !IsWindowVisible(list); });
    // Away from where the list opens, so that a list opened later does not follow the pointer.
    MoveTo({2, 2});
    Check(SendMessageW(combo, CB_GETCURSEL, 0, 0) == row, "the click picks row " + std::string(text));
}

// Enter on the focused button clicks it; Enter in a box clicks nothing.
void EnterOnButtons(const Program& program) {
    ClickAndType(program, "Edit1", L"6000");
    ClickAndType(program, "Edit2", L"3000");
    ClickAndType(program, "Edit3", L"200");
    Click(program["Button1"]);
    ExpectText(program["Label1"], L"15", "Посчитать clicked calculates");
    Click(program["Edit3"]);
    Type(L"300");
    Press(VK_RETURN);
    Press(VK_TAB);  // Edit3 -> ComboBox1
    Press(VK_TAB, {VK_SHIFT});
    Press(VK_TAB, {VK_SHIFT});  // -> Button1
    WaitFor([&] { return program.Focus() == program["Button1"]; });
    Check(TextOf(program["Label1"]) == L"15", "Enter in a text box clicks nothing");
    Press(VK_RETURN);
    ExpectText(program["Label1"], L"10", "Enter on the focused Посчитать calculates");
}

// The user's decimal separator, as the regional settings hold it.
std::wstring DecimalSeparator() {
    wchar_t separator[8] = {};
    GetLocaleInfoEx(LOCALE_NAME_USER_DEFAULT, LOCALE_SDECIMAL, separator, 8);
    return separator;
}


// A click on a control of a window in the background both brings the window forward and works
// the control, as it does on Windows: the first click on «Посчитать» calculates.
void ClickWhileInBackground(const Program& program) {
    const HWND other = CreateWindowExW(0, L"STATIC", L"another program", WS_POPUP | WS_VISIBLE | WS_BORDER, 900, 700,
                                       200, 100, nullptr, nullptr, GetModuleHandleW(nullptr), nullptr);
    SetForegroundWindow(other);
    const bool behind = WaitFor([&] {
        MSG message;
        while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) DispatchMessageW(&message);
        return GetForegroundWindow() == other;
    }, std::chrono::seconds(3));
    Check(behind, "another window comes to the front");
    SetWindowTextW(program["Edit3"], L"150");
    Click(program["Button1"]);
    ExpectText(program["Label1"], L"20", "one click on Посчитать in a window behind another calculates");
    DestroyWindow(other);
    program.Activate();
}

HWND g_announcedBy = nullptr;

void CALLBACK DescriptionChanged(HWINEVENTHOOK, DWORD, HWND window, LONG object, LONG child, DWORD, DWORD) {
    if (object == OBJID_CLIENT && child == CHILDID_SELF) g_announcedBy = window;
}

// Where Windows offers no UI Automation notification (Wine does not), the results are announced
// as a description change of the focused control, which screen readers speak at once.
void Announcement(const Program& program) {
    const HWINEVENTHOOK hook = SetWinEventHook(EVENT_OBJECT_DESCRIPTIONCHANGE, EVENT_OBJECT_DESCRIPTIONCHANGE, nullptr,
                                               DescriptionChanged, program.ProcessId(), 0, WINEVENT_OUTOFCONTEXT);
    g_announcedBy = nullptr;
    Click(program["Button1"]);
    // Out-of-context events arrive as messages to this thread.
    WaitFor([&] {
        MSG message;
        while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) DispatchMessageW(&message);
        return g_announcedBy == program["Button1"];
    });
    Check(g_announcedBy == program["Button1"], "Посчитать announces the results on the focused button");
    UnhookWinEvent(hook);
}

// The About dialog's own keys (its text and Ctrl+C are in the shared scenarios): one OK and no
// icon; Ctrl+Shift+C copies nothing, Esc closes it.
void AboutDialogKeys(const Program& program) {
    Click(program["Button2"]);
    HWND dialog = nullptr;
    WaitFor([&] { return (dialog = program.Popup()) != nullptr; });
    Check(dialog != nullptr, "О программе opens the message dialog");
    if (!dialog) return;
    const BoxContents contents = ReadBox(dialog);
    Check(contents.buttons == std::vector<std::wstring>{Widen(form::kOk)} && !contents.icon, "one OK button and no icon");
    program.WaitForFocusIn(dialog);
    PutOnClipboard(L"before");
    Press('C', {VK_CONTROL, VK_SHIFT});  // not Ctrl alone: copies nothing
    Press(VK_ESCAPE);
    Check(WaitFor([&] { return !IsWindow(dialog); }), "Esc closes the dialog");
    Check(ClipboardText() == std::optional<std::wstring>(L"before"), "Ctrl+Shift+C copies nothing");
    WaitFor([&] { return IsWindowEnabled(program.Form()) != FALSE; });
}

// ---- Screen readers through Active Accessibility ---------------------------------------------

enum class Property { Name, Value, Description };

std::wstring Read(IAccessible* accessible, VARIANT child, Property property) {
    BSTR text = nullptr;
    HRESULT got = E_FAIL;
    switch (property) {
    case Property::Name: got = accessible->get_accName(child, &text); break;
    case Property::Value: got = accessible->get_accValue(child, &text); break;
    case Property::Description: got = accessible->get_accDescription(child, &text); break;
    }
    std::wstring read = SUCCEEDED(got) && text ? std::wstring(text, SysStringLen(text)) : L"<none>";
    if (text) SysFreeString(text);
    return read;
}

// What a reader reads of a control it asks about by its window.
std::wstring ReadWindow(HWND window, Property property) {
    IAccessible* accessible = nullptr;
    const HRESULT found = AccessibleObjectFromWindow(window, DWORD(OBJID_CLIENT), __uuidof(IAccessible),
                                                     reinterpret_cast<void**>(&accessible));
    if (FAILED(found) || !accessible) return L"<no object: " + std::to_wstring(found) + L">";
    VARIANT self{};
    self.vt = VT_I4;
    self.lVal = CHILDID_SELF;
    const std::wstring read = Read(accessible, self, property);
    accessible->Release();
    return read;
}

// A cue a reader received, with what it read from the cue's object the moment it arrived: a
// description change by the description, a live region's change by its name.
struct Heard {
    DWORD event;
    HWND window;
    std::wstring text;
};
std::vector<Heard> g_heard;

void CALLBACK Hear(HWINEVENTHOOK, DWORD event, HWND window, LONG object, LONG child, DWORD, DWORD) {
    if (event != EVENT_OBJECT_DESCRIPTIONCHANGE && event != EVENT_OBJECT_LIVEREGIONCHANGED) return;
    IAccessible* accessible = nullptr;
    VARIANT which{};
    std::wstring text = L"<no object>";
    if (SUCCEEDED(AccessibleObjectFromEvent(window, DWORD(object), DWORD(child), &accessible, &which)) && accessible) {
        text = Read(accessible, which, event == EVENT_OBJECT_DESCRIPTIONCHANGE ? Property::Description : Property::Name);
        accessible->Release();
        VariantClear(&which);
    }
    g_heard.push_back({event, window, text});
}

std::string Listed(const std::vector<Heard>& heard) {
    std::string listed;
    for (const Heard& cue : heard)
        listed += std::string(listed.empty() ? "" : "; ") +
                  (cue.event == EVENT_OBJECT_DESCRIPTIONCHANGE ? "description" : "live region") + " \"" +
                  Shown(cue.text) + "\"";
    return listed.empty() ? "nothing heard" : listed;
}

// Waits until both cues carried `expected()` (read afresh, as the window may still be settling)
// and reports each; the description must change on the control that has the focus.
void ExpectCues(const Program& program, const std::function<std::wstring()>& expected, const std::string& what) {
    const auto heard = [&](DWORD event) {
        return std::any_of(g_heard.begin(), g_heard.end(), [&](const Heard& cue) {
            return cue.event == event && cue.text == expected() &&
                   (event != EVENT_OBJECT_DESCRIPTIONCHANGE || cue.window == program.Focus());
        });
    };
    WaitFor([&] {
        MSG message;
        while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) DispatchMessageW(&message);
        return heard(EVENT_OBJECT_DESCRIPTIONCHANGE) && heard(EVENT_OBJECT_LIVEREGIONCHANGED);
    });
    const std::string said = "\"" + Shown(expected()) + "\"";
    Check(heard(EVENT_OBJECT_DESCRIPTIONCHANGE), what + " changes the focused control's description to " + said,
          Listed(g_heard));
    Check(heard(EVENT_OBJECT_LIVEREGIONCHANGED), what + " changes a live region named " + said, Listed(g_heard));
    const std::wstring description = ReadWindow(program.Focus(), Property::Description);
    Check(description == expected(), what + ": the focused " + program.NameOf(program.Focus()) +
                                         " is described by the announcement", Shown(description));
}

// The announcements of a picked diameter and of «Посчитать» reach a reader that knows only
// Active Accessibility, with their text; and the boxes a reader meets are named and valued.
void AnnouncementsThroughActiveAccessibility(const Program& program) {
    const HWINEVENTHOOK hook = SetWinEventHook(EVENT_OBJECT_DESCRIPTIONCHANGE, EVENT_OBJECT_LIVEREGIONCHANGED, nullptr,
                                               Hear, program.ProcessId(), 0, WINEVENT_OUTOFCONTEXT);
    const HWND mass = program[form::kMassPerMetreName];
    g_heard.clear();
    PickRow(program, "12");
    ExpectCues(program, [&] { return Widen(form::MassPerMetreAnnouncement(Narrow(TextOf(mass)))); },
               "picking a diameter");
    const std::wstring massName = ReadWindow(mass, Property::Name);
    Check(massName == Widen(form::InputName(form::kMassPerMetreName)), "StaticText21 is named by its caption",
          Shown(massName));
    const std::wstring massValue = ReadWindow(mass, Property::Value);
    Check(!TextOf(mass).empty() && massValue == TextOf(mass), "StaticText21's value is the mass it shows",
          Shown(massValue));
    const std::wstring diameter = ReadWindow(program[form::kDiameterBoxName], Property::Value);
    Check(diameter == TextOf(program.ComboEdit()), "ComboBox1's value is its text", Shown(diameter));
    const std::wstring editLine = ReadWindow(program.ComboEdit(), Property::Name);
    Check(editLine == Widen(form::InputName(form::kDiameterBoxName)), "ComboBox1's edit line is named by its caption",
          Shown(editLine));

    ClickAndType(program, "Edit1", L"6000");
    ClickAndType(program, "Edit2", L"3000");
    ClickAndType(program, "Edit3", L"200");
    const auto results = [&] {
        std::vector<std::string> texts;
        for (int slot = 1; slot <= form::kResultSlots; ++slot)
            texts.push_back(Narrow(TextOf(program[form::ResultLabelName(slot)])));
        return Widen(form::ResultsAnnouncement(texts));
    };
    g_heard.clear();
    Click(program["Button1"]);
    ExpectCues(program, results, "Посчитать");
    UnhookWinEvent(hook);

    // Said once: the button left and focused again is read as before.
    Press(VK_TAB);
    WaitFor([&] { return program.Focus() != program["Button1"]; });
    Press(VK_TAB, {VK_SHIFT});
    WaitFor([&] { return program.Focus() == program["Button1"]; });
    const std::wstring again = ReadWindow(program["Button1"], Property::Description);
    Check(program.Focus() == program["Button1"] && again != results(),
          "Посчитать focused again is no longer described by the results", Shown(again));
}

// ---- Failure boxes and the message dialog on the screen ----------------------------------------

RECT WindowBox(HWND window) {
    RECT box{};
    GetWindowRect(window, &box);
    return box;
}

RECT WorkAreaOf(HWND window) {
    MONITORINFO monitor{};
    monitor.cbSize = sizeof monitor;
    GetMonitorInfoW(MonitorFromWindow(window, MONITOR_DEFAULTTOPRIMARY), &monitor);
    return monitor.rcWork;
}

bool Inside(const RECT& inner, const RECT& outer) {
    return inner.left >= outer.left && inner.top >= outer.top && inner.right <= outer.right && inner.bottom <= outer.bottom;
}

std::string Describe(const RECT& box) {
    return std::to_string(box.right - box.left) + "x" + std::to_string(box.bottom - box.top) + " at " +
           std::to_string(box.left) + "," + std::to_string(box.top);
}

// The box's text control: the static that is not its icon.
HWND MessageControl(HWND box) {
    for (HWND child = GetWindow(box, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT))
        if (ClassOf(child) == L"Static" && (GetWindowLongPtrW(child, GWL_STYLE) & SS_TYPEMASK) != SS_ICON) return child;
    return nullptr;
}

// The boxes read left to right whatever the locale: neither they nor their controls are mirrored.
void ExpectNotMirrored(HWND box, const std::string& what) {
    bool mirrored = (GetWindowLongPtrW(box, GWL_EXSTYLE) & WS_EX_LAYOUTRTL) != 0;
    for (HWND child = GetWindow(box, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT))
        mirrored = mirrored || (GetWindowLongPtrW(child, GWL_EXSTYLE) & WS_EX_LAYOUTRTL) != 0;
    Check(!mirrored, what + " is not mirrored");
}

struct LongInput {
    std::string name;
    std::wstring text;
    std::wstring picture;  // where to save the box, if anywhere
};

std::wstring Repeated(std::wstring_view piece, std::size_t length) {
    std::wstring text;
    while (text.size() < length) text += piece;
    text.resize(length);
    return text;
}

// What the failure box says for a bar length of `text`: the calculation's own message.
std::wstring FailureFor(const std::wstring& text) {
    try {
        (void)calc::ParseInt32(Narrow(text));
    } catch (const calc::Exception& failure) {
        return Widen(form::WithFullStop(failure.Message()));
    }
    return L"<no failure>";
}

// A bar length far too long for the screen, then «Посчитать»: the box lies wholly on the work
// area of the window's monitor, shows the first and the last characters of its text, copies the
// whole text on Ctrl+C and closes with Enter or Esc, giving the window back.
void FailureBoxFits(const Program& program, const LongInput& input, WORD closeKey) {
    const std::string what = "the failure box for " + input.name;
    SendMessageTimeoutW(program["Edit1"], WM_SETTEXT, 0, reinterpret_cast<LPARAM>(input.text.c_str()), SMTO_NORMAL,
                        20000, nullptr);
    const std::wstring expected = FailureFor(input.text);
    // Wine's edit control takes seconds to lay out a long line whenever it paints it or moves its
    // caret, before the box and after the click alike; the time is noted, not held to a bound.
    WaitForInputIdle(program.Process(), 60000);
    const auto started = std::chrono::steady_clock::now();
    Click(program["Button1"]);
    HWND box = nullptr;
    WaitFor([&] { return (box = program.Popup()) != nullptr; }, std::chrono::seconds(30));
    const auto took = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - started);
    Check(box != nullptr, what + " opens", std::to_string(took.count()) + " ms from the click");
    if (!box) return;
    std::printf("note: %s came up %lld ms after the click\n", what.c_str(), static_cast<long long>(took.count()));
    program.WaitForFocusIn(box);
    std::this_thread::sleep_for(std::chrono::milliseconds(200));  // painted a moment after it is shown

    const RECT frame = WindowBox(box);
    const RECT work = WorkAreaOf(program.Form());
    Check(Inside(frame, work), what + " lies on the work area", Describe(frame) + " on " + Describe(work));
    const HWND text = MessageControl(box);
    Check(text && Inside(WindowBox(text), frame), what + ": its text lies inside it", text ? Describe(WindowBox(text)) : "");
    const BoxContents contents = ReadBox(box);
    Check(contents.caption == Widen(form::kTitle) && contents.icon && contents.buttons == std::vector<std::wstring>{L"OK"},
          what + ": the title, the stop icon and one OK");
    ExpectNotMirrored(box, what);
    const std::size_t ends = 12;
    const std::wstring& shown = contents.message;
    const bool bothEnds = shown.size() >= 2 * ends && shown.substr(0, ends) == expected.substr(0, ends) &&
                          shown.substr(shown.size() - ends) == expected.substr(expected.size() - ends);
    Check(bothEnds, what + " shows both ends of the text",
          std::to_string(shown.size()) + " of " + std::to_string(expected.size()) + " characters: \"" +
              Shown(shown.substr(0, 2 * ends)) + "...\"");
    if (!input.picture.empty()) SaveBmp(GrabScreen(frame), input.picture);

    PutOnClipboard(L"");
    Press('C', {VK_CONTROL});
    std::optional<std::wstring> copied;
    WaitFor([&] { return (copied = ClipboardText()) && !copied->empty(); }, std::chrono::seconds(3));
    const std::wstring whole = Widen(form::ClipboardText(form::kTitle, Narrow(expected), form::kOk));
    Check(copied == whole, what + ": Ctrl+C copies the whole text",
          std::to_string(copied.value_or(L"").size()) + " characters of " + std::to_string(whole.size()));

    Press(closeKey);
    Check(WaitFor([&] { return !IsWindow(box) || !IsWindowVisible(box); }),
          what + (closeKey == VK_RETURN ? ": Enter" : ": Esc") + " closes it");
    Check(WaitFor([&] { return IsWindowEnabled(program.Form()) && GetForegroundWindow() == program.Form(); }),
          what + ": the window is enabled and active again");
}

std::vector<LongInput> LongInputs(const std::wstring& pictures) {
    const auto picture = [&](const wchar_t* name) { return pictures.empty() ? std::wstring() : pictures + L"\\" + name; };
    return {
        {"4000 characters of words", Repeated(L"Длина арматуры ", 3999) + L"!", picture(L"failure-box-words.bmp")},
        {"16000 digits", Repeated(L"1234567890", 15999) + L"5", picture(L"failure-box-digits.bmp")},
        {"100000 digits", Repeated(L"9876543210", 99999) + L"5", {}},
        {"3000 CJK characters", Repeated(L"鋼筋の長さを計算する", 3000), {}},
        {"3000 characters of Hebrew", Repeated(L"אורך המוט במילימטרים ", 3000), {}},
        {"3000 characters of Arabic", Repeated(L"طول القضيب بالمليمتر ", 3000), {}},
        {"1500 emoji", Repeated(L"\U0001F9F1\U0001F4CF", 3000), {}},
    };
}

// The About text is painted whole: each line's ink reaches as far right as the same line drawn
// here in the message-box font, the dialog's font, with every character where the font's measure
// puts it.
void AboutTextWhole(const Program& program, const std::wstring& pictures) {
    program.Activate();
    Click(program["Button2"]);
    HWND dialog = nullptr;
    WaitFor([&] { return (dialog = program.Popup()) != nullptr; });
    Check(dialog != nullptr, "О программе opens the message dialog");
    if (!dialog) return;
    program.WaitForFocusIn(dialog);
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    ExpectNotMirrored(dialog, "the message dialog");
    const HWND text = MessageControl(dialog);
    RECT box{};
    GetClientRect(text, &box);
    MapWindowPoints(text, nullptr, reinterpret_cast<POINT*>(&box), 2);
    const Pixels painted = GrabScreen(box);
    if (!pictures.empty()) SaveBmp(GrabScreen(WindowBox(dialog)), pictures + L"\\about.bmp");

    NONCLIENTMETRICSW metrics{};
    metrics.cbSize = sizeof metrics;
    SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, sizeof metrics, &metrics, 0);
    const HFONT font = CreateFontIndirectW(&metrics.lfMessageFont);
    const HDC screen = GetDC(nullptr);
    const HDC memory = CreateCompatibleDC(screen);
    const HBITMAP bitmap = CreateCompatibleBitmap(screen, 2000, 100);
    const HGDIOBJ oldBitmap = SelectObject(memory, bitmap);
    const HGDIOBJ oldFont = SelectObject(memory, font);
    TEXTMETRICW text_metrics{};
    GetTextMetricsW(memory, &text_metrics);
    const int lineHeight = int(text_metrics.tmHeight);
    const std::wstring about = Widen(form::kAboutText);
    int line = 0;
    for (std::size_t start = 0; start <= about.size(); ++line) {
        std::size_t end = about.find(L"\r\n", start);
        if (end == about.npos) end = about.size();
        const std::wstring part = about.substr(start, end - start);
        RECT whole{0, 0, 2000, 100};
        FillRect(memory, &whole, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
        SetTextColor(memory, RGB(0, 0, 0));
        SetBkMode(memory, TRANSPARENT);
        // Each character where the font's measure puts it, the last one (the full stop) included.
        std::vector<int> extents(part.size());
        SIZE size{};
        GetTextExtentExPointW(memory, part.c_str(), int(part.size()), 0, nullptr, extents.data(), &size);
        std::vector<int> advances(part.size());
        for (std::size_t i = 0; i < part.size(); ++i) advances[i] = extents[i] - (i ? extents[i - 1] : 0);
        ExtTextOutW(memory, 0, 0, 0, nullptr, part.c_str(), UINT(part.size()), advances.data());
        const int wanted = Grab(memory, 0, 0, 2000, lineHeight).RightmostInk(0, lineHeight);
        const int reached = painted.RightmostInk(line * lineHeight, (line + 1) * lineHeight);
        Check(reached >= wanted, "the About text's line " + std::to_string(line + 1) + " is painted whole",
              "ink to x = " + std::to_string(reached) + ", the line reaches " + std::to_string(wanted) + " in " +
                  std::to_string(painted.width) + "x" + std::to_string(painted.height));
        start = end + 2;
    }
    SelectObject(memory, oldFont);
    SelectObject(memory, oldBitmap);
    DeleteObject(bitmap);
    DeleteDC(memory);
    ReleaseDC(nullptr, screen);
    DeleteObject(font);
    Press(VK_ESCAPE);
    WaitFor([&] { return !IsWindow(dialog); });
    WaitFor([&] { return IsWindowEnabled(program.Form()) != FALSE; });
}

int FailureBoxes(const std::wstring& path, const std::wstring& pictures) {
    Program program(path);
    Check(program.Started(), "the window is shown");
    if (!program.Started()) return 1;
    program.Activate();
    WORD closeKey = VK_RETURN;
    for (const LongInput& input : LongInputs(pictures)) {
        FailureBoxFits(program, input, closeKey);
        closeKey = closeKey == VK_RETURN ? VK_ESCAPE : VK_RETURN;
    }
    AboutTextWhole(program, pictures);
    std::printf("%d checks, %d failed\n", g_checks, g_failures);
    return g_failures == 0 ? 0 : 1;
}

// The text height the window was laid out for, read back from its client width.
int LaidOutTextHeight(const Program& program) {
    RECT client{};
    GetClientRect(program.Form(), &client);
    for (int height = 6; height < 80; ++height)
        if (form::ScaledClientWidth(height) == client.right) return height;
    return form::Window().designTextHeight;
}

// Under a locale that reads right to left: the boxes still read left to right, captions stay
// inside the red frame, a cut result shows its end with "…" on its left, and the diameter box
// aligns its text right with its arrow on the left.
int RightToLeft(const std::wstring& path, const std::wstring& pictures) {
    DWORD layout = 0;
    GetLocaleInfoEx(LOCALE_NAME_USER_DEFAULT, LOCALE_IREADINGLAYOUT | LOCALE_RETURN_NUMBER,
                    reinterpret_cast<wchar_t*>(&layout), sizeof layout / sizeof(wchar_t));
    Check(layout == 1, "the locale reads right to left");
    Program program(path);
    Check(program.Started(), "the window is shown");
    if (!program.Started()) return 1;
    program.Activate();

    Click(program["Button1"]);
    HWND box = nullptr;
    WaitFor([&] { return (box = program.Popup()) != nullptr; });
    Check(box != nullptr, "a bad bar length opens the failure box");
    if (box) {
        ExpectNotMirrored(box, "the failure box");
        const std::wstring expected = FailureFor(Widen(form::kBarLengthPlaceholder));
        Check(ReadBox(box).message == expected, "the failure box says what failed", Shown(ReadBox(box).message));
        program.WaitForFocusIn(box);
        Press(VK_RETURN);
        WaitFor([&] { return !IsWindow(box); });
        WaitFor([&] { return IsWindowEnabled(program.Form()) != FALSE; });
    }
    FailureBoxFits(program, LongInputs({})[4], VK_ESCAPE);
    program.Activate();

    const int textHeight = LaidOutTextHeight(program);
    const int frameLeft = form::ScaledRect(form::FindControl("Shape2")->rect, textHeight).right();
    const int frameRight = form::ScaledRect(form::FindControl("Shape4")->rect, textHeight).left;
    for (const form::Control& control : form::Controls()) {
        if (control.kind != form::ControlKind::StaticText) continue;
        RECT caption = WindowBox(program[control.name]);
        MapWindowPoints(nullptr, program.Form(), reinterpret_cast<POINT*>(&caption), 2);
        Check(caption.left >= frameLeft && caption.right <= frameRight,
              std::string(control.name) + " lies inside the red frame",
              std::to_string(caption.left) + ".." + std::to_string(caption.right) + ", the frame's inside " +
                  std::to_string(frameLeft) + ".." + std::to_string(frameRight));
    }

    // The combo box's information does not cross processes under Wine; its edit line shows where
    // the arrow is: on the side the edit line leaves free.
    const RECT combo = WindowBox(program[form::kDiameterBoxName]);
    const RECT line = WindowBox(program.ComboEdit());
    Check(line.left - combo.left > combo.right - line.right, "the diameter box's arrow is on its left",
          "box " + Describe(combo) + ", edit line " + Describe(line));

    // A total of twelve digits and more cannot fit the 41-pixel label: its start is cut, and the
    // mark stands on the left, before the digits that are kept.
    ClickAndType(program, "Edit1", L"6000");
    ClickAndType(program, "Edit2", L"2147483647");
    ClickAndType(program, "Edit3", L"1");
    PickRow(program, "40");
    // A short text shows on which side the edit line puts it.
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    const Pixels diameter = GrabScreen(line);
    int firstInk = -1;
    for (int x = 0; x < diameter.width && firstInk < 0; ++x)
        for (int y = 0; y < diameter.height; ++y)
            if (diameter.Ink(x, y)) {
                firstInk = x;
                break;
            }
    const int lastInk = diameter.RightmostInk(0, diameter.height);
    Check(firstInk >= 0 && diameter.width - 1 - lastInk < firstInk, "the diameter box aligns its text right",
          "ink " + std::to_string(firstInk) + ".." + std::to_string(lastInk) + " in an edit line " +
              std::to_string(diameter.width) + " px wide");
    Click(program["Button1"]);
    WaitFor([&] { return TextOf(program["Label8"]) != L"0"; });
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    RECT label{};
    GetClientRect(program["Label8"], &label);
    MapWindowPoints(program["Label8"], nullptr, reinterpret_cast<POINT*>(&label), 2);
    const Pixels painted = GrabScreen(label);
    int first = -1, top = painted.height, bottom = -1;
    for (int x = 0; x < painted.width && first < 0; ++x)
        for (int y = 0; y < painted.height; ++y)
            if (painted.Ink(x, y)) first = x;
    for (int x = 0; x < painted.width; ++x)
        for (int y = 0; y < painted.height; ++y)
            if (painted.Ink(x, y)) top = std::min(top, y), bottom = std::max(bottom, y);
    // The ellipsis's dots sit on the baseline; a digit reaches up to the top of the ink.
    bool dotsFirst = first >= 0;
    for (int x = first; dotsFirst && x < first + 2; ++x)
        for (int y = top; y < bottom - 2; ++y)
            if (painted.Ink(x, y)) dotsFirst = false;
    Check(dotsFirst, "Label8's cut total starts with the ellipsis on its left",
          "\"" + Shown(TextOf(program["Label8"])) + "\", first ink at x = " + std::to_string(first) + ", ink rows " +
              std::to_string(top) + ".." + std::to_string(bottom));
    if (!pictures.empty()) {
        RECT client{};
        GetClientRect(program.Form(), &client);
        MapWindowPoints(program.Form(), nullptr, reinterpret_cast<POINT*>(&client), 2);
        SaveBmp(GrabScreen(client), pictures + L"\\window-right-to-left.bmp");
    }
    std::printf("%d checks, %d failed\n", g_checks, g_failures);
    return g_failures == 0 ? 0 : 1;
}

// ---- Long pastes ----------------------------------------------------------------------------

// A megabyte pasted into Edit1 with Ctrl+V: the window answers and holds the whole text within
// kPasteAnswer. A program that is still busy when kPasteGiveUp has passed is reported and ended,
// not waited for (a paste that costs time growing with the square of its length takes hours).
constexpr auto kPasteAnswer = std::chrono::seconds(2);
constexpr auto kPasteGiveUp = std::chrono::seconds(30);

void TimedPaste(const std::wstring& path, const std::wstring& pasted, const std::string& what) {
    Program program(path);
    Check(program.Started(), what + ": the window is shown");
    if (!program.Started()) return;
    program.Activate();
    PutOnClipboard(pasted);
    ClickToEmpty(program, "Edit1");
    const HWND edit = program["Edit1"];
    const auto started = std::chrono::steady_clock::now();
    Press('V', {VK_CONTROL});
    // The window answers a message only once it has taken the paste, and then its box must hold
    // the text already.
    const bool answered = WaitFor([&] {
        DWORD_PTR length = 0;
        return SendMessageTimeoutW(program.Form(), WM_NULL, 0, 0, SMTO_NORMAL, 200, nullptr) &&
               SendMessageTimeoutW(edit, WM_GETTEXTLENGTH, 0, 0, SMTO_NORMAL, 200, &length) &&
               length == pasted.size();
    }, kPasteGiveUp);
    const auto took = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - started);
    std::printf("note: %s: the window answered with the pasted text after %lld ms%s\n", what.c_str(),
                static_cast<long long>(took.count()), answered ? "" : " (given up)");
    Check(answered && took <= kPasteAnswer, what + ": the window answers with the text within 2 s",
          answered ? std::to_string(took.count()) + " ms" : "still busy after " + std::to_string(kPasteGiveUp.count()) + " s");
    if (!answered) {
        TerminateProcess(program.Process(), 3);
        return;
    }
    const std::wstring text = TextOf(edit);
    Check(text == pasted, what + ": the text is kept whole", std::to_string(text.size()) + " characters");
}

constexpr std::size_t kMegabyte = 1 << 20;

// Words: the program's own share of a paste, since Wine's edit control lays words out in time that
// grows with their length.
void LongPastes(const std::wstring& path) { TimedPaste(path, Repeated(L"слово ", kMegabyte), "a paste of 1 MB of words"); }

// Digits: under Wine the edit control itself takes time growing with the square of a run of digits
// (its bidirectional pass looks back over the whole run from every digit), about 10 s for 100,000
// and half an hour for a megabyte, with nothing of the program involved. Run by hand, to measure it.
void LongDigitPaste(const std::wstring& path) {
    TimedPaste(path, Repeated(L"1234567890", kMegabyte), "a paste of 1 MB of digits");
}

// ---- Density and fonts ------------------------------------------------------------------------

// The first and last columns of a control's picture on the screen that hold text: pixels well
// darker than the faces and the light borders around them, `edge` pixels all round left out.
// Antialiased glyphs are grey at their edges, so "dark" is generous. {-1, -1} for none.
struct InkColumns {
    int first = -1;
    int last = -1;
};

InkColumns InkOf(HWND window, int edge) {
    RECT box{};
    GetWindowRect(window, &box);
    const Pixels pixels = GrabScreen(box);
    InkColumns ink;
    for (int x = edge; x < pixels.width - edge; ++x) {
        for (int y = edge; y < pixels.height - edge; ++y) {
            if (pixels.Ink(x, y, 150)) {
                if (ink.first < 0) ink.first = x;
                ink.last = x;
                break;
            }
        }
    }
    return ink;
}

// An edit box that has the focus with its caret after its last character shows its whole text when
// that caret lies within the box's right margin and the first character is still at the left edge:
// a longer text is scrolled to keep the caret in view, its start hidden. The box measures in its own
// font, so this holds whatever font the program chose.
void ShowsWholeText(const Program& program, HWND edit, const std::string& what) {
    GUITHREADINFO thread{};
    thread.cbSize = sizeof thread;
    // The caret comes a moment after the focus.
    WaitFor([&] {
        GetGUIThreadInfo(GetWindowThreadProcessId(program.Form(), nullptr), &thread);
        return thread.hwndCaret == edit;
    }, std::chrono::seconds(2));
    const auto first = SendMessageW(edit, EM_POSFROMCHAR, 0, 0);
    const auto margins = DWORD(SendMessageW(edit, EM_GETMARGINS, 0, 0));
    RECT client{};
    GetClientRect(edit, &client);
    const int start = short(LOWORD(first));
    const int limit = int(client.right) - HIWORD(margins);
    const int caret = thread.hwndCaret == edit ? int(thread.rcCaret.left) : -1;
    const int length = int(TextOf(edit).size());
    const bool whole = first != -1 && start >= 0 && SendMessageW(edit, EM_GETFIRSTVISIBLELINE, 0, 0) == 0 &&
                       caret >= 0 && caret <= limit && SelectionOf(edit).end == length;
    Check(whole, what, "\"" + Shown(TextOf(edit)) + "\" starts at " + std::to_string(start) + ", the caret after it at " +
                           std::to_string(caret) + ", the box shows " + std::to_string(LOWORD(margins)) +
                           " to " + std::to_string(limit) + "; first visible " +
                           std::to_string(SendMessageW(edit, EM_GETFIRSTVISIBLELINE, 0, 0)) + ", selection end " +
                           std::to_string(SelectionOf(edit).end) + " of " + std::to_string(length) + ", caret in " +
                           program.NameOf(thread.hwndCaret));
}

int ScreenDpi() {
    const HDC screen = GetDC(nullptr);
    const int dpi = GetDeviceCaps(screen, LOGPIXELSY);
    ReleaseDC(nullptr, screen);
    return dpi;
}

// The window on the work area of its monitor, whatever the density.
void OnTheWorkArea(const Program& program) {
    const int dpi = ScreenDpi();

    MONITORINFO monitor{};
    monitor.cbSize = sizeof monitor;
    GetMonitorInfoW(MonitorFromWindow(program.Form(), MONITOR_DEFAULTTONEAREST), &monitor);
    const RECT work = monitor.rcWork;
    RECT frame{};
    GetWindowRect(program.Form(), &frame);
    Check(Inside(frame, work), "the whole frame lies on the work area at " + std::to_string(dpi) + " dpi",
          "frame " + Describe(frame) + ", work area " + Describe(work));
    RECT about{};
    GetWindowRect(program["Button2"], &about);
    const POINT aboutCentre{(about.left + about.right) / 2, (about.top + about.bottom) / 2};
    Check(Inside(about, work) && WindowFromPoint(aboutCentre) == program["Button2"],
          "«О программе» is on the screen, where a click reaches it", Describe(about));
}

// Every text whole in the font the program chose, and a placeholder typed over as a user would.
void TextsWhole(const Program& program) {
    const int dpi = ScreenDpi();
    // Tab selects each box's whole text, with the caret after it.
    WaitFor([&] { return program.Focus() == program["Edit1"]; });
    for (const std::string_view name : form::TabOrder()) {
        const form::Control& control = *form::FindControl(name);
        const HWND box = control.kind == form::ControlKind::ComboBox ? program.ComboEdit() : program[name];
        if (control.kind == form::ControlKind::Edit || control.kind == form::ControlKind::ComboBox) {
            WaitFor([&] { return program.Focus() == box; });
            ShowsWholeText(program, box, std::string(name) + " shows its whole placeholder");
        }
        Press(VK_TAB);
    }

    // A button's focus rectangle runs a border and a pixel inside its edge; the caption must stay
    // within it. A static text sized too small for its caption cuts it at its right edge.
    const int inset = MulDiv(3, dpi, 96);
    for (const std::string_view name : {"Button1", "Button2"}) {
        RECT box{};
        GetWindowRect(program[name], &box);
        const int width = box.right - box.left;
        const InkColumns ink = InkOf(program[name], MulDiv(2, dpi, 96));
        Check(ink.first > inset && ink.last < width - 1 - inset,
              std::string(name) + "'s caption lies inside its focus rectangle",
              "ink in columns " + std::to_string(ink.first) + " to " + std::to_string(ink.last) + " of " +
                  std::to_string(width) + ", the rectangle " + std::to_string(inset) + " inside each edge");
    }
    for (const form::Control& control : form::Controls()) {
        if (control.kind != form::ControlKind::StaticText || control.text.empty() || control.singleBorder) continue;
        RECT box{};
        GetWindowRect(program[control.name], &box);
        const InkColumns ink = InkOf(program[control.name], 0);
        Check(ink.first >= 0 && ink.last < box.right - box.left - 1,
              std::string(control.name) + " shows \"" + std::string(control.text) + "\" whole",
              "ink up to column " + std::to_string(ink.last) + " of " + std::to_string(box.right - box.left));
    }

    // Tab from Edit1 selects the whole placeholder of Edit2; typing replaces it, and the box shows
    // the new text from its first digit.
    WaitFor([&] { return program.Focus() == program["Edit1"]; });
    Press(VK_TAB);
    WaitFor([&] { return program.Focus() == program["Edit2"]; });
    Type(L"3000");
    ExpectText(program["Edit2"], L"3000", "typing 3000 over Edit2's selected placeholder replaces it");
    ShowsWholeText(program, program["Edit2"], "Edit2 shows all of \"3000\"");
}

// On a fresh start, as each check needs the window as it first comes up.
void DensityAndFonts(const std::wstring& path, bool texts) {
    Program program(path);
    Check(program.Started(), "the window is shown");
    if (!program.Started()) return;
    program.Activate();
    OnTheWorkArea(program);
    if (texts) TextsWhole(program);
}

// ---- Results as painted ---------------------------------------------------------------------

// `text` as the window's font draws it, black on white, on a line of its own.
Pixels Drawn(const std::wstring& text, int height) {
    const HDC screen = GetDC(nullptr);
    const HDC memory = CreateCompatibleDC(screen);
    const HFONT font = WindowFont();
    const HGDIOBJ oldFont = SelectObject(memory, font);
    RECT box{};
    DrawTextW(memory, text.c_str(), int(text.size()), &box, DT_CALCRECT | DT_SINGLELINE | DT_NOPREFIX);
    box.right += 8;
    box.bottom = std::max(LONG(height), box.bottom);
    const HBITMAP canvas = CreateCompatibleBitmap(screen, box.right, box.bottom);
    const HGDIOBJ oldCanvas = SelectObject(memory, canvas);
    FillRect(memory, &box, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
    SetTextColor(memory, RGB(0, 0, 0));
    SetBkMode(memory, TRANSPARENT);
    DrawTextW(memory, text.c_str(), int(text.size()), &box, DT_SINGLELINE | DT_NOPREFIX | DT_LEFT);
    Pixels pixels = Grab(memory, 0, 0, box.right, box.bottom);
    SelectObject(memory, oldCanvas);
    DeleteObject(canvas);
    SelectObject(memory, oldFont);
    DeleteObject(font);
    DeleteDC(memory);
    ReleaseDC(nullptr, screen);
    return pixels;
}

// A result shows its text as it is, or cut where the cut can be seen: the columns of ink on the
// screen are those of its whole text as the window's font draws it, or of a head of it followed by
// "…" (a tail after it when reading right to left). Never a shorter number: neither a text the box
// clips because it was measured narrower than it is drawn, nor one shortened any other way.
void PaintedWholeOrCut(const Program& program, std::string_view label, const std::string& what) {
    const HWND control = program[label];
    const std::wstring text = TextOf(control);
    const int height = WindowBox(control).bottom - WindowBox(control).top;
    const std::vector<bool> whole = Drawn(text, height).InkedColumns();
    std::vector<bool> shown;
    const bool same = WaitFor([&] { return (shown = GrabScreen(WindowBox(control)).InkedColumns()) == whole; },
                              std::chrono::seconds(2));
    std::wstring cut;
    const bool rightToLeft = GetWindowLongPtrW(control, GWL_EXSTYLE) & WS_EX_RTLREADING;
    for (std::size_t kept = text.size(); !same && kept-- > 0 && cut.empty();) {
        const std::wstring candidate = rightToLeft ? L"…" + text.substr(text.size() - kept) : text.substr(0, kept) + L"…";
        if (Drawn(candidate, height).InkedColumns() == shown) cut = candidate;
    }
    Check(same || !cut.empty(), what,
          same ? "whole"
               : cut.empty() ? "\"" + Shown(text) + "\" is " + std::to_string(whole.size()) +
                                   " px of ink, the screen shows " + std::to_string(shown.size()) +
                                   " px of something else in a box " + Describe(WindowBox(control))
                             : "cut as \"" + Shown(cut) + "\"");
}

// ---- The shared scenarios -------------------------------------------------------------------

// What the boxes the program opened said, in order.
struct SeenBoxes {
    std::vector<std::string> failures;
    std::vector<std::string> messages;
    std::vector<std::string> copied;
};

// A box the program opened: read, copied with Ctrl+C where it is the message dialog, dismissed
// with Enter.
void TakeBox(const Program& program, HWND box, SeenBoxes& seen) {
    const BoxContents contents = ReadBox(box);
    const std::string what = "the box \"" + Shown(contents.message) + "\"";
    Check(contents.caption == Widen(form::kTitle), what + " is captioned with the title", Shown(contents.caption));
    Check(contents.buttons.size() == 1, what + " has one button");
    Check(!IsWindowEnabled(program.Form()), what + " keeps the main window disabled while it is open");
    program.WaitForFocusIn(box);
    if (contents.icon) {
        seen.failures.push_back(Narrow(contents.message));
    } else {
        seen.messages.push_back(Narrow(contents.message));
        PutOnClipboard(L"");
        Press('C', {VK_CONTROL});
        std::optional<std::wstring> copied;
        WaitFor([&] { return (copied = ClipboardText()) && !copied->empty(); }, std::chrono::seconds(3));
        seen.copied.push_back(Narrow(copied.value_or(L"")));
    }
    Press(VK_RETURN);
    Check(WaitFor([&] { return !IsWindow(box) || !IsWindowVisible(box); }), what + ": Enter dismisses it");
    WaitFor([&] { return IsWindowEnabled(program.Form()) != FALSE; });
}

// A click on a button, then whatever it brings: «Посчитать» announces its results (a description
// change on the focused button under Wine) or opens a failure box; «О программе» opens the dialog.
void PressButton(const Program& program, std::string_view button, SeenBoxes& seen) {
    g_announcedBy = nullptr;
    Click(program[button]);
    HWND box = nullptr;
    WaitFor([&] {
        MSG message;
        while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) DispatchMessageW(&message);
        return (box = program.Popup()) != nullptr || g_announcedBy == program["Button1"];
    });
    if (box) TakeBox(program, box, seen);
}

void Act(const Program& program, const scenarios::Step& step, SeenBoxes& seen) {
    using scenarios::Action;
    switch (step.action) {
    case Action::Enter:
        ClickAndType(program, step.control, Widen(step.text));
        break;
    case Action::Click:
        ClickToEmpty(program, step.control);
        break;
    case Action::Press:
        PressButton(program, step.control, seen);
        break;
    case Action::Pick:
        PickRow(program, step.text);
        break;
    case Action::FocusDiameter:
        Click(program.ComboEdit());
        WaitFor([&] { return program.Focus() == program.ComboEdit(); });
        break;
    case Action::SelectAll:
        Press(VK_HOME), Press(VK_END, {VK_SHIFT});
        break;
    case Action::End:
        Press(VK_END);
        break;
    case Action::TypeDiameter:
        Type(Widen(step.text));
        break;
    case Action::Backspace:
        Press(VK_BACK);
        break;
    case Action::OpenList:
        Press(VK_F4);
        WaitFor([&] { return SendMessageW(program[form::kDiameterBoxName], CB_GETDROPPEDSTATE, 0, 0) != FALSE; });
        break;
    case Action::CloseList:
        Press(VK_RETURN);
        WaitFor([&] { return SendMessageW(program[form::kDiameterBoxName], CB_GETDROPPEDSTATE, 0, 0) == FALSE; });
        break;
    case Action::OpenListAltDown:
        Press(VK_DOWN, {VK_MENU});
        WaitFor([&] { return SendMessageW(program[form::kDiameterBoxName], CB_GETDROPPEDSTATE, 0, 0) != FALSE; });
        break;
    case Action::ListDown:
        Press(VK_DOWN);
        break;
    case Action::CloseListAltUp:
        Press(VK_UP, {VK_MENU});
        WaitFor([&] { return SendMessageW(program[form::kDiameterBoxName], CB_GETDROPPEDSTATE, 0, 0) == FALSE; });
        break;
    case Action::CloseListEscape:
        Press(VK_ESCAPE);
        WaitFor([&] { return SendMessageW(program[form::kDiameterBoxName], CB_GETDROPPEDSTATE, 0, 0) == FALSE; });
        break;
    }
}

// The diameter box after a step, as the scenario has it.
void ExpectDiameter(const Program& program, const scenarios::Diameter& then, const std::string& what) {
    const HWND combo = program[form::kDiameterBoxName];
    const HWND edit = program.ComboEdit();
    const HWND mass = program[form::kMassPerMetreName];
    const std::wstring text = Widen(then.text);
    const std::wstring massText = Widen(scenarios::Localized(then.massPerMetre));
    const bool settled = WaitFor([&] {
        return TextOf(edit) == text && TextOf(mass) == massText &&
               (then.row == scenarios::kAnyRow || SendMessageW(combo, CB_GETCURSEL, 0, 0) == then.row);
    });
    const Selection selection = SelectionOf(edit);
    const bool selected = then.selectionStart < 0 ||
                          selection == Selection{then.selectionStart, then.selectionStart + then.selectionLength};
    Check(settled && selected, what,
          "\"" + Shown(TextOf(edit)) + "\" row " + std::to_string(SendMessageW(combo, CB_GETCURSEL, 0, 0)) +
              " selection " + std::to_string(selection.start) + ".." + std::to_string(selection.end) + " mass \"" +
              Shown(TextOf(mass)) + "\"");
}

std::string Joined(const std::vector<std::string>& texts) {
    std::string joined;
    for (const std::string& text : texts) joined += (joined.empty() ? "\"" : ", \"") + Shown(Widen(text)) + "\"";
    return joined.empty() ? "none" : joined;
}

// Every scenario of the shared table, each on a fresh start of the program.
void Scenarios(const std::wstring& path, const std::function<bool(const scenarios::Scenario&)>& wanted) {
    for (const scenarios::Scenario& scenario : scenarios::All()) {
        if (!wanted(scenario)) continue;
        const std::string name(scenario.name);
        const auto started = std::chrono::steady_clock::now();
        Program program(path);
        program.LeaveToEnd();
        Check(program.Started(), name + ": the window is shown");
        if (!program.Started()) continue;
        program.Activate();
        const HWINEVENTHOOK hook = SetWinEventHook(EVENT_OBJECT_DESCRIPTIONCHANGE, EVENT_OBJECT_DESCRIPTIONCHANGE,
                                                   nullptr, DescriptionChanged, program.ProcessId(), 0,
                                                   WINEVENT_OUTOFCONTEXT);
        SeenBoxes seen;
        for (std::size_t i = 0; i < scenario.steps.size(); ++i) {
            Act(program, scenario.steps[i], seen);
            if (scenario.steps[i].then)
                ExpectDiameter(program, *scenario.steps[i].then, name + ": after step " + std::to_string(i + 1));
        }
        UnhookWinEvent(hook);
        for (int slot = 1; slot <= form::kResultSlots; ++slot) {
            const std::string_view label = form::ResultLabelName(slot);
            ExpectText(program[label], Widen(scenarios::Localized(scenario.results[std::size_t(slot - 1)])),
                       name + ": " + std::string(label));
        }
        for (int slot = 1; slot <= form::kResultSlots; ++slot) {
            const std::string_view label = form::ResultLabelName(slot);
            PaintedWholeOrCut(program, label, name + ": " + std::string(label) + " is painted whole or visibly cut");
        }
        ExpectText(program[form::kMassPerMetreName], Widen(scenarios::Localized(scenario.massPerMetre)),
                   name + ": the mass per metre");
        Check(seen.failures == scenario.failures, name + ": the failure boxes", Joined(seen.failures));
        const std::vector<std::string> messages =
            scenario.message.empty() ? std::vector<std::string>{} : std::vector<std::string>{scenario.message};
        Check(seen.messages == messages, name + ": the message dialog", Joined(seen.messages));
        const std::vector<std::string> copied =
            scenario.copied.empty() ? std::vector<std::string>{} : std::vector<std::string>{scenario.copied};
        Check(seen.copied == copied, name + ": what Ctrl+C copies from the dialog", Joined(seen.copied));
        const auto took = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - started);
        std::printf("note: %s took %lld ms\n", name.c_str(), static_cast<long long>(took.count()));
    }
}

void LongPaste(const Program& program) {
    // Longer than an edit control's default limit of 30000 characters.
    const std::wstring pasted(40000, L'7');
    PutOnClipboard(pasted);
    Click(program["Edit1"]);
    WaitFor([&] { return TextOf(program["Edit1"]).empty(); });
    Press('V', {VK_CONTROL});
    std::wstring text;
    WaitFor([&] { return (text = TextOf(program["Edit1"])).size() == pasted.size(); });
    Check(text == pasted, "a paste of 40000 characters is kept whole", std::to_string(text.size()) + " characters");
}

void Names(const Program& program) {
    // What a screen reader gets through Active Accessibility: inputs named by their captions,
    // buttons by their texts, results by their captions and values.
    struct Named {
        std::string_view control;
        std::string_view name;
    };
    std::vector<Named> expected;
    for (const form::InputCaptions& input : form::InputCaptionList()) {
        // Active Accessibility names an edit or a combo box after the static text just before it in
        // z-order; Wine answers that for edit boxes, and the program names the rest itself.
        const HWND before = GetWindow(program[input.input], GW_HWNDPREV);
        Check(before == program[input.caption], std::string(input.input) + " comes right after its caption " +
                                                    std::string(input.caption));
        expected.push_back({input.input, form::InputName(input.input)});
    }
    for (const std::string_view button : {"Button1", "Button2"}) expected.push_back({button, form::FindControl(button)->text});
    std::vector<std::string> values;  // kept alive for the views below
    for (int slot = 1; slot <= form::kResultSlots; ++slot)
        values.push_back(form::ResultSpoken(slot, Narrow(TextOf(program[form::ResultLabelName(slot)]))));
    for (int slot = 1; slot <= form::kResultSlots; ++slot)
        expected.push_back({form::ResultLabelName(slot), values[std::size_t(slot - 1)]});
    for (const Named& named : expected) {
        IAccessible* accessible = nullptr;
        BSTR name = nullptr;
        VARIANT self{};
        self.vt = VT_I4;
        self.lVal = CHILDID_SELF;
        // __uuidof, not IID_IAccessible: mingw-w64's import library resolves that symbol to the
        // import thunk, not to the interface id.
        const HRESULT found = AccessibleObjectFromWindow(program[named.control], DWORD(OBJID_CLIENT),
                                                         __uuidof(IAccessible), reinterpret_cast<void**>(&accessible));
        std::wstring actual = L"<no object: " + std::to_wstring(found) + L">";
        if (SUCCEEDED(found) && accessible) {
            actual = SUCCEEDED(accessible->get_accName(self, &name)) && name ? std::wstring(name) : L"<no name>";
            if (name) SysFreeString(name);
            accessible->Release();
        }
        Check(actual == Widen(named.name), std::string(named.control) + " is named \"" + std::string(named.name) + "\"",
              Shown(actual));
    }
}

// The client area as the screen shows it.
bool SavePicture(HWND window, const std::wstring& path) {
    RECT client{};
    GetClientRect(window, &client);
    MapWindowPoints(window, nullptr, reinterpret_cast<POINT*>(&client), 2);
    return SaveBmp(GrabScreen(client), path);
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
    if (argc >= 3 && argc <= 4 && std::wstring_view(argv[2]) == L"--failure-boxes")
        return FailureBoxes(argv[1], argc == 4 ? argv[3] : L"");
    if (argc >= 3 && argc <= 4 && std::wstring_view(argv[2]) == L"--right-to-left")
        return RightToLeft(argv[1], argc == 4 ? argv[3] : L"");
    if ((argc == 3 || argc == 4) &&
        (std::wstring_view(argv[2]) == L"--scenarios" || std::wstring_view(argv[2]) == L"--comma")) {
        // The table's numbers are written with a full stop and shown with the separator the regional
        // settings give, which the comma run checks is a comma: a program that never read the
        // setting would pass under a full stop as well.
        calc::SetDecimalSeparator(form::DecimalSeparatorFrom(std::u16string(DecimalSeparator().begin(), DecimalSeparator().end())));
        if (std::wstring_view(argv[2]) == L"--comma")
            Check(DecimalSeparator() == L",", "the regional settings' decimal separator is a comma", Narrow(DecimalSeparator()));
        // Every scenario runs in the full-stop locale; under the comma one, the worked example is
        // enough to show that every number the window writes takes the separator.
        const bool comma = std::wstring_view(argv[2]) == L"--comma";
        // A name picks the scenarios whose names hold it, to look into one.
        const std::string only = argc == 4 ? Narrow(argv[3]) : std::string();
        Scenarios(argv[1], [comma, &only](const scenarios::Scenario& scenario) {
            if (!only.empty() && scenario.name.find(only) == std::string_view::npos) return false;
            return !comma || scenario.name == scenarios::All().front().name;
        });
        std::printf("%d checks, %d failed\n", g_checks, g_failures);
        return g_failures == 0 ? 0 : 1;
    }
    if (argc == 3 && (std::wstring_view(argv[2]) == L"--long-paste" || std::wstring_view(argv[2]) == L"--long-digits")) {
        if (std::wstring_view(argv[2]) == L"--long-paste")
            LongPastes(argv[1]);
        else
            LongDigitPaste(argv[1]);
        std::printf("%d checks, %d failed\n", g_checks, g_failures);
        return g_failures == 0 ? 0 : 1;
    }
    if (argc == 3 && std::wstring_view(argv[2]) == L"--density") {
        // Real pixels: a program unaware of the density would be shown scaled coordinates.
        SetProcessDPIAware();
        // Texts only at the designed density: elsewhere the layout follows the height of "0", and a
        // stand-in font's widths do not follow its height exactly (under Wine at 192 dpi "0" in
        // DejaVu Sans Condensed is 25 pixels high, not 26, while its texts draw twice as wide, so
        // «Длина кладк.» runs 2 pixels past its box).
        DensityAndFonts(argv[1], ScreenDpi() == form::Window().designDpi);
        std::printf("%d checks, %d failed\n", g_checks, g_failures);
        return g_failures == 0 ? 0 : 1;
    }
    if (argc != 2 && argc != 4) {
        std::fputs("usage: window_driver PATH\\rebarcalc.exe [--scenarios [NAME] | --comma | --density | --picture OUT.bmp | --screen OUT.bmp | --startup N]\n",
                   stderr);
        return 2;
    }
    if (argc == 4 && std::wstring_view(argv[2]) == L"--picture") {
        Program program(argv[1]);
        if (!program.Started()) return 1;
        // Painted a moment after it is shown.
        std::this_thread::sleep_for(std::chrono::seconds(1));
        return SavePicture(program.Form(), argv[3]) ? 0 : 1;
    }
    if (argc == 4 && std::wstring_view(argv[2]) == L"--screen") {
        SetProcessDPIAware();
        Program program(argv[1]);
        if (!program.Started()) return 1;
        std::this_thread::sleep_for(std::chrono::seconds(1));
        return SaveBmp(GrabScreen({0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)}), argv[3]) ? 0 : 1;
    }
    if (argc == 4 && std::wstring_view(argv[2]) == L"--startup") {
        std::vector<long long> times;
        for (int run = 0; run < std::stoi(argv[3]); ++run) {
            Program program(argv[1]);
            if (!program.Started()) return 1;
            times.push_back(program.Startup().count());
            std::printf("start %d: %lld ms\n", run + 1, times.back());
        }
        std::sort(times.begin(), times.end());
        std::printf("median: %lld ms\n", times[times.size() / 2]);
        return 0;
    }
    CoInitialize(nullptr);
    {
        Program program(argv[1]);
        // The expected numbers are written with a full stop, the separator of the locale this runs in.
        Check(DecimalSeparator() == L".", "the regional settings' decimal separator is a full stop");
        Check(program.Started(), "the window is shown", std::to_string(program.Startup().count()) + " ms from start");
        if (program.Started()) {
            program.Activate();
            WindowAsDesigned(program);
            FocusOrder(program);
            LateActivation(program);
            EnterOnButtons(program);
            Announcement(program);
            ClickWhileInBackground(program);
            AboutDialogKeys(program);
            LongPaste(program);
            Names(program);
            AnnouncementsThroughActiveAccessibility(program);
            PostMessageW(program.Form(), WM_CLOSE, 0, 0);
            DWORD code = 1;
            const bool ended = WaitForSingleObject(program.Process(), 10000) == WAIT_OBJECT_0 &&
                               GetExitCodeProcess(program.Process(), &code);
            Check(ended && code == 0, "closing the window ends the program with exit code 0");
        }
    }

    DensityAndFonts(argv[1], true);

    CoUninitialize();
    std::printf("%d checks, %d failed\n", g_checks, g_failures);
    return g_failures == 0 ? 0 : 1;
}
