// The shared table of scenarios, each on a fresh start of the program, with every result checked as
// the screen shows it.
#include "Cases.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "Driver.h"
#include "form/Texts.h"
#include "form/Window.h"

#include "WideText.h"

namespace driver {

namespace {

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
    const std::vector<bool> shown = PaintedScreen(control, WindowBox(control)).InkedColumns();
    const bool same = shown == whole;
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

}  // namespace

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

}  // namespace driver
