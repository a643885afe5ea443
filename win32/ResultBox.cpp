#include "ResultBox.h"

#include <commctrl.h>
#include <windowsx.h>

#include "Application.h"
#include "WideText.h"
#include "form/Texts.h"

namespace ResultBox {

namespace {

enum Command : UINT { kCopy = 1, kSelectAll };

// The control's text is the whole result, however cut it is painted. The control copies only its
// selection, so what form's rule takes is selected for the copy and the user's selection put back.
void Copy(HWND result) {
    DWORD start = 0;
    DWORD end = 0;
    SendMessageW(result, EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
    const form::TextSpan copied = form::CopiedByMenu(start, end, std::size_t(GetWindowTextLengthW(result)));
    const bool reselect = copied.start != start || copied.end != end;
    if (reselect) SendMessageW(result, EM_SETSEL, copied.start, copied.end);
    SendMessageW(result, WM_COPY, 0, 0);
    if (reselect) SendMessageW(result, EM_SETSEL, start, end);
}

// The control's own menu offers what a read-only text cannot do (cut, paste, delete, undo), in the
// system's language; the program's is Russian, and a result can only be copied.
void ShowMenu(HWND result, LPARAM where) {
    POINT at{GET_X_LPARAM(where), GET_Y_LPARAM(where)};
    if (where == -1) {  // from the keyboard: at the result itself
        at = {0, 0};
        ClientToScreen(result, &at);
    }
    const HMENU menu = CreatePopupMenu();
    // Each chosen by its first letter, as a Windows menu's items are; Ctrl+C is the control's own.
    AppendMenuW(menu, MF_STRING, kCopy, (L"&" + Widen(form::kCopy) + L"\tCtrl+C").c_str());
    AppendMenuW(menu, MF_STRING, kSelectAll, (L"&" + Widen(form::kSelectAll)).c_str());
    const UINT chosen = UINT(TrackPopupMenu(menu, TPM_RETURNCMD | TPM_RIGHTBUTTON | TPM_NONOTIFY, at.x, at.y, 0,
                                            result, nullptr));
    DestroyMenu(menu);
    if (chosen == kCopy) Copy(result);
    if (chosen == kSelectAll) {
        SetFocus(result);
        SendMessageW(result, EM_SETSEL, 0, -1);
    }
}

LRESULT CALLBACK Proc(HWND result, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR, DWORD_PTR data) {
    return RunGuarded([&]() -> LRESULT {
        auto* painter = reinterpret_cast<Painter*>(data);
        switch (message) {
        case WM_PAINT:
            if (GetFocus() == result) break;
            {
                PAINTSTRUCT paint;
                const HDC dc = BeginPaint(result, &paint);
                RECT box{};
                GetClientRect(result, &box);
                (*painter)(result, dc, box);
                EndPaint(result, &paint);
            }
            return 0;
        case WM_SETFOCUS: {
            const LRESULT handled = DefSubclassProc(result, message, wParam, lParam);
            InvalidateRect(result, nullptr, TRUE);
            return handled;
        }
        case WM_KILLFOCUS: {
            const LRESULT handled = DefSubclassProc(result, message, wParam, lParam);
            SendMessageW(result, EM_SETSEL, 0, 0);
            SendMessageW(result, EM_SCROLLCARET, 0, 0);
            InvalidateRect(result, nullptr, TRUE);
            return handled;
        }
        case WM_SETFONT: {
            // Text at the box's very edge, where a painted label puts it.
            const LRESULT handled = DefSubclassProc(result, message, wParam, lParam);
            SendMessageW(result, EM_SETMARGINS, EC_LEFTMARGIN | EC_RIGHTMARGIN, 0);
            return handled;
        }
        case WM_CONTEXTMENU:
            ShowMenu(result, lParam);
            return 0;
        case WM_NCDESTROY:
            RemoveWindowSubclass(result, Proc, 0);
            delete painter;
            break;
        default:
            break;
        }
        return DefSubclassProc(result, message, wParam, lParam);
    });
}

}  // namespace

void Attach(HWND result, Painter painter) {
    SetWindowSubclass(result, Proc, 0, reinterpret_cast<DWORD_PTR>(new Painter(std::move(painter))));
}

}  // namespace ResultBox
