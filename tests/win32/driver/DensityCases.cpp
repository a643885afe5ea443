// The window's placement and fonts at whatever density the screen has.
#include "Cases.h"

#include <cstdint>
#include <cstdio>
#include <string>

#include "Driver.h"
#include "form/Window.h"

namespace driver {

// ---- Density and fonts ------------------------------------------------------------------------

namespace {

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

// Each text box drawn whole where the unit «мм» beside it reaches over its right edge: that edge as
// the box draws its bottom one (one sunken, or themed, edge all round), never the caption's face.
void BoxesWhole(const Program& program) {
    const int dpi = ScreenDpi();
    const int edge = GetSystemMetrics(SM_CXEDGE);
    for (const form::Control& control : form::Controls()) {
        if (control.kind != form::ControlKind::Edit) continue;
        RECT box{};
        GetWindowRect(program[control.name], &box);
        // Judged once the screen has settled: the box and the caption over it are painted in
        // either order, each perhaps more than once, and the caption's paint may come last.
        const Pixels pixels = PaintedScreen(program.Form(), box);
        const auto at = [&](int x, int y) {
            return pixels.values[std::size_t(y) * std::size_t(pixels.width) + std::size_t(x)];
        };
        std::string wrong;
        for (int k = 1; k <= edge && wrong.empty(); ++k) {
            const std::uint32_t bottom = at(pixels.width / 2, pixels.height - k);
            for (int y = edge; y < pixels.height - edge && wrong.empty(); ++y) {
                if (at(pixels.width - k, y) == bottom) continue;
                char detail[120];
                std::snprintf(detail, sizeof detail, "column %d, row %d is %06X; the bottom edge there is %06X",
                              pixels.width - k, y, unsigned(at(pixels.width - k, y)), unsigned(bottom));
                wrong = detail;
            }
        }
        Check(wrong.empty(), std::string(control.name) + "'s right border is whole at " + std::to_string(dpi) + " dpi",
              wrong.empty() ? Describe(box) : Describe(box) + ": " + wrong);
    }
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

}  // namespace

// On a fresh start, as each check needs the window as it first comes up.
void DensityAndFonts(const std::wstring& path, bool texts) {
    Program program(path);
    Check(program.Started(), "the window is shown");
    if (!program.Started()) return;
    program.Activate();
    OnTheWorkArea(program);
    BoxesWhole(program);
    if (texts) TextsWhole(program);
}

}  // namespace driver
