/*
 * Runs a separate Windows program as a user would, with synthesized key and mouse input, and
 * judges it by its windows' text and its pixels on the screen. A Program object starts the
 * process, finds its form and looks controls up by name; the input helpers then act on whatever
 * has the focus or lies under the pointer, so the form must be brought to the foreground first.
 * The program answers in its own time, so helpers poll through WaitFor instead of assuming that an
 * action has already taken effect. Verdicts go through Check, which prints them and keeps the
 * shared counters. Screen pictures are copied into top-down 32-bit pixel arrays that can be
 * compared, searched or saved.
 */
#include "Driver.h"

#include <commctrl.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <thread>

#include "ControlId.h"
#include "form/Density.h"
#include "form/Window.h"

#include "WideText.h"
#include "WindowFont.h"

namespace driver {

// Check raises both counters: a failed check counts in each, so g_checks - g_failures is the
// number that passed.
int g_failures = 0;
int g_checks = 0;

std::string Shown(std::wstring_view text) {
    std::string shown;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const wchar_t c = text[i];
        // The bounds test comes before text[i + 1] is read, so a high surrogate at the very end
        // counts as lone and is escaped.
        const bool pair = c >= 0xD800 && c <= 0xDBFF && i + 1 < text.size() && text[i + 1] >= 0xDC00 && text[i + 1] <= 0xDFFF;
        if (c == L'\r') {
            shown += "\\r";
        } else if (c == L'\n') {
            shown += "\\n";
        } else if (c < 0x20 || c == 0x7F || (c >= 0xD800 && c <= 0xDFFF && !pair)) {
            char code[16];
            std::snprintf(code, sizeof code, "\\u%04X", unsigned(c));
            shown += code;
        } else {
            // A surrogate pair is converted in one piece, since neither half is a character by
            // itself; the extra ++i then skips the low half.
            shown += Narrow(text.substr(i, pair ? 2 : 1));
            if (pair) ++i;
        }
    }
    return shown;
}

void Check(bool passed, const std::string& what, const std::string& detail) {
    ++g_checks;
    if (!passed) ++g_failures;
    std::printf("%s %s%s%s\n", passed ? "ok  " : "FAIL", what.c_str(), detail.empty() ? "" : ": ", detail.c_str());
    // Output to a pipe or file is buffered; flushing each line keeps the results so far if the
    // driver is stopped midway.
    std::fflush(stdout);
}

void Note(const std::string& text) {
    std::printf("note: %s\n", text.c_str());
    std::fflush(stdout);
}

// Tests the condition at least once, whatever the patience, then about every 10 ms. The deadline
// is looked at only between tests, so a slow condition can overrun it. A timeout is reported by
// the return value alone; the caller decides whether it matters.
bool WaitFor(const std::function<bool()>& done, std::chrono::milliseconds patience) {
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
    // WM_GETTEXT counts the terminator in the buffer size but not in its result, hence one
    // character more here and the cut to `copied` below. If this second message times out,
    // `copied` stays 0 and the text comes back empty.
    std::wstring text(length + 1, L'\0');
    DWORD_PTR copied = 0;
    SendMessageTimeoutW(window, WM_GETTEXT, text.size(), reinterpret_cast<LPARAM>(text.data()), SMTO_NORMAL, 20000,
                        &copied);
    text.resize(copied);
    return text;
}

// Appends whole pieces until the length is reached, then cuts: "abc" to length 5 grows to "abcabc"
// and ends as "abcab". The piece must not be empty unless the length is 0, or the loop would never
// end.
std::wstring Repeated(std::wstring_view piece, std::size_t length) {
    std::wstring text;
    while (text.size() < length) text += piece;
    text.resize(length);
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
    // The scan code goes along with the virtual key, as a real keyboard supplies both and a
    // program may read either from the key message.
    input.ki.wScan = WORD(MapVirtualKeyW(key, MAPVK_VK_TO_VSC));
    input.ki.dwFlags = up ? KEYEVENTF_KEYUP : 0;
    // The keys of the navigation block, not of the numeric keypad.
    switch (key) {
    case VK_LEFT: case VK_RIGHT: case VK_UP: case VK_DOWN: case VK_HOME: case VK_END: case VK_INSERT: case VK_DELETE:
        input.ki.dwFlags |= KEYEVENTF_EXTENDEDKEY;
        break;
    default:
        break;
    }
    SendInput(1, &input, sizeof input);
}

namespace {

// The button events carry no position of their own, so the pointer has to arrive before the button
// goes down.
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
    // mouseData is unsigned: -120 is stored as 0xFFFFFF88, which the receiver reads back as a
    // signed distance.
    input.mi.mouseData = DWORD(-WHEEL_DELTA);
    SendInput(1, &input, sizeof input);
}

}  // namespace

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
    // Absolute mouse input spans 0 to 65535 across the primary screen. Half the width is added to
    // round the division: on a screen 1920 wide, x = 1919 gives (1919 * 65535 + 960) / 1919 =
    // 65535, and x = 0 gives 0.
    move.mi.dx = LONG((screen.x * 65535 + GetSystemMetrics(SM_CXSCREEN) / 2) / (GetSystemMetrics(SM_CXSCREEN) - 1));
    move.mi.dy = LONG((screen.y * 65535 + GetSystemMetrics(SM_CYSCREEN) / 2) / (GetSystemMetrics(SM_CYSCREEN) - 1));
    move.mi.dwFlags = MOUSEEVENTF_MOVE | MOUSEEVENTF_ABSOLUTE;
    SendInput(1, &move, sizeof move);
    WaitFor([&] {
        POINT at{};
        GetCursorPos(&at);
        return at.x == screen.x && at.y == screen.y;
    }, std::chrono::seconds(1));
    // Settles the pointer on the exact pixel if the scaled coordinates rounded to a neighbour; for
    // that reason the result of the wait above is not needed.
    SetCursorPos(screen.x, screen.y);
}

// The modifiers go down before the key and come up after it, so the program sees them held for
// both the press and the release.
void Press(WORD key, std::initializer_list<WORD> held) {
    for (const WORD modifier : held) SendKey(modifier, false);
    SendKey(key, false);
    SendKey(key, true);
    for (const WORD modifier : held) SendKey(modifier, true);
}

// With KEYEVENTF_UNICODE the scan code field carries a UTF-16 unit and the virtual key stays 0.
// Both events go in one SendInput call, so no other input can fall between press and release.
void TypeCharacter(wchar_t character) {
    INPUT keys[2]{};
    for (INPUT& key : keys) {
        key.type = INPUT_KEYBOARD;
        key.ki.wScan = character;
        key.ki.dwFlags = KEYEVENTF_UNICODE;
    }
    keys[1].ki.dwFlags |= KEYEVENTF_KEYUP;
    SendInput(2, keys, sizeof(INPUT));
}

void Type(std::wstring_view text) {
    for (const wchar_t c : text) {
        const SHORT scan = VkKeyScanW(c);
        // A character no key of the layout carries comes as an input method gives it.
        if (scan == -1) {
            TypeCharacter(c);
            continue;
        }
        // VkKeyScanW packs the virtual key into the low byte and the shift state into the high
        // one: on a US layout 'A' gives 0x0141, that is key 0x41 with bit 0, Shift, set.
        const bool shift = (scan >> 8) & 1;
        if (shift)
            Press(WORD(scan & 0xFF), {VK_SHIFT});
        else
            Press(WORD(scan & 0xFF));
    }
}

// Aims at the centre of the window's screen rectangle; the click reaches whatever window lies on
// top at that point.
void Click(HWND window) {
    RECT box{};
    GetWindowRect(window, &box);
    ClickAt({(box.left + box.right) / 2, (box.top + box.bottom) / 2});
}

// ---- The program under test -----------------------------------------------------------------

Program::Program(const std::wstring& path) {
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    // CreateProcessW may write into the command line, so it needs a modifiable string. The quotes
    // keep a path with spaces together as one argument.
    std::wstring commandLine = L"\"" + path + L"\"";
    const auto started = std::chrono::steady_clock::now();
    if (!CreateProcessW(path.c_str(), commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup,
                        &m_process))
        return;
    // The window may be found before its controls exist; it is ready once it is shown.
    WaitFor([&] {
        // Popup finds visible windows only, so a form that exists but is still hidden keeps the
        // wait going.
        m_form = Popup(L"TForm1");
        return m_form && GetDlgItem(m_form, ControlId(form::kMassPerMetreName));
    });
    // Includes process creation and is exact to about one 10 ms poll; if the window never became
    // ready, it holds the whole time waited.
    m_startup = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - started);
}

Program::~Program() {
    // Posted, not sent, so that the destructor does not hang on a program too busy to answer.
    if (m_form && IsWindow(m_form)) PostMessageW(m_form, WM_CLOSE, 0, 0);
    if (m_process.hProcess) {
        // Asked only to close, a program is left to end on its own: Wine takes about two seconds
        // to take a closed window off the screen and end its process, and the next start need
        // not wait for that (each program finds only its own windows). One that never ends
        // keeps the Wine session from ending, and the test's time limit reports it.
        if (WaitForSingleObject(m_process.hProcess, m_waitForExit ? 10000 : 0) == WAIT_TIMEOUT && m_waitForExit)
            TerminateProcess(m_process.hProcess, 2);
        // Closing the handles does not end the process; it only gives up the driver's hold on it.
        CloseHandle(m_process.hThread);
        CloseHandle(m_process.hProcess);
    }
}

HWND Program::operator[](std::string_view name) const { return GetDlgItem(m_form, ControlId(name)); }

// GetFocus sees only the calling thread's own input queue, so the focus is asked of the program's
// main thread. Null when none of that thread's windows has it.
HWND Program::Focus() const {
    GUITHREADINFO info{};
    info.cbSize = sizeof info;
    GetGUIThreadInfo(m_process.dwThreadId, &info);
    return info.hwndFocus;
}

std::string Program::NameOf(HWND window) const {
    // Null is dealt with first: looking up a control that does not exist also yields null and
    // would otherwise match below.
    if (!window) return "nothing";
    for (const form::Control& control : form::Controls())
        if ((*this)[control.name] == window) return std::string(control.name);
    if (window == ComboEdit()) return std::string(form::kDiameterBoxName) + "'s edit line";
    if (window == m_form) return "the window itself";
    return "a window of class " + Narrow(ClassOf(window));
}

// The edit line is a child window of the combo box, not of the form, so lookup by control name
// cannot reach it.
HWND Program::ComboEdit() const { return FindWindowExW((*this)[form::kDiameterBoxName], nullptr, L"Edit", nullptr); }

// Looks through the top-level windows for a visible one of this class that belongs to the
// program's process; null if there is none. The callback captures nothing, so the search state
// travels through the LPARAM.
HWND Program::Popup(const wchar_t* windowClass) const {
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
                // FALSE ends the enumeration at the first match.
                return FALSE;
            }
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&search));
    return search.found;
}

// Two waits, since a box can be in front before any control in it has the focus. The focus may
// rest on the box itself or on any window inside it.
void Program::WaitForFocusIn(HWND box) const {
    if (!WaitFor([&] { return GetForegroundWindow() == box; }, std::chrono::seconds(3))) {
        std::printf("note: %s was not made the foreground window; the driver does it\n", Narrow(TextOf(box)).c_str());
        SetForegroundWindow(box);
    }
    WaitFor([&] {
        const HWND focus = Focus();
        return focus && (focus == box || IsChild(box, focus));
    });
}

void Program::Activate() const {
    SetForegroundWindow(m_form);
    if (WaitFor([&] { return GetForegroundWindow() == m_form; }, std::chrono::milliseconds(500))) return;
    // Wine can refuse the request (seen after another program of the run showed a message
    // box); a click on the caption brings the window forward as a user's would.
    RECT frame{};
    GetWindowRect(m_form, &frame);
    // Half a caption's height below the frame's top, plus 2: with a caption of 23 pixels the click
    // lands 13 pixels down, midway between the left and right edges.
    ClickAt({(frame.left + frame.right) / 2, frame.top + GetSystemMetrics(SM_CYCAPTION) / 2 + 2});
    if (!WaitFor([&] { return GetForegroundWindow() == m_form; }, std::chrono::seconds(3)))
        std::printf("note: the window did not come to the front; %s is there\n", NameOf(GetForegroundWindow()).c_str());
}

// Polls until the text matches and keeps the last text read, so the verdict and the message speak
// of the same reading. A mismatch costs the whole default patience.
void ExpectText(HWND window, std::wstring_view expected, const std::string& what) {
    std::wstring actual;
    WaitFor([&] { return (actual = TextOf(window)) == expected; });
    Check(actual == expected, what, actual == expected ? "" : "\"" + Shown(actual) + "\", expected \"" + Shown(expected) + "\"");
}

Selection SelectionOf(HWND edit) {
    // The result packs both positions into 16-bit halves, start low and end high, so it serves for
    // positions up to 65535.
    const auto packed = DWORD(SendMessageW(edit, EM_GETSEL, 0, 0));
    return {LOWORD(packed), HIWORD(packed)};
}

// Recognises a message box's parts by the class and style of its direct children. Buttons are
// listed in the order the window chain gives them; of several non-empty texts the last one stays
// as the message.
BoxContents ReadBox(HWND box) {
    BoxContents contents;
    contents.caption = TextOf(box);
    for (HWND child = GetWindow(box, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
        const std::wstring kind = ClassOf(child);
        const auto style = GetWindowLongPtrW(child, GWL_STYLE);
        if (kind == L"Button") contents.buttons.push_back(TextOf(child));
        // The type is a number in the low style bits, not a flag, so it has to be masked out
        // before comparing.
        if (kind == L"Static" && (style & SS_TYPEMASK) == SS_ICON) contents.icon = true;
        if (kind == L"Static" && (style & SS_TYPEMASK) != SS_ICON && !TextOf(child).empty())
            contents.message = TextOf(child);
    }
    return contents;
}

// No value means that the clipboard could not be opened or held no Unicode text, which differs
// from an empty string. Only one window can have the clipboard open at a time, hence the retries.
std::optional<std::wstring> ClipboardText() {
    std::optional<std::wstring> text;
    if (!WaitFor([] { return OpenClipboard(nullptr) != FALSE; }, std::chrono::seconds(2))) return text;
    if (HANDLE data = GetClipboardData(CF_UNICODETEXT)) {
        if (const auto* chars = static_cast<const wchar_t*>(GlobalLock(data))) {
            // Copied while locked: the memory belongs to the clipboard and must be neither kept
            // nor freed here.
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
    // The clipboard requires movable memory, and CF_UNICODETEXT requires the terminator, hence the
    // extra character.
    HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE, (text.size() + 1) * sizeof(wchar_t));
    auto* target = static_cast<wchar_t*>(GlobalLock(memory));
    std::copy_n(text.c_str(), text.size() + 1, target);
    GlobalUnlock(memory);
    // Once SetClipboardData succeeds the system owns the memory, so it is not freed here.
    SetClipboardData(CF_UNICODETEXT, memory);
    CloseClipboard();
}

// Relies on the box clearing its content when clicked, and waits for both the focus and the empty
// text, so that what is typed next stands alone.
void ClickToEmpty(const Program& program, std::string_view box) {
    const auto emptied = [&] { return program.Focus() == program[box] && TextOf(program[box]).empty(); };
    Click(program[box]);
    if (WaitFor(emptied, std::chrono::seconds(2))) return;
    const std::wstring held = TextOf(program[box]);
    std::printf("note: a click did not empty %s (it holds \"%s\"%s); clicking again\n", std::string(box).c_str(),
                Shown(held.substr(0, 40)).c_str(), held.size() > 40 ? "…" : "");
    // Longer than the double-click time, so that the second click is not taken together with the
    // first as a double click.
    std::this_thread::sleep_for(std::chrono::milliseconds(GetDoubleClickTime() + 100));
    Click(program[box]);
    WaitFor(emptied);
}

// Success is silent and adds nothing to the check count; only text that fails to arrive is
// recorded, as a failed check.
void ClickAndType(const Program& program, std::string_view box, std::wstring_view text) {
    ClickToEmpty(program, box);
    Type(text);
    if (!WaitFor([&] { return TextOf(program[box]) == text; }))
        Check(false, "typing \"" + Narrow(text) + "\" into " + std::string(box),
              "it holds \"" + Shown(TextOf(program[box])) + "\"; the focus is on " + program.NameOf(program.Focus()));
}

// Opens the diameter list, turns the wheel until the row is in view, clicks it and reads the
// selection back. The text must be one of form::DiameterRows(), because its index there serves as
// the row number in the list.
void PickRow(const Program& program, std::string_view text) {
    const HWND combo = program[form::kDiameterBoxName];
    RECT box{};
    GetWindowRect(combo, &box);
    // The arrow is on the side the edit line leaves free: the right, or the left when reading right
    // to left.
    RECT line{};
    GetWindowRect(program.ComboEdit(), &line);
    // Compares the free space on the two sides: with the box at 0 to 100 and the edit line at 3 to
    // 80, 3 > 20 is false, so the click goes 8 pixels inside the right edge.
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
    // Whole rows in view: a list 162 pixels high with rows of 16 shows (162 - 2) / 16 = 10. The
    // inner max keeps a failed height query from dividing by zero or a negative number, the outer
    // one keeps at least one row.
    const int shown = std::max(1, int(listBox.bottom - listBox.top - 2) / std::max(1, height));
    const auto top = [&] { return int(SendMessageW(list, LB_GETTOPINDEX, 0, 0)); };
    // The pointer has to be over the list, as wheel input may go to the window under it.
    MoveTo({(listBox.left + listBox.right) / 2, (listBox.top + listBox.bottom) / 2});
    // With 10 rows in view, row 14 needs the top row to reach 5. The limit on turns ends the loop
    // for a list that does not scroll, and the check after it then reports the failure.
    for (int turn = 0; turn < 2 * int(rows.size()) && row >= top() + shown; ++turn) {
        const int before = top();
        WheelDown();
        // Each notch is awaited before the next, or notches still on their way would carry the
        // list further than needed.
        WaitFor([&] { return top() != before; }, std::chrono::seconds(1));
    }
    Check(row < top() + shown, "the wheel brings row " + std::string(text) + " into the list");
    // Clicked in the middle of the row as the list itself lays it out.
    RECT item{};
    SendMessageW(list, LB_GETITEMRECT, WPARAM(row), reinterpret_cast<LPARAM>(&item));
    // Treats the rectangle as its two corner points and turns them from list coordinates into the
    // screen coordinates ClickAt takes.
    MapWindowPoints(list, nullptr, reinterpret_cast<POINT*>(&item), 2);
    ClickAt({(item.left + item.right) / 2, (item.top + item.bottom) / 2});
    WaitFor([&] { return !IsWindowVisible(list); });
    // Away from where the list opens, so that a list opened later does not follow the pointer.
    MoveTo({2, 2});
    Check(SendMessageW(combo, CB_GETCURSEL, 0, 0) == row, "the click picks row " + std::string(text));
}

// Needs the form in front, as it works through real clicks and keys. The result is compared as
// text, so "15" must match exactly, without decimals or a unit.
void WorkedExample(const Program& program) {
    ClickAndType(program, "Edit1", L"6000");
    ClickAndType(program, "Edit2", L"3000");
    ClickAndType(program, "Edit3", L"200");
    PickRow(program, "12");
    Click(program["Button1"]);
    ExpectText(program["Label1"], L"15", "the worked example gives its ratio");
}

// The caller owns the font and frees it with DeleteObject.
HFONT WindowFont() {
    const HDC screen = GetDC(nullptr);
    LOGFONTW face{};
    // A negative height asks for the size of the characters themselves; a positive one would
    // include the internal leading and give smaller letters.
    face.lfHeight = -form::ScaledFontPixels(GetDeviceCaps(screen, LOGPIXELSY));
    ReleaseDC(nullptr, screen);
    face.lfCharSet = DEFAULT_CHARSET;
    // copy writes no terminator; the zeroed structure supplies it, as at most LF_FACESIZE - 1
    // characters are filled.
    WindowFontFamily().copy(face.lfFaceName, LF_FACESIZE - 1);
    return CreateFontIndirectW(&face);
}

HWND g_announcedBy = nullptr;

// A WinEvent callback that remembers the last window whose client area itself was reported. Events
// about an element inside the window carry another child id and are passed over.
void CALLBACK DescriptionChanged(HWINEVENTHOOK, DWORD, HWND window, LONG object, LONG child, DWORD, DWORD) {
    if (object == OBJID_CLIENT && child == CHILDID_SELF) g_announcedBy = window;
}

// ---- What the screen shows --------------------------------------------------------------------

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
    // GDI may batch drawing calls; the bitmap's memory can be read directly only after the flush.
    GdiFlush();
    const auto* values = static_cast<const std::uint32_t*>(bits);
    // Rows of 32-bit pixels need no padding, so the picture is one run of width * height values,
    // each 0x00RRGGBB in its colour bits. Copied out now, because the memory goes with the bitmap.
    pixels.values.assign(values, values + std::size_t(width) * std::size_t(height));
    // A bitmap still selected into a device context cannot be deleted, so the old one goes back
    // first.
    SelectObject(memory, old);
    DeleteObject(bitmap);
    DeleteDC(memory);
    return pixels;
}

// Takes the area in screen coordinates and copies what is visible there, including other windows
// lying over it.
Pixels GrabScreen(const RECT& area) {
    const HDC screen = GetDC(nullptr);
    Pixels pixels = Grab(screen, area.left, area.top, area.right - area.left, area.bottom - area.top);
    ReleaseDC(nullptr, screen);
    return pixels;
}

namespace {

// True if the window or any window nested in it still has an area waiting to be painted. FALSE
// keeps the query from erasing the background, so asking does not change the picture.
bool LeftToPaint(HWND window) {
    if (GetUpdateRect(window, nullptr, FALSE)) return true;
    bool left = false;
    EnumChildWindows(
        window,
        [](HWND child, LPARAM found) -> BOOL {
            if (!GetUpdateRect(child, nullptr, FALSE)) return TRUE;
            *reinterpret_cast<bool*>(found) = true;
            return FALSE;
        },
        reinterpret_cast<LPARAM>(&left));
    return left;
}

}  // namespace

// Takes the screen as settled when nothing waits to be painted and two successive pictures are
// equal. If that does not happen within the patience, the latest picture is returned all the same.
Pixels PaintedScreen(HWND window, const RECT& area, std::chrono::milliseconds patience) {
    Pixels last = GrabScreen(area);
    WaitFor([&] {
        if (LeftToPaint(window)) return false;
        // Answered only once the window's thread has come back from painting to its messages.
        SendMessageTimeoutW(window, WM_NULL, 0, 0, SMTO_NORMAL, 20000, nullptr);
        Pixels now = GrabScreen(area);
        // Two equal pictures are not enough: an area not yet painted is just as steady, so some
        // ink must show too.
        const bool settled = now.values == last.values && !now.InkedColumns().empty();
        last = std::move(now);
        return settled;
    }, patience);
    return last;
}

bool SaveBmp(const Pixels& pixels, const std::wstring& path) {
    // BMP rows are padded to a multiple of 4 bytes: a width of 5 takes 15 bytes, and (15 + 3) & ~3
    // = 16.
    const DWORD stride = DWORD((pixels.width * 3 + 3) & ~3);
    std::vector<char> rows(std::size_t(stride) * std::size_t(pixels.height));
    for (int y = 0; y < pixels.height; ++y)
        for (int x = 0; x < pixels.width; ++x) {
            const std::uint32_t v = pixels.values[std::size_t(y) * std::size_t(pixels.width) + std::size_t(x)];
            // A positive biHeight means the bottom row is stored first, while Pixels starts at the
            // top, so the rows are written in reverse; the bytes of each pixel go blue, green,
            // red.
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
    // The bytes "BM", low byte first, which open every BMP file.
    file.bfType = 0x4D42;
    file.bfOffBits = sizeof file + sizeof header;
    file.bfSize = file.bfOffBits + DWORD(rows.size());
    std::ofstream out(std::filesystem::path(path), std::ios::binary);
    out.write(reinterpret_cast<const char*>(&file), sizeof file);
    out.write(reinterpret_cast<const char*>(&header), sizeof header);
    out.write(rows.data(), std::streamsize(rows.size()));
    // False if the file could not be opened or a write had failed by this point.
    return bool(out);
}

RECT WindowBox(HWND window) {
    RECT box{};
    GetWindowRect(window, &box);
    return box;
}

// Shared edges count as inside, so a rectangle lies inside itself.
bool Inside(const RECT& inner, const RECT& outer) {
    return inner.left >= outer.left && inner.top >= outer.top && inner.right <= outer.right && inner.bottom <= outer.bottom;
}

std::string Describe(const RECT& box) {
    return std::to_string(box.right - box.left) + "x" + std::to_string(box.bottom - box.top) + " at " +
           std::to_string(box.left) + "," + std::to_string(box.top);
}

// The vertical pixels per inch as reported to the driver's own process; 96 stands for 100 %
// scaling.
int ScreenDpi() {
    const HDC screen = GetDC(nullptr);
    const int dpi = GetDeviceCaps(screen, LOGPIXELSY);
    ReleaseDC(nullptr, screen);
    return dpi;
}

}  // namespace driver
