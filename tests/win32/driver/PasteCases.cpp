// Long pastes into a text box, timed.
#include "Cases.h"

#include <chrono>
#include <cstdio>
#include <string>

#include "Driver.h"
#include "form/Window.h"

namespace driver {

// ---- Long pastes ----------------------------------------------------------------------------

namespace {

// A megabyte pasted into Edit1 with Ctrl+V: the window answers and holds the whole text within
// kPasteAnswer. A program that is still busy when kPasteGiveUp has passed is reported and ended,
// not waited for (a paste that costs time growing with the square of its length takes hours).
constexpr auto kPasteAnswer = std::chrono::seconds(2);
constexpr auto kPasteGiveUp = std::chrono::seconds(30);

// Into Edit1 (emptied by a click), or into the diameter box's edit line (its text selected whole).
enum class Into { Edit1, DiameterBox };

// `kept`: how much of the paste the box takes (all of it unless told).
void TimedPaste(const std::wstring& path, const std::wstring& pasted, const std::string& what, Into into = Into::Edit1,
                std::size_t kept = std::wstring::npos) {
    const std::wstring expected = pasted.substr(0, kept);
    Program program(path);
    Check(program.Started(), what + ": the window is shown");
    if (!program.Started()) return;
    program.Activate();
    PutOnClipboard(pasted);
    HWND edit = nullptr;
    if (into == Into::Edit1) {
        ClickToEmpty(program, "Edit1");
        edit = program["Edit1"];
    } else {
        edit = program.ComboEdit();
        Click(edit);
        WaitFor([&] { return program.Focus() == edit; });
        Press(VK_HOME), Press(VK_END, {VK_SHIFT});
    }
    const auto started = std::chrono::steady_clock::now();
    Press('V', {VK_CONTROL});
    // The window answers a message only once it has taken the paste, and then its box must hold
    // the text already.
    const bool answered = WaitFor([&] {
        DWORD_PTR length = 0;
        return SendMessageTimeoutW(program.Form(), WM_NULL, 0, 0, SMTO_NORMAL, 200, nullptr) &&
               SendMessageTimeoutW(edit, WM_GETTEXTLENGTH, 0, 0, SMTO_NORMAL, 200, &length) &&
               length == expected.size();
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
    Check(text == expected,
          what + (expected.size() == pasted.size() ? ": the text is kept whole"
                                                    : ": the box holds its first " + std::to_string(expected.size()) +
                                                          " characters"),
          std::to_string(text.size()) + " characters");
}

constexpr std::size_t kMegabyte = 1 << 20;

}  // namespace

// Words, and digits: Wine's own edit control lays out its whole text on every change, and a run of
// digits there costs time growing with the square of its length (its bidirectional pass looks back
// over the whole run from every digit): about 10 s for 100,000 digits, half an hour for a megabyte.
void LongPastes(const std::wstring& path) {
    TimedPaste(path, Repeated(L"слово ", kMegabyte), "a paste of 1 MB of words");
    TimedPaste(path, Repeated(L"1234567890", kMegabyte), "a paste of 1 MB of digits");
    TimedPaste(path, Repeated(L"1234567890", kMegabyte), "a paste of 1 MB of digits into the diameter box",
               Into::DiameterBox, form::kDiameterTextLimit);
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

}  // namespace driver
