#include "Announce.h"

#include <oleauto.h>

#include <string_view>

namespace Announce {

namespace {

// NotificationKind_ActionCompleted and NotificationProcessing_ImportantMostRecent: a new
// announcement replaces one not yet read.
constexpr int kActionCompleted = 2;
constexpr int kImportantMostRecent = 1;

using HostProviderFromHwnd = HRESULT WINAPI(HWND, IUnknown**);
using RaiseNotificationEvent = HRESULT WINAPI(IUnknown*, int, int, BSTR, BSTR);
using AllocateString = BSTR WINAPI(const OLECHAR*, UINT);
using FreeString = void WINAPI(BSTR);

struct Automation {
    HostProviderFromHwnd* hostProvider = nullptr;
    RaiseNotificationEvent* raiseNotification = nullptr;
    AllocateString* allocateString = nullptr;
    FreeString* freeString = nullptr;
};

template <typename Function>
Function* Find(HMODULE module, const char* name) {
    return module ? reinterpret_cast<Function*>(reinterpret_cast<void*>(GetProcAddress(module, name))) : nullptr;
}

// Looked up at the first announcement, from the system folder only: loading the automation and
// OLE libraries at start would cost every start a good part of its time, for a feature used
// later or never. Where a function is missing there is no notification to raise.
const Automation& Functions() {
    static const Automation functions = [] {
        const HMODULE core = LoadLibraryExW(L"uiautomationcore.dll", nullptr, LOAD_LIBRARY_SEARCH_SYSTEM32);
        const HMODULE ole = core ? LoadLibraryExW(L"oleaut32.dll", nullptr, LOAD_LIBRARY_SEARCH_SYSTEM32) : nullptr;
        return Automation{Find<HostProviderFromHwnd>(core, "UiaHostProviderFromHwnd"),
                          Find<RaiseNotificationEvent>(core, "UiaRaiseNotificationEvent"),
                          Find<AllocateString>(ole, "SysAllocStringLen"), Find<FreeString>(ole, "SysFreeString")};
    }();
    return functions;
}

bool Notify(HWND control, const std::wstring& text) {
    const Automation& automation = Functions();
    if (!automation.hostProvider || !automation.raiseNotification || !automation.allocateString ||
        !automation.freeString)
        return false;
    IUnknown* provider = nullptr;
    if (FAILED(automation.hostProvider(control, &provider)) || !provider) return false;
    const BSTR display = automation.allocateString(text.data(), UINT(text.size()));
    const std::wstring_view activityId = L"rebarcalc.announcement";
    const BSTR activity = automation.allocateString(activityId.data(), UINT(activityId.size()));
    const HRESULT raised = automation.raiseNotification(provider, kActionCompleted, kImportantMostRecent,
                                                        display, activity);
    automation.freeString(activity);
    automation.freeString(display);
    provider->Release();
    return SUCCEEDED(raised);
}

}  // namespace

void Say(HWND window, const std::wstring& text) {
    HWND focus = GetFocus();
    if (!focus || !IsChild(window, focus)) focus = window;
    if (!Notify(focus, text)) NotifyWinEvent(EVENT_OBJECT_NAMECHANGE, focus, OBJID_CLIENT, CHILDID_SELF);
}

}  // namespace Announce
