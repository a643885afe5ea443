// What a screen reader that knows only Active Accessibility meets: the names and values of the
// controls, and the announcements as cues with their text.
#include "Cases.h"

#include <oleacc.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "Driver.h"
#include "form/Presenter.h"
#include "form/Texts.h"
#include "form/Window.h"

#include "WideText.h"

namespace driver {

// ---- Screen readers through Active Accessibility ---------------------------------------------

namespace {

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

}  // namespace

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
    Check(!TextOf(mass).empty() && massName == Widen(form::Spoken(form::kMassPerMetreName, Narrow(TextOf(mass)))),
          "StaticText21 is read by the mass it shows, with its caption", Shown(massName));
    const std::wstring diameter = ReadWindow(program[form::kDiameterBoxName], Property::Value);
    Check(diameter == TextOf(program.ComboEdit()), "ComboBox1's value is its text", Shown(diameter));
    const std::wstring editLine = ReadWindow(program.ComboEdit(), Property::Name);
    const std::string diameterName(form::InputName(form::kDiameterBoxName));
    Check(editLine == Widen(diameterName), "ComboBox1's edit line is named as the box is, \"" + diameterName + "\"",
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

// The text boxes are Windows' edit control, and what a reader meets of them is Windows' own
// support for it: each a text field named by its caption, whose value is its text (empty too),
// which it can focus, and whose changes, where the control raises them, it hears with the new text.
void TextBoxes(const Program& program) {
    std::vector<std::pair<HWND, std::wstring>> changes;
    static std::vector<std::pair<HWND, std::wstring>>* heard = nullptr;
    heard = &changes;
    const HWINEVENTHOOK hook = SetWinEventHook(
        EVENT_OBJECT_VALUECHANGE, EVENT_OBJECT_VALUECHANGE, nullptr,
        [](HWINEVENTHOOK, DWORD, HWND window, LONG object, LONG child, DWORD, DWORD) {
            IAccessible* accessible = nullptr;
            VARIANT which{};
            if (SUCCEEDED(AccessibleObjectFromEvent(window, DWORD(object), DWORD(child), &accessible, &which)) &&
                accessible) {
                heard->emplace_back(window, Read(accessible, which, Property::Value));
                accessible->Release();
                VariantClear(&which);
            }
        },
        program.ProcessId(), 0, WINEVENT_OUTOFCONTEXT);
    for (const std::string_view name : {"Edit1", "Edit2", "Edit3"}) {
        const HWND box = program[name];
        const std::string what = std::string(name);
        IAccessible* accessible = nullptr;
        AccessibleObjectFromWindow(box, DWORD(OBJID_CLIENT), __uuidof(IAccessible), reinterpret_cast<void**>(&accessible));
        Check(accessible != nullptr, what + " has an accessible object");
        if (!accessible) continue;
        VARIANT self{};
        self.vt = VT_I4;
        self.lVal = CHILDID_SELF;
        VARIANT role{};
        const bool roleRead = SUCCEEDED(accessible->get_accRole(self, &role)) && role.vt == VT_I4;
        wchar_t roleText[64] = L"";
        if (roleRead) GetRoleTextW(DWORD(role.lVal), roleText, 64);
        Check(roleRead && role.lVal == ROLE_SYSTEM_TEXT, what + " is a text field",
              roleRead ? "role " + std::to_string(role.lVal) + ", \"" + Narrow(roleText) + "\"" : "no role");
        const std::wstring name0 = Read(accessible, self, Property::Name);
        Check(name0 == Widen(form::InputName(name)), what + " is named by its caption", Shown(name0));
        const std::wstring before = Read(accessible, self, Property::Value);
        Check(before == TextOf(box), what + "'s value is its text",
              before.size() <= 40 ? "\"" + Shown(before) + "\"" : std::to_string(before.size()) + " characters");

        ClickToEmpty(program, name);
        const std::wstring empty = Read(accessible, self, Property::Value);
        Check(TextOf(box).empty() && empty.empty(), what + " emptied has an empty value, not none", Shown(empty));
        VARIANT state{};
        const bool stateRead = SUCCEEDED(accessible->get_accState(self, &state)) && state.vt == VT_I4;
        Check(stateRead && (state.lVal & STATE_SYSTEM_FOCUSABLE) && (state.lVal & STATE_SYSTEM_FOCUSED),
              what + " clicked is focusable and focused", stateRead ? "state " + std::to_string(state.lVal) : "no state");

        changes.clear();
        Type(L"6000");
        ExpectText(box, L"6000", what + " takes 6000 typed");
        // Windows' edit control raises a value change with each change, Wine's raises none: a change
        // heard must read as the text, and none heard is Wine's.
        WaitFor([&] {
            MSG message;
            while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) DispatchMessageW(&message);
            return std::any_of(changes.begin(), changes.end(),
                               [&](const auto& change) { return change.first == box && change.second == L"6000"; });
        }, std::chrono::seconds(1));
        std::string seen;
        for (const auto& change : changes) seen += (seen.empty() ? "\"" : ", \"") + Shown(change.second) + "\"";
        if (changes.empty())
            Note(what + ": typing 6000 raised no value change (Wine's edit control raises none)");
        else
            Check(changes.back().first == box && changes.back().second == L"6000",
                  what + ": typing 6000 raises value changes a reader reads, the last as 6000", seen);
        accessible->Release();
    }
    UnhookWinEvent(hook);
}

void Names(const Program& program) {
    // What a screen reader gets through Active Accessibility: inputs named by their captions,
    // buttons by their texts, results by their captions and values.
    struct Named {
        std::string_view control;
        std::string_view name;
    };
    std::vector<Named> expected;
    std::vector<std::string> values;  // kept alive for the views below
    values.reserve(form::InputCaptionList().size() + form::kResultSlots);
    for (const form::InputCaptions& input : form::InputCaptionList()) {
        // Active Accessibility names an edit or a combo box after the static text just before it in
        // z-order; Wine answers that for edit boxes, and the program names the rest itself.
        const HWND before = GetWindow(program[input.input], GW_HWNDPREV);
        Check(before == program[input.caption], std::string(input.input) + " comes right after its caption " +
                                                    std::string(input.caption));
        // A value (the mass per metre) is read by its text with its caption, like a result.
        if (input.reading == form::Reading::ByCaption)
            expected.push_back({input.input, form::InputName(input.input)});
        else
            expected.push_back({input.input, values.emplace_back(form::Spoken(input.input, Narrow(TextOf(program[input.input]))))});
    }
    for (const std::string_view button : {"Button1", "Button2"}) expected.push_back({button, form::FindControl(button)->text});
    for (int slot = 1; slot <= form::kResultSlots; ++slot) {
        const std::string_view label = form::ResultLabelName(slot);
        expected.push_back({label, values.emplace_back(form::Spoken(label, Narrow(TextOf(program[label]))))});
    }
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

}  // namespace driver
