#include "MessageDialog.h"

#include <commctrl.h>

#include <algorithm>
#include <stdexcept>

#include "Application.h"
#include "Dpi.h"
#include "WideText.h"
#include "form/Texts.h"
#include "resource.h"

namespace {

struct Dialog {
    std::wstring text;
    HFONT font = nullptr;
};

void CopyToClipboard(HWND owner, const std::wstring& text) {
    if (!OpenClipboard(owner)) throw std::runtime_error("Cannot open clipboard");
    EmptyClipboard();
    const std::size_t bytes = (text.size() + 1) * sizeof(wchar_t);
    if (HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE, bytes)) {
        if (void* target = GlobalLock(memory)) {
            std::copy_n(text.c_str(), text.size() + 1, static_cast<wchar_t*>(target));
            GlobalUnlock(memory);
            // The clipboard owns the memory once it has taken it.
            if (!SetClipboardData(CF_UNICODETEXT, memory)) GlobalFree(memory);
        } else {
            GlobalFree(memory);
        }
    }
    CloseClipboard();
}

// Ctrl alone with C: the OK button has the keyboard, so the key arrives there.
LRESULT CALLBACK ButtonProc(HWND button, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR, DWORD_PTR) {
    return RunGuarded([&]() -> LRESULT {
        const bool ctrlOnly = (GetKeyState(VK_CONTROL) & 0x8000) && !(GetKeyState(VK_SHIFT) & 0x8000) &&
                              !(GetKeyState(VK_MENU) & 0x8000);
        if (message == WM_KEYDOWN && wParam == 'C' && ctrlOnly) {
            const HWND dialog = GetParent(button);
            MessageBeep(MB_OK);
            const auto* state = reinterpret_cast<const Dialog*>(GetWindowLongPtrW(dialog, DWLP_USER));
            CopyToClipboard(dialog, Widen(form::ClipboardText(Narrow(WindowText(dialog)), Narrow(state->text), form::kOk)));
            return 0;
        }
        return DefSubclassProc(button, message, wParam, lParam);
    });
}

// Sizes the dialog around its text (no line wider than half the monitor's work area) and the
// button centred under it, and centres the dialog on that monitor.
void Arrange(HWND dialog, Dialog& state) {
    const UINT dpi = Dpi::OfWindow(dialog);
    LOGFONTW face = Dpi::MessageFont(dpi);
    state.font = CreateFontIndirectW(&face);
    const HWND label = GetDlgItem(dialog, IDC_MESSAGE_TEXT);
    const HWND ok = GetDlgItem(dialog, IDOK);
    SendMessageW(label, WM_SETFONT, reinterpret_cast<WPARAM>(state.font), FALSE);
    SendMessageW(ok, WM_SETFONT, reinterpret_cast<WPARAM>(state.font), FALSE);
    SetWindowTextW(label, state.text.c_str());
    SetWindowTextW(ok, Widen(form::kOk).c_str());
    SetWindowTextW(dialog, Application::kTitle.c_str());

    MONITORINFO monitor{};
    monitor.cbSize = sizeof monitor;
    GetMonitorInfoW(MonitorFromWindow(GetWindow(dialog, GW_OWNER), MONITOR_DEFAULTTOPRIMARY), &monitor);
    const RECT work = monitor.rcWork;
    const int maxWidth = (work.right - work.left) / 2;

    const HDC dc = GetDC(dialog);
    const HGDIOBJ old = SelectObject(dc, state.font);
    RECT text{0, 0, maxWidth, 0};
    DrawTextW(dc, state.text.c_str(), int(state.text.size()), &text,
              DT_CALCRECT | DT_WORDBREAK | DT_NOPREFIX | DT_EXPANDTABS);
    TEXTMETRICW metrics{};
    GetTextMetricsW(dc, &metrics);
    SelectObject(dc, old);
    ReleaseDC(dialog, dc);

    const int unit = metrics.tmAveCharWidth;
    const int margin = 2 * unit;
    const int buttonWidth = MulDiv(75, int(dpi), 96);
    const int buttonHeight = MulDiv(23, int(dpi), 96);
    const int textWidth = std::max(int(text.right), buttonWidth);
    const int clientWidth = textWidth + 2 * margin;
    const int clientHeight = margin + text.bottom + margin + buttonHeight + margin;
    SetWindowPos(label, nullptr, margin, margin, text.right, text.bottom, SWP_NOZORDER);
    SetWindowPos(ok, nullptr, (clientWidth - buttonWidth) / 2, margin + text.bottom + margin, buttonWidth,
                 buttonHeight, SWP_NOZORDER);

    RECT window{0, 0, clientWidth, clientHeight};
    window = Dpi::WindowRectFor(window, DWORD(GetWindowLongPtrW(dialog, GWL_STYLE)),
                                DWORD(GetWindowLongPtrW(dialog, GWL_EXSTYLE)), dpi);
    const int width = window.right - window.left;
    const int height = window.bottom - window.top;
    SetWindowPos(dialog, nullptr, work.left + (work.right - work.left - width) / 2,
                 work.top + (work.bottom - work.top - height) / 2, width, height, SWP_NOZORDER);
}

INT_PTR CALLBACK DialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
    return RunGuarded([&]() -> LRESULT {
        switch (message) {
        case WM_INITDIALOG: {
            auto* state = reinterpret_cast<Dialog*>(lParam);
            SetWindowLongPtrW(dialog, DWLP_USER, lParam);
            Arrange(dialog, *state);
            SetWindowSubclass(GetDlgItem(dialog, IDOK), ButtonProc, 0, 0);
            return TRUE;
        }
        case WM_COMMAND:
            // OK, Enter and Esc (the dialog manager's IDCANCEL) and the close box all close it.
            if (LOWORD(wParam) == IDOK || LOWORD(wParam) == IDCANCEL) {
                EndDialog(dialog, IDOK);
                return TRUE;
            }
            return FALSE;
        case WM_DESTROY: {
            auto* state = reinterpret_cast<Dialog*>(GetWindowLongPtrW(dialog, DWLP_USER));
            if (state && state->font) DeleteObject(state->font);
            if (state) state->font = nullptr;
            return FALSE;
        }
        default:
            return FALSE;
        }
    });
}

}  // namespace

void ShowMessageDialog(HWND owner, const std::wstring& text) {
    Dialog state{text};
    DialogBoxParamW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(IDD_MESSAGE), owner, DialogProc,
                    reinterpret_cast<LPARAM>(&state));
}
