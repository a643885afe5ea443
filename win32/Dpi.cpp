/*
 * Each function here tries the per-density USER32 call first and falls back to the older
 * system-wide one, keeping the looked-up pointer, null included, in a local static so the search
 * runs once.
 */
#include "Dpi.h"

namespace Dpi {

namespace {

template <typename Function>
Function* FromUser32(const char* name) {
    return reinterpret_cast<Function*>(
        reinterpret_cast<void*>(GetProcAddress(GetModuleHandleW(L"user32.dll"), name)));
}

}  // namespace

UINT OfWindow(HWND window) {
    static const auto getDpiForWindow = FromUser32<UINT WINAPI(HWND)>("GetDpiForWindow");
    if (getDpiForWindow) {
        // Zero means the call failed, as for an invalid handle; the screen's density then answers.
        if (const UINT dpi = getDpiForWindow(window)) return dpi;
    }
    HDC screen = GetDC(nullptr);
    const UINT dpi = UINT(GetDeviceCaps(screen, LOGPIXELSY));
    ReleaseDC(nullptr, screen);
    return dpi ? dpi : USER_DEFAULT_SCREEN_DPI;
}

// FALSE below means no menu bar is allowed for. A client at 0,0 can give negative left and top, so
// take sizes as differences.
RECT WindowRectFor(RECT client, DWORD style, DWORD exStyle, UINT dpi) {
    static const auto adjustForDpi =
        FromUser32<BOOL WINAPI(RECT*, DWORD, BOOL, DWORD, UINT)>("AdjustWindowRectExForDpi");
    if (adjustForDpi)
        adjustForDpi(&client, style, FALSE, exStyle, dpi);
    else
        AdjustWindowRectEx(&client, style, FALSE, exStyle);
    return client;
}

LOGFONTW MessageFont(UINT dpi) {
    static const auto parametersForDpi =
        FromUser32<BOOL WINAPI(UINT, UINT, void*, UINT, UINT)>("SystemParametersInfoForDpi");
    NONCLIENTMETRICSW metrics{};
    // Must be set before either call, which checks it.
    metrics.cbSize = sizeof metrics;
    // The fallback ignores `dpi`.
    if (!(parametersForDpi && parametersForDpi(SPI_GETNONCLIENTMETRICS, sizeof metrics, &metrics, 0, dpi)))
        SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, sizeof metrics, &metrics, 0);
    return metrics.lfMessageFont;
}

}  // namespace Dpi
