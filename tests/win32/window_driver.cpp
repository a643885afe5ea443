// Drives the real rebarcalc.exe as a user does, with key presses and mouse clicks through
// SendInput, and reads every control back from outside the program with window messages, as a
// second program (or a screen reader) sees them. One run goes through the whole table of cases,
// because each start of Wine costs seconds.
//
//   window_driver.exe PATH\rebarcalc.exe                      run the window's own cases
//   window_driver.exe PATH\rebarcalc.exe --scenarios [NAME]   run the shared scenarios (those whose
//                                                             names hold NAME), one start each
//   window_driver.exe PATH\rebarcalc.exe --comma              the same under a comma locale
//   window_driver.exe PATH\rebarcalc.exe --long-paste         paste digits into Edit1 and into a bare edit
//                                                             control, compare the times
//   window_driver.exe PATH\rebarcalc.exe --paste-cost KB program|edit
//                                                             time one paste of KB kilobytes of digits
//                                                             into Edit1 or into a bare edit control
//   window_driver.exe PATH\rebarcalc.exe --picture OUT.bmp    save the window's client area
//   window_driver.exe PATH\rebarcalc.exe --screen OUT.bmp     save the whole screen with the window on it
//   window_driver.exe PATH\rebarcalc.exe --startup N          start it N times, time each to shown
//   window_driver.exe PATH\rebarcalc.exe --density            placement and fonts alone (any dpi)
//   window_driver.exe PATH\rebarcalc.exe --failure-boxes [DIR] boxes for texts too long for the screen
//   window_driver.exe PATH\rebarcalc.exe --right-to-left [DIR] the window under a right-to-left locale
//                                                  (DIR: where to save pictures of what was checked)
//   window_driver.exe PATH\rebarcalc.exe --colours [DIR]  readable in the session's colour scheme and
//                                                  in another switched while it runs
//
// Prints one line per check and exits with 1 when any failed.

#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "Cases.h"
#include "Driver.h"
#include "Scenarios.h"
#include "calc/decimal_separator.h"
#include "form/Texts.h"
#include "form/Window.h"

#include "WideText.h"

using namespace driver;

namespace {

// The user's decimal separator, as the regional settings hold it.
std::wstring DecimalSeparator() {
    wchar_t separator[8] = {};
    GetLocaleInfoEx(LOCALE_NAME_USER_DEFAULT, LOCALE_SDECIMAL, separator, 8);
    return separator;
}

// The client area as the screen shows it.
bool SavePicture(HWND window, const std::wstring& path) {
    RECT client{};
    GetClientRect(window, &client);
    MapWindowPoints(window, nullptr, reinterpret_cast<POINT*>(&client), 2);
    return SaveBmp(GrabScreen(client), path);
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
    if (argc >= 3 && argc <= 4 && std::wstring_view(argv[2]) == L"--failure-boxes")
        return FailureBoxes(argv[1], argc == 4 ? argv[3] : L"");
    if (argc >= 3 && argc <= 4 && std::wstring_view(argv[2]) == L"--colours")
        return ColourSchemes(argv[1], argc == 4 ? argv[3] : L"");
    if (argc >= 3 && argc <= 4 && std::wstring_view(argv[2]) == L"--right-to-left")
        return RightToLeft(argv[1], argc == 4 ? argv[3] : L"");
    if ((argc == 3 || argc == 4) &&
        (std::wstring_view(argv[2]) == L"--scenarios" || std::wstring_view(argv[2]) == L"--comma")) {
        // The table's numbers are written with a full stop and shown with the separator the regional
        // settings give, which the comma run checks is a comma: a program that never read the
        // setting would pass under a full stop as well.
        calc::SetDecimalSeparator(form::DecimalSeparatorFrom(std::u16string(DecimalSeparator().begin(), DecimalSeparator().end())));
        if (std::wstring_view(argv[2]) == L"--comma")
            Check(DecimalSeparator() == L",", "the regional settings' decimal separator is a comma", Narrow(DecimalSeparator()));
        // Every scenario runs in the full-stop locale; under the comma one, the worked example is
        // enough to show that every number the window writes takes the separator.
        const bool comma = std::wstring_view(argv[2]) == L"--comma";
        // A name picks the scenarios whose names hold it, to look into one.
        const std::string only = argc == 4 ? Narrow(argv[3]) : std::string();
        Scenarios(argv[1], [comma, &only](const scenarios::Scenario& scenario) {
            if (!only.empty() && scenario.name.find(only) == std::string_view::npos) return false;
            return !comma || scenario.name == scenarios::All().front().name;
        });
        std::printf("%d checks, %d failed\n", g_checks, g_failures);
        return g_failures == 0 ? 0 : 1;
    }
    if (argc == 3 && std::wstring_view(argv[2]) == L"--long-paste") {
        LongPastes(argv[1]);
        std::printf("%d checks, %d failed\n", g_checks, g_failures);
        return g_failures == 0 ? 0 : 1;
    }
    if (argc == 5 && std::wstring_view(argv[2]) == L"--bare-edit") return BareEditHost(argv[1], std::stoi(argv[3]), std::stoi(argv[4]));
    if (argc == 5 && std::wstring_view(argv[2]) == L"--paste-cost") {
        PasteCost(argv[1], std::size_t(std::stoul(argv[3])), std::wstring_view(argv[4]) == L"program");
        std::printf("%d checks, %d failed\n", g_checks, g_failures);
        return g_failures == 0 ? 0 : 1;
    }
    if (argc == 3 && std::wstring_view(argv[2]) == L"--density") {
        // Real pixels: a program unaware of the density would be shown scaled coordinates.
        SetProcessDPIAware();
        // Texts at every density: the layout follows the height of "0", and a stand-in font's widths
        // do not follow its height exactly (under Wine at 192 dpi "0" in DejaVu Sans Condensed is
        // 25 pixels high, not 26, while its texts draw twice as wide), so the text boxes grow to
        // their placeholders.
        DensityAndFonts(argv[1], true);
        std::printf("%d checks, %d failed\n", g_checks, g_failures);
        return g_failures == 0 ? 0 : 1;
    }
    if (argc != 2 && argc != 4) {
        std::fputs("usage: window_driver PATH\\rebarcalc.exe [--scenarios [NAME] | --comma | --density | --picture OUT.bmp | --screen OUT.bmp | --startup N]\n",
                   stderr);
        return 2;
    }
    if (argc == 4 && std::wstring_view(argv[2]) == L"--picture") {
        Program program(argv[1]);
        if (!program.Started()) return 1;
        // Painted a moment after it is shown.
        std::this_thread::sleep_for(std::chrono::seconds(1));
        return SavePicture(program.Form(), argv[3]) ? 0 : 1;
    }
    if (argc == 4 && std::wstring_view(argv[2]) == L"--screen") {
        SetProcessDPIAware();
        Program program(argv[1]);
        if (!program.Started()) return 1;
        std::this_thread::sleep_for(std::chrono::seconds(1));
        return SaveBmp(GrabScreen({0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)}), argv[3]) ? 0 : 1;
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
            EnterOnButtons(program);
            Announcement(program);
            ClickWhileInBackground(program);
            AboutDialogKeys(program);
            TextBoxKeys(program);
            LongPaste(program);
            Names(program);
            TextBoxes(program);
            AnnouncementsThroughActiveAccessibility(program);
            CopyResults(program);
            PostMessageW(program.Form(), WM_CLOSE, 0, 0);
            DWORD code = 1;
            const bool ended = WaitForSingleObject(program.Process(), 10000) == WAIT_OBJECT_0 &&
                               GetExitCodeProcess(program.Process(), &code);
            Check(ended && code == 0, "closing the window ends the program with exit code 0");
        }
    }

    DensityAndFonts(argv[1], true);

    CoUninitialize();
    std::printf("%d checks, %d failed\n", g_checks, g_failures);
    return g_failures == 0 ? 0 : 1;
}
