#include "Announce.h"

#include <oleauto.h>

namespace Announce {

namespace {

// NotificationKind_ActionCompleted and NotificationProcessing_ImportantMostRecent: a new press
// of the button replaces an announcement not yet read.
constexpr int kActionCompleted = 2;
constexpr int kImportantMostRecent = 1;

using HostProviderFromHwnd = HRESULT WINAPI(HWND, IUnknown**);
using RaiseNotificationEvent = HRESULT WINAPI(IUnknown*, int, int, BSTR, BSTR);

struct Automation {
    HostProviderFromHwnd* hostProvider = nullptr;
    RaiseNotificationEvent* raiseNotification = nullptr;
};

// Looked up once, from the system folder only; where either function is missing there is no
// notification to raise.
const Automation& Functions() {
    static const Automation functions = [] {
        Automation found;
        const HMODULE core = LoadLibraryExW(L"uiautomationcore.dll", nullptr, LOAD_LIBRARY_SEARCH_SYSTEM32);
        if (!core) return found;
        found.hostProvider = reinterpret_cast<HostProviderFromHwnd*>(
            reinterpret_cast<void*>(GetProcAddress(core, "UiaHostProviderFromHwnd")));
        found.raiseNotification = reinterpret_cast<RaiseNotificationEvent*>(
            reinterpret_cast<void*>(GetProcAddress(core, "UiaRaiseNotificationEvent")));
        return found;
    }();
    return functions;
}

bool Notify(HWND control, const std::wstring& text) {
    const Automation& automation = Functions();
    if (!automation.hostProvider || !automation.raiseNotification) return false;
    IUnknown* provider = nullptr;
    if (FAILED(automation.hostProvider(control, &provider)) || !provider) return false;
    const BSTR display = SysAllocStringLen(text.data(), UINT(text.size()));
    const BSTR activity = SysAllocString(L"rebarcalc.results");
    const HRESULT raised = automation.raiseNotification(provider, kActionCompleted, kImportantMostRecent,
                                                        display, activity);
    SysFreeString(activity);
    SysFreeString(display);
    provider->Release();
    return SUCCEEDED(raised);
}

}  // namespace

void Results(HWND window, const std::wstring& text) {
    HWND focus = GetFocus();
    if (!focus || !IsChild(window, focus)) focus = window;
    if (!Notify(focus, text)) NotifyWinEvent(EVENT_OBJECT_NAMECHANGE, focus, OBJID_CLIENT, CHILDID_SELF);
}

}  // namespace Announce
