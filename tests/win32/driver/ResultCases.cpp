// A result's text is the user's to take, as on Linux: selected with the mouse, copied with Ctrl+C
// or the context menu's «Копировать», while Tab still walks only the inputs and the buttons, and a
// screen reader still reads each result as the text it is.
#include "Cases.h"

#include <oleacc.h>

#include <string>
#include <vector>

#include "Driver.h"
#include "form/Window.h"

#include "WideText.h"

namespace driver {

namespace {

// Drags across the whole result with the left button, a little past its end as a hand does.
void DragAcross(HWND result) {
    RECT box{};
    GetWindowRect(result, &box);
    const int y = (box.top + box.bottom) / 2;
    MoveTo({box.left, y});
    MouseButton(MOUSEEVENTF_LEFTDOWN);
    MoveTo({(box.left + box.right) / 2, y});
    MoveTo({box.right + 4, y});
    MouseButton(MOUSEEVENTF_LEFTUP);
}

// The right button pressed and released over the result's middle.
void RightClick(HWND result) {
    RECT box{};
    GetWindowRect(result, &box);
    MoveTo({(box.left + box.right) / 2, (box.top + box.bottom) / 2});
    MouseButton(MOUSEEVENTF_RIGHTDOWN);
    MouseButton(MOUSEEVENTF_RIGHTUP);
}

// Chooses «Копировать» in the result's context menu by its underlined letter: the menu item that is
// not so labelled is not chosen. (Wine draws the program's own popup menus black, so the menu is
// read by what it does, not by its picture.)
bool CopyFromMenu(const Program& program, HWND result) {
    RightClick(result);
    // The menu takes keys once the program's thread tracks it, which can be a while after it shows.
    const DWORD thread = GetWindowThreadProcessId(program.Form(), nullptr);
    const bool tracking = WaitFor([&] {
        GUITHREADINFO info{};
        info.cbSize = sizeof info;
        return program.Popup(L"#32768") != nullptr && GetGUIThreadInfo(thread, &info) &&
               ((info.flags & (GUI_INMENUMODE | GUI_POPUPMENUMODE)) || info.hwndMenuOwner);
    }, std::chrono::seconds(5));
    if (!tracking) return false;
    TypeCharacter(L'К');
    if (WaitFor([&] { return program.Popup(L"#32768") == nullptr; }, std::chrono::seconds(5))) return true;
    // Left open, it would take the keys of every later step.
    Press(VK_ESCAPE);
    return false;
}

LONG RoleOf(HWND window) {
    IAccessible* accessible = nullptr;
    LONG role = -1;
    if (SUCCEEDED(AccessibleObjectFromWindow(window, DWORD(OBJID_CLIENT), __uuidof(IAccessible),
                                             reinterpret_cast<void**>(&accessible))) &&
        accessible) {
        VARIANT self{};
        self.vt = VT_I4;
        self.lVal = CHILDID_SELF;
        VARIANT value{};
        if (SUCCEEDED(accessible->get_accRole(self, &value)) && value.vt == VT_I4) role = value.lVal;
        accessible->Release();
    }
    return role;
}

}  // namespace

void CopyResults(const Program& program) {
    WorkedExample(program);

    struct Case {
        std::string_view label;
        bool select;  // dragged across first; otherwise only right-clicked
        bool byMenu;  // «Копировать»; otherwise Ctrl+C
    };
    // Label1 and Label5 size themselves to their text; Label7 has a fixed width. A right click alone
    // copies the whole result.
    const Case cases[] = {
        {"Label1", true, false}, {"Label5", true, false}, {"Label7", true, false},
        {"Label1", true, true},  {"Label7", true, true},  {"Label5", false, true},
    };
    for (const Case& c : cases) {
        const HWND result = program[c.label];
        const std::wstring text = TextOf(result);
        const std::string what = std::string(c.label) + (c.select ? " selected with the mouse" : " not selected") +
                                 (c.byMenu ? ", «Копировать»" : ", Ctrl+C");
        // The focus away from any result, whose selection goes with it.
        Press(VK_TAB);
        PutOnClipboard(L"before");
        if (c.select) {
            DragAcross(result);
            const Selection whole{0, int(text.size())};
            const bool selected = WaitFor([&] { return program.Focus() == result && SelectionOf(result) == whole; },
                                          std::chrono::seconds(3));
            Check(selected, what + ": the drag gives it the focus and selects all of \"" + Narrow(text) + "\"",
                  "focus in " + program.NameOf(program.Focus()) + ", selection " +
                      std::to_string(SelectionOf(result).start) + " to " + std::to_string(SelectionOf(result).end));
        }
        if (c.byMenu)
            Check(CopyFromMenu(program, result), what + ": its context menu opens and «Копировать» closes it");
        else
            Press('C', {VK_CONTROL});
        std::optional<std::wstring> copied;
        WaitFor([&] { return (copied = ClipboardText()) == text; }, std::chrono::seconds(3));
        Check(copied == text, what + " copies \"" + Narrow(text) + "\"", copied ? Shown(*copied) : "no text");
    }

    // A result too long for its fixed width is shown cut, but copied whole.
    ClickAndType(program, "Edit2", L"300000000");
    Click(program["Button1"]);
    const HWND fixed = program["Label7"];
    ExpectText(fixed, L"1500000", "a masonry run of 300000000 gives 1500000 bars");
    Press(VK_TAB);
    PutOnClipboard(L"before");
    Check(CopyFromMenu(program, fixed), "Label7 cut: its context menu opens and «Копировать» closes it");
    std::optional<std::wstring> whole;
    WaitFor([&] { return (whole = ClipboardText()) == L"1500000"; }, std::chrono::seconds(3));
    Check(whole == L"1500000", "Label7, shown cut, copies its whole text", whole ? Shown(*whole) : "no text");

    // A plain click gives a result the focus; Tab from it and round the window meets only the
    // inputs and the buttons, and leaving the result clears its selection.
    const HWND result = program["Label5"];
    Click(result);
    const bool focused = WaitFor([&] { return program.Focus() == result; }, std::chrono::seconds(3));
    Check(focused, "a click gives Label5 the focus", "focus in " + program.NameOf(program.Focus()));
    DragAcross(result);
    std::vector<std::string> visited{program.NameOf(program.Focus())};
    bool onlyInputs = true;
    for (int i = 0; i < 8; ++i) {
        const HWND before = program.Focus();
        Press(VK_TAB);
        WaitFor([&] { return program.Focus() != before; }, std::chrono::seconds(2));
        // The diameter box passes the focus on to its edit line.
        HWND focus = program.Focus();
        if (focus == program.ComboEdit()) focus = program[form::kDiameterBoxName];
        const form::Control* reached = form::FindControl(program.NameOf(focus));
        visited.push_back(program.NameOf(focus));
        onlyInputs = onlyInputs && reached && reached->focusable();
    }
    std::string path;
    for (const std::string& name : visited) path += (path.empty() ? "" : ", ") + name;
    Check(onlyInputs && visited.front() == "Label5", "Tab from a result reaches only the inputs and the buttons", path);
    Check(SelectionOf(result).start == SelectionOf(result).end, "leaving Label5 clears its selection");

    // A screen reader still meets a text, named by its captions and value (the names are checked
    // with the other controls').
    for (int slot = 1; slot <= form::kResultSlots; ++slot) {
        const std::string_view label = form::ResultLabelName(slot);
        Check(RoleOf(program[label]) == ROLE_SYSTEM_STATICTEXT, std::string(label) + " is read as a static text",
              "role " + std::to_string(RoleOf(program[label])));
    }
}

}  // namespace driver
