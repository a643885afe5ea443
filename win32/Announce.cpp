#include "Announce.h"

#include <commctrl.h>
#include <ole2.h>
#include <oleacc.h>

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

// What was said through which control; forgotten when that control loses the focus.
struct Said {
    HWND control = nullptr;
    std::wstring text;
};

Said& LastSaid() {
    static Said said;
    return said;
}

constexpr UINT_PTR kForgetSubclassId = 0x414e;

LRESULT CALLBACK ForgetOnLeave(HWND control, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR, DWORD_PTR) {
    if (message == WM_KILLFOCUS || message == WM_NCDESTROY) {
        if (LastSaid().control == control) LastSaid() = {};
        RemoveWindowSubclass(control, ForgetOnLeave, kForgetSubclassId);
    }
    return DefSubclassProc(control, message, wParam, lParam);
}

// The live setting's property and its "polite" value, as UI Automation defines them; readers
// read a polite region when they have finished what they are saying.
constexpr GUID kLiveSettingProperty{0xc12bcd8e, 0x2a8e, 0x4950, {0x8a, 0xe7, 0x36, 0x25, 0x11, 0x1d, 0x58, 0xeb}};
constexpr LONG kPolite = 1;
constexpr GUID kAccPropServices{0xb5f8350b, 0x0548, 0x48b1, {0xa6, 0xee, 0x88, 0xbd, 0x00, 0xb4, 0xa5, 0xe7}};
// mingw-w64's headers give no __uuidof for this interface.
constexpr GUID kAccPropServicesInterface{0x6e26e776, 0x04f0, 0x495d, {0x80, 0xe4, 0x33, 0x30, 0x35, 0x2e, 0x31, 0x69}};
#ifndef EVENT_OBJECT_LIVEREGIONCHANGED
constexpr DWORD EVENT_OBJECT_LIVEREGIONCHANGED = 0x8019;
#endif

using InitializeCom = HRESULT WINAPI(LPVOID, DWORD);
using CreateInstance = HRESULT WINAPI(REFCLSID, LPUNKNOWN, DWORD, REFIID, LPVOID*);

// Marks the region live through Active Accessibility's annotations, from which UI Automation
// takes the live setting of a control that has no provider of its own. Where annotations are not
// implemented (Wine) the region is still named and its changes still reported.
void MarkPolite(HWND region) {
    const HMODULE ole = LoadLibraryExW(L"ole32.dll", nullptr, LOAD_LIBRARY_SEARCH_SYSTEM32);
    const auto initialize = Find<InitializeCom>(ole, "CoInitializeEx");
    const auto create = Find<CreateInstance>(ole, "CoCreateInstance");
    if (!initialize || !create || FAILED(initialize(nullptr, COINIT_APARTMENTTHREADED))) return;
    IAccPropServices* services = nullptr;
    if (FAILED(create(kAccPropServices, nullptr, CLSCTX_INPROC_SERVER, kAccPropServicesInterface,
                      reinterpret_cast<void**>(&services))) ||
        !services)
        return;
    VARIANT polite{};
    polite.vt = VT_I4;
    polite.lVal = kPolite;
    services->SetHwndProp(region, DWORD(OBJID_CLIENT), CHILDID_SELF, kLiveSettingProperty, polite);
    services->Release();
}

// A static text of no size at the end of the window, made at the first announcement: what it is
// named is what readers read from the live region. It is the window's own control, not one of the
// designed ones, and nobody sees it.
HWND LiveRegion(HWND window) {
    static HWND region = nullptr;
    if (region && IsWindow(region) && GetParent(region) == window) return region;
    region = CreateWindowExW(0, L"STATIC", L"", WS_CHILD | WS_VISIBLE | SS_NOPREFIX, 0, 0, 0, 0, window, nullptr,
                             GetModuleHandleW(nullptr), nullptr);
    if (!region) return nullptr;
    // Last in the window's order, so that no caption finds it between itself and what it labels.
    SetWindowPos(region, HWND_BOTTOM, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    MarkPolite(region);
    return region;
}

}  // namespace

void Say(HWND window, const std::wstring& text) {
    HWND focus = GetFocus();
    if (!focus || !IsChild(window, focus)) focus = window;
    if (Notify(focus, text)) return;
    LastSaid() = {focus, text};
    SetWindowSubclass(focus, ForgetOnLeave, kForgetSubclassId, 0);
    NotifyWinEvent(EVENT_OBJECT_DESCRIPTIONCHANGE, focus, OBJID_CLIENT, CHILDID_SELF);
    if (const HWND region = LiveRegion(window)) {
        SetWindowTextW(region, text.c_str());
        NotifyWinEvent(EVENT_OBJECT_LIVEREGIONCHANGED, region, OBJID_CLIENT, CHILDID_SELF);
    }
}

std::wstring DescriptionOf(HWND control) {
    const Said& said = LastSaid();
    return said.control && said.control == control ? said.text : std::wstring();
}

}  // namespace Announce
