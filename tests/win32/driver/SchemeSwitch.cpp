// Loaded into the program under test by the window driver, to switch the colour scheme from inside
// the program's process, as a user's switch reaches it on Windows. Wine keeps each process's system
// colours to itself: SetSysColors called in another process tells the program of a change
// (WM_SYSCOLORCHANGE) but leaves its GetSysColor as it was. Called here, it changes them where the
// program reads them and sends every window the same message.

#include "SchemeSwitch.h"

namespace {

HMODULE g_self = nullptr;

DWORD WINAPI Switch(void*) {
    const HANDLE mapping = OpenFileMappingW(FILE_MAP_READ | FILE_MAP_WRITE, FALSE, driver::kSchemeSwitchMapping);
    if (mapping) {
        if (auto* request = static_cast<driver::SchemeSwitch*>(
                MapViewOfFile(mapping, FILE_MAP_READ | FILE_MAP_WRITE, 0, 0, sizeof(driver::SchemeSwitch)))) {
            HIGHCONTRASTW contrast{};
            contrast.cbSize = sizeof contrast;
            contrast.dwFlags = HCF_AVAILABLE | (request->highContrast ? HCF_HIGHCONTRASTON : 0);
            // First, as Windows applies a contrast theme's own colours with it; the scheme's follow.
            request->contrastSet = SystemParametersInfoW(SPI_SETHIGHCONTRAST, sizeof contrast, &contrast,
                                                         SPIF_SENDCHANGE);
            request->coloursSet = SetSysColors(request->count, request->elements, request->values);
            InterlockedExchange(&request->done, 1);
            UnmapViewOfFile(request);
        }
        CloseHandle(mapping);
    }
    FreeLibraryAndExitThread(g_self, 0);
}

}  // namespace

extern "C" BOOL WINAPI DllMain(HINSTANCE self, DWORD reason, void*) {
    if (reason != DLL_PROCESS_ATTACH) return TRUE;
    g_self = self;
    // Not under the loader's lock: the switch sends messages to the program's windows.
    const HANDLE thread = CreateThread(nullptr, 0, Switch, nullptr, 0, nullptr);
    if (thread) CloseHandle(thread);
    return TRUE;
}
