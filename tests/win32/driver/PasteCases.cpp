// Long pastes into a text box, timed against Windows' edit control on its own.
#include "Cases.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <optional>
#include <string>
#include <thread>

#include "Driver.h"
#include "form/Window.h"

#include "WindowFont.h"

namespace driver {

// ---- Long pastes ----------------------------------------------------------------------------

namespace {

using std::chrono::milliseconds;

constexpr std::size_t kKilobyte = 1 << 10;
constexpr std::size_t kMegabyte = 1 << 20;

// A program that is still busy after this is reported and ended, not waited for.
constexpr auto kPasteGiveUp = std::chrono::seconds(30);

// What a paste cost: time on the clock, and processor time of the thread that took it, which other
// work on the machine hardly changes.
struct Cost {
    bool done = false;
    milliseconds wall{};
    milliseconds processor{};
    std::string Shown() const {
        return std::to_string(processor.count()) + " ms of processor, " + std::to_string(wall.count()) + " ms on the clock" +
               (done ? "" : " (given up)");
    }
};

milliseconds Milliseconds(const FILETIME& kernel, const FILETIME& user) {
    const auto ticks = [](const FILETIME& t) { return (ULONGLONG(t.dwHighDateTime) << 32) | t.dwLowDateTime; };
    return milliseconds((ticks(kernel) + ticks(user)) / 10000);
}

// Of a thread: Wine gives no processor time for another process, but does for its threads.
milliseconds ProcessorTimeOf(HANDLE thread) {
    FILETIME created{}, ended{}, kernel{}, user{};
    GetThreadTimes(thread, &created, &ended, &kernel, &user);
    return Milliseconds(kernel, user);
}

// Ctrl+V into `edit` of another process, which has the keyboard focus, until it holds `length`
// characters and `thread`, which runs the window, has settled. The window answers a message only
// once it has taken the paste, and then its box must hold the text already; but the paste sets off
// more work after that (the box laid out and painted anew, which for a megabyte takes Wine's control
// minutes), so the cost runs on until the thread has used no processor time for a while.
Cost TimedCtrlV(HWND window, HWND edit, HANDLE thread, std::size_t length, std::chrono::seconds giveUp) {
    using Clock = std::chrono::steady_clock;
    constexpr milliseconds kQuiet{500};
    Cost cost;
    const milliseconds before = ProcessorTimeOf(thread);
    const auto started = Clock::now();
    Press('V', {VK_CONTROL});
    const bool taken = WaitFor([&] {
        DWORD_PTR got = 0;
        return SendMessageTimeoutW(window, WM_NULL, 0, 0, SMTO_NORMAL, 200, nullptr) &&
               SendMessageTimeoutW(edit, WM_GETTEXTLENGTH, 0, 0, SMTO_NORMAL, 200, &got) && got == length;
    }, giveUp);
    milliseconds used = ProcessorTimeOf(thread);
    auto lastBusy = Clock::now();
    while (taken && Clock::now() - lastBusy < kQuiet && Clock::now() - started < giveUp) {
        std::this_thread::sleep_for(milliseconds(50));
        if (const milliseconds now = ProcessorTimeOf(thread); now != used) used = now, lastBusy = Clock::now();
    }
    cost.done = taken && Clock::now() - lastBusy >= kQuiet;
    cost.wall = std::chrono::duration_cast<milliseconds>(lastBusy - started);
    cost.processor = used - before;
    return cost;
}

// Edit1 of the program, emptied by a click, takes `pasted`.
Cost PasteIntoProgram(const Program& program, const std::wstring& pasted, std::chrono::seconds giveUp) {
    program.Activate();
    PutOnClipboard(pasted);
    ClickToEmpty(program, "Edit1");
    const Cost cost = TimedCtrlV(program.Form(), program["Edit1"], program.MainThread(), pasted.size(), giveUp);
    if (!cost.done) TerminateProcess(program.Process(), 3);
    return cost;
}

constexpr wchar_t kBareTitle[] = L"bare edit control";

// Windows' edit control on its own, in a process of its own (the driver started again as its host),
// so that it is measured as the program is: as large as Edit1, in the program's font, and made
// under the program's manifest, as the same control the program's window uses (the common
// controls' edit control, not the older one).
class BareEdit {
public:
    BareEdit(const std::wstring& programPath, const Program& program) {
        RECT box{};
        GetWindowRect(program["Edit1"], &box);
        wchar_t self[MAX_PATH] = L"";
        GetModuleFileNameW(nullptr, self, MAX_PATH);
        std::wstring commandLine = L"\"" + std::wstring(self) + L"\" \"" + programPath + L"\" --bare-edit " +
                                   std::to_wstring(box.right - box.left) + L" " + std::to_wstring(box.bottom - box.top);
        STARTUPINFOW startup{};
        startup.cb = sizeof startup;
        if (!CreateProcessW(self, commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &m_host))
            return;
        WaitFor([&] {
            m_frame = FindWindowW(nullptr, kBareTitle);
            m_edit = m_frame ? FindWindowExW(m_frame, nullptr, L"Edit", nullptr) : nullptr;
            return m_edit != nullptr;
        });
        Check(m_edit != nullptr, "the bare edit control is shown");
    }
    ~BareEdit() {
        if (m_host.hProcess) {
            PostThreadMessageW(m_host.dwThreadId, WM_QUIT, 0, 0);
            if (WaitForSingleObject(m_host.hProcess, 10000) == WAIT_TIMEOUT) TerminateProcess(m_host.hProcess, 2);
            CloseHandle(m_host.hThread);
            CloseHandle(m_host.hProcess);
        }
    }
    BareEdit(const BareEdit&) = delete;
    BareEdit& operator=(const BareEdit&) = delete;

    HWND Edit() const { return m_edit; }

    // Emptied, and clicked to take the focus, as Edit1 is.
    Cost Paste(const std::wstring& pasted, std::chrono::seconds giveUp) {
        SetForegroundWindow(m_frame);
        SendMessageW(m_edit, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(L""));
        PutOnClipboard(pasted);
        Click(m_edit);
        WaitFor([&] {
            GUITHREADINFO info{};
            info.cbSize = sizeof info;
            return GetGUIThreadInfo(m_host.dwThreadId, &info) && info.hwndFocus == m_edit;
        });
        const Cost cost = TimedCtrlV(m_frame, m_edit, m_host.hThread, pasted.size(), giveUp);
        if (!cost.done) TerminateProcess(m_host.hProcess, 3);
        return cost;
    }

private:
    PROCESS_INFORMATION m_host{};
    HWND m_frame = nullptr;
    HWND m_edit = nullptr;
};

std::wstring Digits(std::size_t length) { return Repeated(L"1234567890", length); }

std::string Size(std::size_t length) {
    return length >= kMegabyte ? std::to_string(length / kMegabyte) + " MB" : std::to_string(length / kKilobyte) + " KB";
}

// The most the program may add to what the edit control itself costs, and what the measure itself
// may add to either: Wine reads a thread's processor time from Linux in clock ticks of 10 ms.
constexpr double kAllowedShare = 0.10;
constexpr milliseconds kNoise{30};

}  // namespace

// Digits pasted into Edit1 and into a bare edit control in this same Wine, one after the other,
// three times each: the fastest of each must be within a tenth of the other (and the noise of
// measuring), and the text kept whole. Wine's edit control takes time growing with the square of a
// run of digits (its bidirectional pass looks back over the whole run from every digit), which is
// Wine's, and which the program must not add to; the sizes keep the test short.
void LongPastes(const std::wstring& path) {
    Program program(path);
    Check(program.Started(), "the window is shown");
    if (!program.Started()) return;
    BareEdit bare(path, program);
    for (const std::size_t length : {10 * kKilobyte, 30 * kKilobyte}) {
        const std::wstring pasted = Digits(length);
        const std::string what = "a paste of " + Size(length) + " of digits";
        Cost own{true, milliseconds::max(), milliseconds::max()};
        Cost control = own;
        bool whole = true;
        for (int round = 0; round < 3 && own.done; ++round) {
            const Cost c = bare.Paste(pasted, kPasteGiveUp);
            whole = whole && TextOf(bare.Edit()) == pasted;
            const Cost p = PasteIntoProgram(program, pasted, kPasteGiveUp);
            if (!p.done) {
                own.done = false;
                break;
            }
            whole = whole && TextOf(program["Edit1"]) == pasted;
            Note(what + ", round " + std::to_string(round + 1) + ": the edit control " + c.Shown() + "; the program " +
                 p.Shown());
            own.wall = std::min(own.wall, p.wall), own.processor = std::min(own.processor, p.processor);
            control.wall = std::min(control.wall, c.wall), control.processor = std::min(control.processor, c.processor);
        }
        Check(own.done, what + ": the window answers", own.done ? "" : "still busy after 30 s");
        if (!own.done) return;
        Check(whole, what + ": the text is kept whole, in the program and in the bare control");
        const double ratio = double(own.processor.count()) / double(std::max<long long>(1, control.processor.count()));
        const bool within = double(own.processor.count()) <= (1 + kAllowedShare) * double(control.processor.count()) +
                                                                  double(kNoise.count());
        Check(within, what + ": the program adds at most a tenth to the edit control's own cost",
              "fastest of three: the program " + own.Shown() + ", the edit control " + control.Shown() + ", ratio " +
                  std::to_string(ratio));
    }
    // The diameter box's edit line holds at most its limit of a megabyte pasted, and quickly: within
    // 2 s of the program's processor time (on the clock, a busy machine has taken longer).
    const std::wstring megabyte = Digits(kMegabyte);
    const HWND line = program.ComboEdit();
    program.Activate();
    PutOnClipboard(megabyte);
    Click(line);
    WaitFor([&] { return program.Focus() == line; });
    Press(VK_HOME), Press(VK_END, {VK_SHIFT});
    const Cost cost = TimedCtrlV(program.Form(), line, program.MainThread(), form::kDiameterTextLimit, kPasteGiveUp);
    Check(cost.done && cost.processor <= std::chrono::seconds(2) && TextOf(line) == megabyte.substr(0, form::kDiameterTextLimit),
          "a paste of 1 MB of digits into the diameter box: its first " + std::to_string(form::kDiameterTextLimit) +
              " characters within 2 s of processor time",
          cost.Shown());
}

// One paste of `kilobytes` of digits, into Edit1 of the program or into the bare edit control,
// measured: for sizes the suite cannot wait for (a megabyte takes Wine's control many minutes).
void PasteCost(const std::wstring& path, std::size_t kilobytes, bool intoProgram) {
    constexpr auto kHours = std::chrono::hours(6);
    Program program(path);
    Check(program.Started(), "the window is shown");
    if (!program.Started()) return;
    const std::wstring pasted = Digits(kilobytes * kKilobyte);
    const std::string what = "a paste of " + Size(pasted.size()) + " of digits into " +
                             (intoProgram ? "the program's Edit1" : "a bare edit control");
    std::optional<BareEdit> bare;
    if (!intoProgram) bare.emplace(path, program);
    const Cost cost = intoProgram ? PasteIntoProgram(program, pasted, kHours) : bare->Paste(pasted, kHours);
    Note(what + ": " + cost.Shown());
    Check(cost.done && TextOf(intoProgram ? program["Edit1"] : bare->Edit()) == pasted, what + ": the text is kept whole");
}

int BareEditHost(const std::wstring& programPath, int width, int height) {
    ACTCTXW context{};
    context.cbSize = sizeof context;
    context.dwFlags = ACTCTX_FLAG_RESOURCE_NAME_VALID;
    context.lpSource = programPath.c_str();
    context.lpResourceName = CREATEPROCESS_MANIFEST_RESOURCE_ID;
    const HANDLE manifest = CreateActCtxW(&context);
    ULONG_PTR cookie = 0;
    if (manifest == INVALID_HANDLE_VALUE || !ActivateActCtx(manifest, &cookie)) return 1;
    const HINSTANCE instance = GetModuleHandleW(nullptr);
    const HWND frame = CreateWindowExW(0, L"STATIC", kBareTitle, WS_POPUP | WS_VISIBLE | WS_BORDER, 600, 500, width + 20,
                                       height + 20, nullptr, nullptr, instance, nullptr);
    const HWND edit = CreateWindowExW(WS_EX_CLIENTEDGE, L"EDIT", L"", WS_CHILD | WS_VISIBLE | WS_TABSTOP | ES_AUTOHSCROLL,
                                      10, 10, width, height, frame, nullptr, instance, nullptr);
    DeactivateActCtx(0, cookie);
    // The common controls' edit control, as in the program's window, or no measure.
    HMODULE module = nullptr;
    wchar_t file[MAX_PATH] = L"";
    GetModuleHandleExW(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                       reinterpret_cast<LPCWSTR>(GetWindowLongPtrW(edit, GWLP_WNDPROC)), &module);
    GetModuleFileNameW(module, file, MAX_PATH);
    const std::wstring_view name(file);
    if (name.size() < 12 || _wcsicmp(file + name.size() - 12, L"comctl32.dll") != 0) {
        std::printf("the bare edit control's window procedure is in %ls, not the common controls\n", file);
        return 1;
    }
    const HFONT font = WindowFont();
    SendMessageW(edit, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
    SendMessageW(edit, EM_SETLIMITTEXT, 0, 0);
    MSG message;
    while (GetMessageW(&message, nullptr, 0, 0) > 0) {
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
    DestroyWindow(frame);
    DeleteObject(font);
    ReleaseActCtx(manifest);
    return 0;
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
