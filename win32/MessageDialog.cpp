#include "MessageDialog.h"

#include <commctrl.h>

#include <algorithm>
#include <stdexcept>
#include <string_view>
#include <vector>

#include "Dpi.h"
#include "Guard.h"
#include "WideText.h"
#include "form/Dialog.h"
#include "form/Texts.h"
#include "resource.h"

namespace {

enum class Kind { Message, Failure };

struct Dialog {
    Kind kind;
    std::wstring text;               // whole, as Ctrl+C copies it
    std::vector<std::wstring> lines;  // as painted
    HFONT font = nullptr;
    int lineHeight = 0;
};

// Every line is painted with its characters at the offsets measured for it. Left to place the glyphs
// itself, Wine draws a line about 5 % wider than it measures it: a static control sized by DrawText
// cut the About text's full stop, and the system's error box cut the ends of long lines.
int LineWidth(HDC dc, std::wstring_view line) {
    SIZE size{};
    GetTextExtentPoint32W(dc, line.data(), int(line.size()), &size);
    return int(size.cx);
}

void PaintLine(HDC dc, int x, int y, std::wstring_view line) {
    if (line.empty()) return;
    std::vector<int> extents(line.size());
    SIZE size{};
    GetTextExtentExPointW(dc, line.data(), int(line.size()), 0, nullptr, extents.data(), &size);
    std::vector<int> advances(line.size());
    for (std::size_t i = 0; i < line.size(); ++i) advances[i] = extents[i] - (i ? extents[i - 1] : 0);
    ExtTextOutW(dc, x, y, 0, nullptr, line.data(), UINT(line.size()), advances.data());
}

// Breaks `text` into lines for the room form gives it and keeps those that are shown, each
// measured as it is painted. Returns the text a screen reader reads: the whole text, or, when lines
// were left out, the text of the lines shown with the line of "…" in place of the others.
std::wstring FitText(HDC dc, const std::wstring& text, const form::DialogRoom& room, std::vector<std::wstring>& shown) {
    const form::DialogText fitted = form::FitDialogText(
        std::u16string_view(reinterpret_cast<const char16_t*>(text.data()), text.size()), room,
        [dc](std::u16string_view run) {
            return double(LineWidth(dc, std::wstring_view(reinterpret_cast<const wchar_t*>(run.data()), run.size())));
        });
    shown.clear();
    for (const std::u16string& line : fitted.lines) shown.emplace_back(line.begin(), line.end());
    return std::wstring(fitted.read.begin(), fitted.read.end());
}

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

bool Held(int key) { return (GetKeyState(key) & 0x8000) != 0; }

// The OK button has the keyboard, so the copy keys arrive there; form says which copy.
LRESULT CALLBACK ButtonProc(HWND button, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR, DWORD_PTR) {
    return RunGuarded([&]() -> LRESULT {
        if (message != WM_KEYDOWN) return DefSubclassProc(button, message, wParam, lParam);
        const HWND dialog = GetParent(button);
        const auto* state = reinterpret_cast<const Dialog*>(GetWindowLongPtrW(dialog, DWLP_USER));
        form::DialogKeystroke keystroke;
        if (wParam == 'C') keystroke.key = form::DialogKey::C;
        if (wParam == VK_INSERT) keystroke.key = form::DialogKey::Insert;
        keystroke.ctrl = Held(VK_CONTROL);
        keystroke.shift = Held(VK_SHIFT);
        keystroke.alt = Held(VK_MENU);
        const form::DialogCopy copy = form::DialogCopyKey(
            state->kind == Kind::Message ? form::DialogKind::Message : form::DialogKind::Failure, keystroke);
        if (!copy.copies) return DefSubclassProc(button, message, wParam, lParam);
        if (copy.beeps) MessageBeep(MB_OK);
        CopyToClipboard(dialog, Widen(form::ClipboardText(Narrow(WindowText(dialog)), Narrow(state->text), form::kOk)));
        return 0;
    });
}

// Sizes the dialog around its icon, its text (lines no wider than half the monitor's work area, no
// more of them than half its height holds) and the button centred under them, and centres the
// dialog in that work area.
void Arrange(HWND dialog, Dialog& state) {
    const UINT dpi = Dpi::OfWindow(dialog);
    LOGFONTW face = Dpi::MessageFont(dpi);
    state.font = CreateFontIndirectW(&face);
    const HWND label = GetDlgItem(dialog, IDC_MESSAGE_TEXT);
    const HWND ok = GetDlgItem(dialog, IDOK);
    SendMessageW(label, WM_SETFONT, reinterpret_cast<WPARAM>(state.font), FALSE);
    SendMessageW(ok, WM_SETFONT, reinterpret_cast<WPARAM>(state.font), FALSE);
    SetWindowTextW(ok, Widen(form::kOk).c_str());
    SetWindowTextW(dialog, Widen(form::kTitle).c_str());

    MONITORINFO monitor{};
    monitor.cbSize = sizeof monitor;
    GetMonitorInfoW(MonitorFromWindow(GetWindow(dialog, GW_OWNER), MONITOR_DEFAULTTOPRIMARY), &monitor);
    const RECT work = monitor.rcWork;

    // Measured where it is painted: in a bitmap.
    const HDC screen = GetDC(dialog);
    const HDC dc = CreateCompatibleDC(screen);
    ReleaseDC(dialog, screen);
    const HGDIOBJ old = SelectObject(dc, state.font);
    TEXTMETRICW metrics{};
    GetTextMetricsW(dc, &metrics);
    state.lineHeight = int(metrics.tmHeight);
    const int margin = 2 * int(metrics.tmAveCharWidth);
    const int iconSize = state.kind == Kind::Failure ? MulDiv(32, int(dpi), USER_DEFAULT_SCREEN_DPI) : 0;
    // Beside the text: the margins, the icon and the frame.
    RECT frame{0, 0, 0, 0};
    frame = Dpi::WindowRectFor(frame, DWORD(GetWindowLongPtrW(dialog, GWL_STYLE)),
                               DWORD(GetWindowLongPtrW(dialog, GWL_EXSTYLE)), dpi);
    const int beside = (iconSize ? margin + iconSize + margin : margin) + margin + (frame.right - frame.left);
    const form::DialogRoom room =
        form::DialogTextRoom(work.right - work.left, work.bottom - work.top, state.lineHeight, beside);
    const std::wstring shown = FitText(dc, state.text, room, state.lines);
    int textWidth = 0;
    for (const std::wstring& line : state.lines) textWidth = std::max(textWidth, LineWidth(dc, line));
    // A glyph's ink can run a pixel or two past its advance (the last one's too).
    textWidth += MulDiv(2, int(dpi), USER_DEFAULT_SCREEN_DPI);
    const int okWidth = LineWidth(dc, Widen(form::kOk));
    SelectObject(dc, old);
    DeleteDC(dc);
    SetWindowTextW(label, shown.c_str());
    const int textHeight = int(state.lines.size()) * state.lineHeight;

    if (iconSize) {
        const auto icon = static_cast<HICON>(LoadImageW(nullptr, IDI_ERROR, IMAGE_ICON, iconSize, iconSize, LR_SHARED));
        const HWND picture = CreateWindowExW(0, L"STATIC", nullptr, WS_CHILD | WS_VISIBLE | SS_ICON, margin, margin,
                                             iconSize, iconSize, dialog, nullptr, GetModuleHandleW(nullptr), nullptr);
        SendMessageW(picture, STM_SETICON, reinterpret_cast<WPARAM>(icon), 0);
        SetWindowPos(picture, nullptr, margin, margin, iconSize, iconSize, SWP_NOZORDER | SWP_NOACTIVATE);
    }
    const int textLeft = iconSize ? margin + iconSize + margin : margin;
    const int top = margin + std::max(0, (iconSize - textHeight) / 2);
    const int buttonWidth = std::max(MulDiv(75, int(dpi), 96), okWidth + 2 * margin);
    const int buttonHeight = MulDiv(23, int(dpi), 96);
    const int buttonTop = margin + std::max(textHeight, iconSize) + margin;
    const int clientWidth = std::max(textLeft + textWidth + margin, buttonWidth + 2 * margin);
    const int clientHeight = buttonTop + buttonHeight + margin;
    SetWindowPos(label, nullptr, textLeft, top, textWidth, textHeight, SWP_NOZORDER | SWP_NOACTIVATE);
    SetWindowPos(ok, nullptr, (clientWidth - buttonWidth) / 2, buttonTop, buttonWidth, buttonHeight,
                 SWP_NOZORDER | SWP_NOACTIVATE);

    RECT window{0, 0, clientWidth, clientHeight};
    window = Dpi::WindowRectFor(window, DWORD(GetWindowLongPtrW(dialog, GWL_STYLE)),
                                DWORD(GetWindowLongPtrW(dialog, GWL_EXSTYLE)), dpi);
    const int width = window.right - window.left;
    const int height = window.bottom - window.top;
    // The caption stays on the work area even where a tiny one cannot hold the whole box.
    SetWindowPos(dialog, nullptr, std::max(int(work.left), int(work.left + (work.right - work.left - width) / 2)),
                 std::max(int(work.top), int(work.top + (work.bottom - work.top - height) / 2)), width, height,
                 SWP_NOZORDER | SWP_NOACTIVATE);
}

// Painted in a bitmap and copied at once, so that the lines never flicker.
void PaintText(const Dialog& state, const DRAWITEMSTRUCT& item) {
    const int width = item.rcItem.right - item.rcItem.left;
    const int height = item.rcItem.bottom - item.rcItem.top;
    const HDC memory = CreateCompatibleDC(item.hDC);
    const HBITMAP bitmap = CreateCompatibleBitmap(item.hDC, std::max(1, width), std::max(1, height));
    const HGDIOBJ oldBitmap = SelectObject(memory, bitmap);
    RECT line{0, 0, width, height};
    FillRect(memory, &line, GetSysColorBrush(COLOR_BTNFACE));
    SetBkMode(memory, TRANSPARENT);
    // The text colour the system pairs with the dialog's face, so that every scheme reads.
    SetTextColor(memory, GetSysColor(COLOR_BTNTEXT));
    const HGDIOBJ oldFont = SelectObject(memory, state.font);
    for (const std::wstring& text : state.lines) {
        PaintLine(memory, 0, line.top, text);
        line.top += state.lineHeight;
    }
    BitBlt(item.hDC, item.rcItem.left, item.rcItem.top, width, height, memory, 0, 0, SRCCOPY);
    SelectObject(memory, oldFont);
    SelectObject(memory, oldBitmap);
    DeleteObject(bitmap);
    DeleteDC(memory);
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
        case WM_DRAWITEM: {
            const auto* state = reinterpret_cast<const Dialog*>(GetWindowLongPtrW(dialog, DWLP_USER));
            const auto* item = reinterpret_cast<const DRAWITEMSTRUCT*>(lParam);
            if (!state || item->CtlID != IDC_MESSAGE_TEXT) return FALSE;
            PaintText(*state, *item);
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

void Show(HWND owner, Kind kind, const std::wstring& text) {
    Dialog state{kind, text, {}, nullptr, 0};
    DialogBoxParamW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(IDD_MESSAGE), owner, DialogProc,
                    reinterpret_cast<LPARAM>(&state));
}

}  // namespace

void ShowMessageDialog(HWND owner, const std::wstring& text) { Show(owner, Kind::Message, text); }

void ShowFailureBox(const std::wstring& text) {
    // The dialog disables its owner; the program's other windows (the main window under an open
    // message dialog, say) are disabled here, and enabled again afterwards.
    const HWND active = GetActiveWindow();
    std::vector<HWND> disabled;
    EnumThreadWindows(
        GetCurrentThreadId(),
        [](HWND window, LPARAM list) -> BOOL {
            if (IsWindowVisible(window) && IsWindowEnabled(window)) reinterpret_cast<std::vector<HWND>*>(list)->push_back(window);
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&disabled));
    std::erase(disabled, active);
    for (const HWND window : disabled) EnableWindow(window, FALSE);
    MessageBeep(MB_ICONHAND);
    Show(active, Kind::Failure, text);
    for (const HWND window : disabled)
        if (IsWindow(window)) EnableWindow(window, TRUE);
    if (active && IsWindow(active)) SetActiveWindow(active);
}
