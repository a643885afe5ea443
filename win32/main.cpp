#include <windows.h>

#include <commctrl.h>

#include "Application.h"
#include "Unit1.h"

// No command line is read; the show command (maximised, minimised without activation) is the
// one Windows passes with the start.
int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR, int show) {
    // Held until the process ends, by the system: the installer and the uninstaller look for it and
    // will not replace or remove the program while any copy of it runs, in any user's session
    // (cmake/windows/installer.nsi.in names it too). Starting without it only loses that protection.
    CreateMutexW(nullptr, FALSE, L"Global\\rebarcalc.running");
    Application::ReadDecimalSeparator();
    const INITCOMMONCONTROLSEX classes{sizeof(INITCOMMONCONTROLSEX), ICC_STANDARD_CLASSES};
    InitCommonControlsEx(&classes);

    TForm1* form = TForm1::Create(instance);
    if (!form) return 1;
    ShowWindow(form->Handle(), show);

    MSG message;
    BOOL got;
    while ((got = GetMessageW(&message, nullptr, 0, 0)) != 0) {
        if (got == -1) break;
        // A failure outside any window procedure of ours (none is expected) is reported the same way.
        RunGuarded([&]() -> LRESULT {
            if (!form->PreTranslate(message)) {
                TranslateMessage(&message);
                DispatchMessageW(&message);
            }
            return 0;
        });
    }
    return int(message.wParam);
}
