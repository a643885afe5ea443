#include "EditKeys.h"

#include <commctrl.h>

#include <algorithm>

bool EditKey(HWND edit, UINT message, WPARAM key) {
    const bool control = GetKeyState(VK_CONTROL) < 0;
    // Ctrl with Alt is AltGr on many layouts, which types characters.
    if (!control || GetKeyState(VK_MENU) < 0) return false;
    // The characters these keys make: the control would put a box character into the text for
    // Ctrl+Backspace, and some versions beep at Ctrl+A.
    if (message == WM_CHAR) return key == 0x7F || key == 0x01;
    if (message != WM_KEYDOWN) return false;
    if (key == 'A') {
        SendMessageW(edit, EM_SETSEL, 0, -1);
        return true;
    }
    if (key != VK_BACK && key != VK_DELETE) return false;
    if (GetWindowLongPtrW(edit, GWL_STYLE) & ES_READONLY) return true;
    DWORD start = 0;
    DWORD end = 0;
    SendMessageW(edit, EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
    if (start == end) {
        // Ctrl is down, so the control steps over a word (with Shift, it selects from the caret).
        const WPARAM toward = key == VK_BACK ? VK_LEFT : VK_RIGHT;
        DefSubclassProc(edit, WM_KEYDOWN, toward, 1);
        DWORD from = 0;
        DWORD to = 0;
        SendMessageW(edit, EM_GETSEL, reinterpret_cast<WPARAM>(&from), reinterpret_cast<LPARAM>(&to));
        const DWORD stop = key == VK_BACK ? from : to;
        start = std::min(start, stop);
        end = std::max(end, stop);
        SendMessageW(edit, EM_SETSEL, start, end);
        if (start == end) return true;
    }
    SendMessageW(edit, EM_REPLACESEL, TRUE, reinterpret_cast<LPARAM>(L""));
    return true;
}
