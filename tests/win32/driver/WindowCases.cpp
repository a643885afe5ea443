// The window's own cases, on one start of the program: its layout, the keyboard's order and keys,
// clicks in the background, the announcement and the About dialog's keys.
#include "Cases.h"

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "Driver.h"
#include "form/Density.h"
#include "form/Texts.h"
#include "form/Window.h"

#include "WideText.h"
#include "WindowFont.h"

namespace driver {

// ---- The cases ------------------------------------------------------------------------------

void WindowAsDesigned(const Program& program) {
    Check(TextOf(program.Form()) == Widen(form::kTitle), "title is the application title");
    const auto style = GetWindowLongPtrW(program.Form(), GWL_STYLE);
    Check((style & WS_CAPTION) == WS_CAPTION && (style & WS_SYSMENU) && !(style & WS_MINIMIZEBOX) &&
              !(style & WS_MAXIMIZEBOX) && !(style & WS_THICKFRAME),
          "dialog frame: caption and close box, no minimise, maximise or sizing");

    // The text height the layout is scaled by, measured the way the program measures it.
    const HFONT font = WindowFont();
    const int textHeight = ZeroHeight(font);
    DeleteObject(font);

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
    const HWND first = program[form::FirstFocus()];
    Check(program.Focus() == first, std::string(form::FirstFocus()) + " has the focus at start");
    const Selection all{0, int(TextOf(first).size())};
    Check(SelectionOf(first) == all, std::string(form::FirstFocus()) + "'s whole text is selected at start");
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

// The text boxes are Windows' own edit control (a screen reader chooses its support for a box by its
// class), with the keys a Windows user expects that the control lacks; a click still empties a box.
void TextBoxKeys(const Program& program) {
    for (const std::string_view name : {"Edit1", "Edit2", "Edit3"})
        Check(ClassOf(program[name]) == L"Edit", std::string(name) + " is of Windows' class Edit", Narrow(ClassOf(program[name])));
    const HWND box = program["Edit2"];
    SetWindowTextW(box, L"1000");
    Click(box);
    ExpectText(box, L"", "a click empties a box");

    ClickAndType(program, "Edit2", L"12 34");
    Press(VK_BACK, {VK_CONTROL});
    ExpectText(box, L"12 ", "Ctrl+Backspace after \"12 34\" takes the word before the caret");
    Press('Z', {VK_CONTROL});
    ExpectText(box, L"12 34", "Ctrl+Z brings the word back");

    ClickAndType(program, "Edit2", L"12 34 56");
    Press(VK_HOME);
    Press(VK_RIGHT);
    Press(VK_DELETE, {VK_CONTROL});
    ExpectText(box, L"134 56", "Ctrl+Delete inside \"12\" takes the rest of the word and the space after it");
    Press(VK_END);
    Press(VK_LEFT, {VK_SHIFT});
    Press(VK_BACK, {VK_CONTROL});
    ExpectText(box, L"134 5", "Ctrl+Backspace with a selection takes the selection");

    Press(VK_LEFT);
    Press('A', {VK_CONTROL});
    Type(L"7");
    ExpectText(box, L"7", "Ctrl+A then typing replaces the whole text");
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

}  // namespace driver
