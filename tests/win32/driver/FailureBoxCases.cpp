// Failure boxes for texts far too long for the screen, the About text painted whole, and the window
// under a locale that reads right to left.
#include "Cases.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "Driver.h"
#include "calc/failures.h"
#include "calc/number_text.h"
#include "form/Density.h"
#include "form/Texts.h"
#include "form/Window.h"

#include "WideText.h"

namespace driver {

// ---- Failure boxes and the message dialog on the screen ----------------------------------------

namespace {

RECT WorkAreaOf(HWND window) {
    MONITORINFO monitor{};
    monitor.cbSize = sizeof monitor;
    GetMonitorInfoW(MonitorFromWindow(window, MONITOR_DEFAULTTOPRIMARY), &monitor);
    return monitor.rcWork;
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
    // caret, before the box and after the click alike (100,000 digits: some 5 s of processor each
    // time, 17 to over 30 s on the clock on a busy machine); the time is noted, not held to a bound.
    WaitForInputIdle(program.Process(), 60000);
    const auto started = std::chrono::steady_clock::now();
    Click(program["Button1"]);
    HWND box = nullptr;
    WaitFor([&] { return (box = program.Popup()) != nullptr; }, std::chrono::seconds(120));
    const auto took = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - started);
    Check(box != nullptr, what + " opens", std::to_string(took.count()) + " ms from the click");
    if (!box) return;
    std::printf("note: %s came up %lld ms after the click\n", what.c_str(), static_cast<long long>(took.count()));
    program.WaitForFocusIn(box);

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
    if (!input.picture.empty()) SaveBmp(PaintedScreen(box, frame), input.picture);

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
    ExpectNotMirrored(dialog, "the message dialog");
    const HWND text = MessageControl(dialog);
    RECT box{};
    GetClientRect(text, &box);
    MapWindowPoints(text, nullptr, reinterpret_cast<POINT*>(&box), 2);
    const Pixels painted = PaintedScreen(dialog, box);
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

}  // namespace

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

namespace {

// The text height the window was laid out for, read back from its client width.
int LaidOutTextHeight(const Program& program) {
    RECT client{};
    GetClientRect(program.Form(), &client);
    for (int height = 6; height < 80; ++height)
        if (form::ScaledClientWidth(height) == client.right) return height;
    return form::Window().designTextHeight;
}

}  // namespace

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
    const Pixels diameter = PaintedScreen(program.ComboEdit(), line);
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
    RECT label{};
    GetClientRect(program["Label8"], &label);
    MapWindowPoints(program["Label8"], nullptr, reinterpret_cast<POINT*>(&label), 2);
    const Pixels painted = PaintedScreen(program["Label8"], label);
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

}  // namespace driver
