// Drives the real rebarcalc.exe as a user does, with key presses and mouse clicks through
// SendInput, and reads every control back from outside the program with window messages, as a
// second program (or a screen reader) sees them. One run goes through the whole table of cases,
// because each start of Wine costs seconds.
//
//   window_driver.exe PATH\rebarcalc.exe                      run every case
//   window_driver.exe PATH\rebarcalc.exe --picture OUT.bmp    save the window's client area
//   window_driver.exe PATH\rebarcalc.exe --startup N          start it N times, time each to shown
//   window_driver.exe PATH\rebarcalc.exe --comma              numbers under a comma locale
//
// Prints one line per check and exits with 1 when any failed.
#include <windows.h>

#include <commctrl.h>
#include <oleacc.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <cstdio>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "form/Density.h"
#include "form/Texts.h"
#include "form/Window.h"

#include "WideText.h"

namespace {

// The program numbers each control's window after its place in the description.
constexpr int kFirstId = 1000;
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

void ClickAt(POINT screen) {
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
    MouseButton(MOUSEEVENTF_LEFTDOWN);
    MouseButton(MOUSEEVENTF_LEFTUP);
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
            return m_form && GetDlgItem(m_form, IdOf(form::kMassPerMetreName));
        });
        m_startup = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - started);
    }

    ~Program() {
        if (m_form && IsWindow(m_form)) PostMessageW(m_form, WM_CLOSE, 0, 0);
        if (m_process.hProcess) {
            if (WaitForSingleObject(m_process.hProcess, 10000) != WAIT_OBJECT_0) TerminateProcess(m_process.hProcess, 2);
            CloseHandle(m_process.hThread);
            CloseHandle(m_process.hProcess);
        }
    }

    bool Started() const { return m_form != nullptr; }
    HWND Form() const { return m_form; }
    std::chrono::milliseconds Startup() const { return m_startup; }
    DWORD ProcessId() const { return m_process.dwProcessId; }
    HANDLE Process() const { return m_process.hProcess; }

    static int IdOf(std::string_view name) {
        return kFirstId + int(form::FindControl(name) - form::Controls().data()) + 1;
    }
    HWND operator[](std::string_view name) const { return GetDlgItem(m_form, IdOf(name)); }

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
        WaitFor([&] { return GetForegroundWindow() == m_form; }, std::chrono::seconds(3));
    }

private:
    PROCESS_INFORMATION m_process{};
    HWND m_form = nullptr;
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

// Clicks into a box (which empties it) and types `text`. A box that did not take the text is
// reported with where the focus was, since every later step depends on it.
void ClickAndType(const Program& program, std::string_view box, std::wstring_view text) {
    Click(program[box]);
    WaitFor([&] { return program.Focus() == program[box] && TextOf(program[box]).empty(); });
    Type(text);
    if (!WaitFor([&] { return TextOf(program[box]) == text; }))
        Check(false, "typing \"" + Narrow(text) + "\" into " + std::string(box),
              "it holds \"" + Shown(TextOf(program[box])) + "\"; the focus is on " + program.NameOf(program.Focus()));
}

// After «Посчитать»: a failure box, if one came up instead of the results, is named with its text.
void ExpectResult(const Program& program, std::string_view label, std::wstring_view expected, const std::string& what) {
    HWND box = nullptr;
    WaitFor([&] { return TextOf(program[label]) == expected || (box = program.Popup()) != nullptr; });
    ExpectText(program[label], expected, box ? what + " (a box came up instead: " + Shown(TextOf(box)) + ")" : what);
}

// ---- The cases ------------------------------------------------------------------------------

void WindowAsDesigned(const Program& program) {
    const form::WindowSettings& settings = form::Window();
    Check(TextOf(program.Form()) == Widen(form::kTitle), "title is the application title");
    const auto style = GetWindowLongPtrW(program.Form(), GWL_STYLE);
    Check((style & WS_CAPTION) == WS_CAPTION && (style & WS_SYSMENU) && !(style & WS_MINIMIZEBOX) &&
              !(style & WS_MAXIMIZEBOX) && !(style & WS_THICKFRAME),
          "dialog frame: caption and close box, no minimise, maximise or sizing");

    // The text height the layout is scaled by, measured the way the program measures it.
    const HDC screen = GetDC(nullptr);
    LOGFONTW face{};
    face.lfHeight = -form::ScaledFontPixels(GetDeviceCaps(screen, LOGPIXELSY));
    face.lfCharSet = DEFAULT_CHARSET;
    Widen(settings.font.name).copy(face.lfFaceName, LF_FACESIZE - 1);
    const HFONT font = CreateFontIndirectW(&face);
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

void WorkedExample(const Program& program) {
    ClickAndType(program, "Edit1", L"6000");
    ClickAndType(program, "Edit2", L"3000");
    ClickAndType(program, "Edit3", L"200");
    // Pick 12 with the mouse in the open list.
    const HWND combo = program[form::kDiameterBoxName];
    RECT box{};
    GetWindowRect(combo, &box);
    ClickAt({box.right - 8, (box.top + box.bottom) / 2});
    HWND list = nullptr;
    WaitFor([&] { return (list = program.Popup(L"ComboLBox")) != nullptr; });
    Check(list != nullptr, "the diameter list opens");
    // The list takes the mouse once it is shown; a click meanwhile would close it unpicked.
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    if (list) {
        const int row = 3;  // "12"
        const auto top = int(SendMessageW(list, LB_GETTOPINDEX, 0, 0));
        const auto height = int(SendMessageW(list, LB_GETITEMHEIGHT, 0, 0));
        RECT listBox{};
        GetWindowRect(list, &listBox);
        ClickAt({(listBox.left + listBox.right) / 2, listBox.top + 1 + (row - top) * height + height / 2});
    }
    ExpectText(program[form::kMassPerMetreName], L"0.888", "picking 12 shows its mass per metre");
    ExpectText(program.ComboEdit(), L"12", "the picked row's text is in the box");
    Click(program["Button1"]);
    const wchar_t* expected[] = {L"15", L"16", L"5.328", L"85.248", L"14", L"74.592", L"15", L"79.92"};
    for (int slot = 1; slot <= form::kResultSlots; ++slot)
        ExpectResult(program, form::ResultLabelName(slot), expected[slot - 1],
                     "worked example: " + std::string(form::ResultLabelName(slot)));

    // Enter on the focused button clicks it; Enter in a box clicks nothing.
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

void PickTwelve(const Program& program) {
    Click(program.ComboEdit());
    WaitFor([&] { return program.Focus() == program.ComboEdit(); });
    Press(VK_HOME), Press(VK_END, {VK_SHIFT}), Type(L"2"), Press(VK_HOME), Press(VK_END, {VK_SHIFT}), Type(L"12");
}

// Under a locale whose decimal separator is a comma (Wine takes the locale from LANG), the program
// writes every number with it: the regional setting is read when the program starts.
int CommaLocale(const std::wstring& path) {
    Check(DecimalSeparator() == L",", "the regional settings' decimal separator is a comma", Narrow(DecimalSeparator()));
    Program program(path);
    Check(program.Started(), "the window is shown");
    if (!program.Started()) return 1;
    program.Activate();
    ClickAndType(program, "Edit1", L"6000");
    ClickAndType(program, "Edit2", L"3000");
    ClickAndType(program, "Edit3", L"200");
    PickTwelve(program);
    ExpectText(program[form::kMassPerMetreName], L"0,888", "the mass per metre with a comma");
    Click(program["Button1"]);
    ExpectResult(program, "Label3", L"5,328", "the weight of one bar with a comma");
    ExpectResult(program, "Label8", L"79,92", "the total with a comma");
    return 0;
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

void CALLBACK NameChanged(HWINEVENTHOOK, DWORD, HWND window, LONG object, LONG child, DWORD, DWORD) {
    if (object == OBJID_CLIENT && child == CHILDID_SELF) g_announcedBy = window;
}

// Where Windows offers no UI Automation notification (Wine does not), the results are announced
// as a name change of the focused control, which screen readers take as a cue to read it again.
void Announcement(const Program& program) {
    const HWINEVENTHOOK hook = SetWinEventHook(EVENT_OBJECT_NAMECHANGE, EVENT_OBJECT_NAMECHANGE, nullptr, NameChanged,
                                               program.ProcessId(), 0, WINEVENT_OUTOFCONTEXT);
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

struct FailureCase {
    const wchar_t* barLength;
    const wchar_t* masonryLength;
    const wchar_t* spacing;
    const char* message;  // as the box shows it
};

void FailureBoxes(const Program& program) {
    const FailureCase cases[] = {
        {L"", L"3000", L"200", "'' is not a valid integer value."},
        {L"6000", L"3000", L"1.5", "'1.5' is not a valid integer value."},
        {L"6000", L"1000", L"0", "Floating point division by zero."},
        {L"6000", L"0", L"0", "Invalid floating point operation."},
    };
    std::vector<std::wstring> before;
    for (int slot = 1; slot <= form::kResultSlots; ++slot) before.push_back(TextOf(program[form::ResultLabelName(slot)]));
    for (const FailureCase& failure : cases) {
        ClickAndType(program, "Edit1", failure.barLength);
        ClickAndType(program, "Edit2", failure.masonryLength);
        ClickAndType(program, "Edit3", failure.spacing);
        Click(program["Button1"]);
        HWND box = nullptr;
        WaitFor([&] { return (box = program.Popup()) != nullptr; });
        const std::string what = std::string("failure box for ") + failure.message;
        if (!box) {
            Check(false, what + " appears");
            continue;
        }
        const BoxContents contents = ReadBox(box);
        Check(contents.message == Widen(failure.message), what + ": its text", Shown(contents.message));
        Check(contents.caption == Widen(form::kTitle), what + ": the title as caption", Shown(contents.caption));
        Check(contents.icon && contents.buttons.size() == 1, what + ": the stop icon and one button");
        Check(!IsWindowEnabled(program.Form()), what + ": the main window is disabled meanwhile");
        program.WaitForFocusIn(box);
        Press(VK_RETURN);
        Check(WaitFor([&] { return !IsWindow(box) || !IsWindowVisible(box); }), what + ": Enter dismisses it");
        WaitFor([&] { return IsWindowEnabled(program.Form()) != FALSE; });
        std::string shown;
        bool kept = true;
        for (int slot = 1; slot <= form::kResultSlots; ++slot) {
            const std::wstring text = TextOf(program[form::ResultLabelName(slot)]);
            kept = kept && text == before[std::size_t(slot - 1)];
            shown += Shown(text) + " ";
        }
        Check(kept, what + ": the results stay", shown);
    }
}

void AboutDialog(const Program& program) {
    Click(program["Button2"]);
    HWND dialog = nullptr;
    WaitFor([&] { return (dialog = program.Popup()) != nullptr; });
    Check(dialog != nullptr, "О программе opens the message dialog");
    if (!dialog) return;
    const BoxContents contents = ReadBox(dialog);
    Check(contents.caption == Widen(form::kTitle), "the dialog's caption is the title", Shown(contents.caption));
    Check(contents.message == Widen(form::kAboutText), "the dialog shows the About text", Shown(contents.message));
    Check(contents.buttons == std::vector<std::wstring>{Widen(form::kOk)} && !contents.icon, "one OK button and no icon");
    Check(!IsWindowEnabled(program.Form()), "the dialog is modal");

    PutOnClipboard(L"before");
    program.WaitForFocusIn(dialog);
    Press('C', {VK_CONTROL});
    const std::wstring expected = Widen(form::ClipboardText(form::kTitle, form::kAboutText, form::kOk));
    std::optional<std::wstring> copied;
    WaitFor([&] { return (copied = ClipboardText()) == expected; });
    Check(copied == expected, "Ctrl+C copies the dialog as text",
          (copied ? Shown(*copied) : "nothing") + (copied == expected ? "" : " foreground " + Narrow(ClassOf(GetForegroundWindow())) +
                                                   " " + Narrow(TextOf(GetForegroundWindow())) + " focus " + Narrow(ClassOf(program.Focus()))));
    Press('C', {VK_CONTROL, VK_SHIFT});  // not Ctrl alone: copies nothing
    PutOnClipboard(L"after");
    Press(VK_ESCAPE);
    Check(WaitFor([&] { return !IsWindow(dialog); }), "Esc closes the dialog");
    Check(ClipboardText() == std::optional<std::wstring>(L"after"), "Ctrl+Shift+C copies nothing");

    Click(program["Button2"]);
    WaitFor([&] { return (dialog = program.Popup()) != nullptr; });
    program.WaitForFocusIn(dialog);
    Press(VK_RETURN);
    Check(dialog && WaitFor([&] { return !IsWindow(dialog); }), "Enter closes the dialog");
    WaitFor([&] { return IsWindowEnabled(program.Form()) != FALSE; });
}

// One step of the diameter box: keys pressed, then the box's text, selection and row, and what
// the mass per metre then shows.
struct ComboStep {
    const char* what;
    std::function<void()> keys;
    const wchar_t* text;
    Selection selection;
    int row;
    const wchar_t* massPerMetre;
};

constexpr Selection kUnchecked{-1, -1};
constexpr int kAnyRow = -2;

void SelectAllInBox() { Press(VK_HOME), Press(VK_END, {VK_SHIFT}); }

void DiameterBox(const Program& program) {
    const HWND combo = program[form::kDiameterBoxName];
    const HWND edit = program.ComboEdit();
    // The worked example left 12 picked. A typed character that completes nothing is an edit like
    // any other: the change is raised with whatever row the list then reports, which is the
    // list's own affair; the mass per metre shown is 12's either way.
    const ComboStep steps[] = {
        {"a digit no row begins with is typed", [] { Press(VK_END), Type(L"2"); }, L"122", {3, 3}, kAnyRow, L"0.888"},
        {"2 into the wholly selected box picks 20", [] { SelectAllInBox(), Type(L"2"); }, L"20", {1, 2}, 7, L"2.466"},
        {"2 again over the completed 0 picks 22", [] { Type(L"2"); }, L"22", {2, 2}, 8, L"2.984"},
        {"Backspace deletes before the caret and clears the row", [] { Press(VK_BACK); }, L"2", {1, 1}, -1, L"2.984"},
        {"5 then picks 25", [] { Type(L"5"); }, L"25", {2, 2}, 9, L"3.853"},
        {"3 into the wholly selected box picks 32", [] { SelectAllInBox(), Type(L"3"); }, L"32", {1, 2}, 11, L"6.313"},
        {"4 picks 40", [] { SelectAllInBox(), Type(L"4"); }, L"40", {1, 2}, 13, L"9.865"},
        {"Backspace over the whole text empties it, the mass stays", [] { SelectAllInBox(), Press(VK_BACK); }, L"", {0, 0}, -1, L"9.865"},
        {"Backspace in the empty box changes nothing", [] { Press(VK_BACK); }, L"", {0, 0}, -1, L"9.865"},
        {"a letter no row begins with is typed", [] { Type(L"x"); }, L"x", {1, 1}, -1, L"9.865"},
        {"with the list open, 1 picks 10", [] { Press(VK_F4), SelectAllInBox(), Type(L"1"); }, L"10", {1, 2}, 2, L"0.617"},
        {"with the list open, 8 then picks 18", [] { Type(L"8"); }, L"18", {2, 2}, 6, L"1.998"},
        {"with the list open, Backspace clears the row", [] { Press(VK_BACK); }, L"1", {1, 1}, -1, L"1.998"},
        {"with the list open, 6 picks 16", [] { Type(L"6"); }, L"16", {2, 2}, 5, L"1.578"},
        // How much of the text closing the list selects is the list's own affair.
        {"Enter closes the list and keeps the pick", [] { Press(VK_RETURN); }, L"16", kUnchecked, 5, L"1.578"},
    };
    Click(edit);
    WaitFor([&] { return program.Focus() == edit; });
    for (const ComboStep& step : steps) {
        step.keys();
        const std::string what = std::string("diameter box: ") + step.what;
        const HWND mass = program[form::kMassPerMetreName];
        const bool settled = WaitFor([&] {
            return TextOf(edit) == step.text && TextOf(mass) == step.massPerMetre &&
                   (step.row == kAnyRow || SendMessageW(combo, CB_GETCURSEL, 0, 0) == step.row);
        });
        const Selection selection = SelectionOf(edit);
        const bool selected = step.selection == kUnchecked || selection == step.selection;
        Check(settled && selected, what,
              "\"" + Shown(TextOf(edit)) + "\" row " + std::to_string(SendMessageW(combo, CB_GETCURSEL, 0, 0)) +
                  " selection " + std::to_string(selection.start) + ".." + std::to_string(selection.end) + " mass \"" +
                  Shown(TextOf(mass)) + "\"");
    }
    Check(SendMessageW(combo, CB_GETDROPPEDSTATE, 0, 0) == FALSE, "the list is closed at the end");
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
    // buttons by their texts, results by their values.
    struct Named {
        std::string_view control;
        std::string_view name;
    };
    std::vector<Named> expected;
    for (const form::InputCaptions& input : form::InputCaptionList()) {
        // Active Accessibility names an edit or a combo box after the static text just before it in
        // z-order; Wine answers that for edit boxes, and names a combo box by its text instead.
        const HWND before = GetWindow(program[input.input], GW_HWNDPREV);
        Check(before == program[input.caption], std::string(input.input) + " comes right after its caption " +
                                                    std::string(input.caption));
        if (form::FindControl(input.input)->kind == form::ControlKind::Edit)
            expected.push_back({input.input, form::FindControl(input.caption)->text});
    }
    for (const std::string_view button : {"Button1", "Button2"}) expected.push_back({button, form::FindControl(button)->text});
    std::vector<std::string> values;  // kept alive for the views below
    for (int slot = 1; slot <= form::kResultSlots; ++slot)
        values.push_back(Narrow(TextOf(program[form::ResultLabelName(slot)])));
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

// The client area as the screen shows it, as a 24-bit bottom-up BMP.
bool SavePicture(HWND window, const std::wstring& path) {
    RECT client{};
    GetClientRect(window, &client);
    POINT origin{0, 0};
    ClientToScreen(window, &origin);
    const int width = client.right;
    const int height = client.bottom;
    const HDC screen = GetDC(nullptr);
    const HDC memory = CreateCompatibleDC(screen);
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = width;
    info.bmiHeader.biHeight = height;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 24;
    info.bmiHeader.biCompression = BI_RGB;
    void* bits = nullptr;
    const HBITMAP bitmap = CreateDIBSection(screen, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    const HGDIOBJ old = SelectObject(memory, bitmap);
    BitBlt(memory, 0, 0, width, height, screen, origin.x, origin.y, SRCCOPY);
    GdiFlush();
    const DWORD stride = DWORD((width * 3 + 3) & ~3);
    const DWORD size = stride * DWORD(height);
    BITMAPFILEHEADER file{};
    file.bfType = 0x4D42;
    file.bfOffBits = sizeof file + sizeof info.bmiHeader;
    file.bfSize = file.bfOffBits + size;
    std::ofstream out(std::filesystem::path(path), std::ios::binary);
    out.write(reinterpret_cast<const char*>(&file), sizeof file);
    out.write(reinterpret_cast<const char*>(&info.bmiHeader), sizeof info.bmiHeader);
    out.write(static_cast<const char*>(bits), std::streamsize(size));
    SelectObject(memory, old);
    DeleteObject(bitmap);
    DeleteDC(memory);
    ReleaseDC(nullptr, screen);
    return bool(out);
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
    if (argc == 3 && std::wstring_view(argv[2]) == L"--comma") {
        const int started = CommaLocale(argv[1]);
        std::printf("%d checks, %d failed\n", g_checks, g_failures);
        return started == 0 && g_failures == 0 ? 0 : 1;
    }
    if (argc != 2 && argc != 4) {
        std::fputs("usage: window_driver PATH\\rebarcalc.exe [--picture OUT.bmp | --startup N]\n", stderr);
        return 2;
    }
    if (argc == 4 && std::wstring_view(argv[2]) == L"--picture") {
        Program program(argv[1]);
        if (!program.Started()) return 1;
        // Painted a moment after it is shown.
        std::this_thread::sleep_for(std::chrono::seconds(1));
        return SavePicture(program.Form(), argv[3]) ? 0 : 1;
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
            WorkedExample(program);
            Announcement(program);
            ClickWhileInBackground(program);
            FailureBoxes(program);
            AboutDialog(program);
            DiameterBox(program);
            LongPaste(program);
            Names(program);
                    PostMessageW(program.Form(), WM_CLOSE, 0, 0);
            DWORD code = 1;
            const bool ended = WaitForSingleObject(program.Process(), 10000) == WAIT_OBJECT_0 &&
                               GetExitCodeProcess(program.Process(), &code);
            Check(ended && code == 0, "closing the window ends the program with exit code 0");
        }
    }

    CoUninitialize();
    std::printf("%d checks, %d failed\n", g_checks, g_failures);
    return g_failures == 0 ? 0 : 1;
}
