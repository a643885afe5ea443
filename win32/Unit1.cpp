#include "Unit1.h"

#include <commctrl.h>
#include <oleacc.h>
#include <windowsx.h>

#include <algorithm>
#include <stdexcept>
#include <utility>

#include "Announce.h"
#include "Application.h"
#include "ControlId.h"
#include "Dpi.h"
#include "EditKeys.h"
#include "Geometry.h"
#include "MessageDialog.h"
#include "ResultBox.h"
#include "WideText.h"
#include "WindowFont.h"
#include "form/Colours.h"
#include "form/Density.h"
#include "form/Texts.h"
#include "form/Window.h"
#include "resource.h"

namespace {

constexpr wchar_t kClassName[] = L"TForm1";

// Whether the user's locale reads right to left.
bool ReadsRightToLeft() {
    DWORD layout = 0;
    GetLocaleInfoEx(LOCALE_NAME_USER_DEFAULT, LOCALE_IREADINGLAYOUT | LOCALE_RETURN_NUMBER,
                    reinterpret_cast<wchar_t*>(&layout), sizeof layout / sizeof(wchar_t));
    return layout == 1;
}

}  // namespace

TForm1* TForm1::Create(HINSTANCE instance) {
    WNDCLASSEXW windowClass{};
    windowClass.cbSize = sizeof windowClass;
    windowClass.lpfnWndProc = WindowProc;
    windowClass.hInstance = instance;
    windowClass.hIcon = static_cast<HICON>(LoadImageW(instance, MAKEINTRESOURCEW(IDI_REBARCALC), IMAGE_ICON,
                                                      GetSystemMetrics(SM_CXICON), GetSystemMetrics(SM_CYICON), 0));
    windowClass.hIconSm = static_cast<HICON>(LoadImageW(instance, MAKEINTRESOURCEW(IDI_REBARCALC), IMAGE_ICON,
                                                        GetSystemMetrics(SM_CXSMICON),
                                                        GetSystemMetrics(SM_CYSMICON), 0));
    windowClass.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    // The ground follows the scheme (WM_ERASEBKGND), not one system colour.
    windowClass.hbrBackground = nullptr;
    windowClass.lpszClassName = kClassName;
    if (!RegisterClassExW(&windowClass)) return nullptr;

    // Lives for the whole run, as the window does; the process ends right after the window.
    auto* form = new TForm1(instance);
    const form::WindowSettings& settings = form::Window();
    if (!CreateWindowExW(kExStyle, kClassName, Application::kTitle.c_str(), kStyle, settings.left, settings.top,
                         0, 0, nullptr, nullptr, instance, form)) {
        delete form;
        return nullptr;
    }
    return form;
}

LRESULT CALLBACK TForm1::WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_NCCREATE) {
        auto* form = static_cast<TForm1*>(reinterpret_cast<CREATESTRUCTW*>(lParam)->lpCreateParams);
        form->m_window = window;
        SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(form));
    }
    auto* form = reinterpret_cast<TForm1*>(GetWindowLongPtrW(window, GWLP_USERDATA));
    if (!form) return DefWindowProcW(window, message, wParam, lParam);
    // A window that fails to make its controls is not made at all.
    const LRESULT onFailure = message == WM_CREATE ? -1 : 0;
    return RunGuarded([&] { return form->OnMessage(message, wParam, lParam); }, onFailure);
}

LRESULT TForm1::OnMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    static const UINT taskbarCreated = RegisterWindowMessageW(L"TaskbarCreated");
    switch (message) {
    case WM_CREATE: {
        ReadColours();
        CreateControls();
        Layout(Dpi::OfWindow(m_window));
        const auto* created = reinterpret_cast<const CREATESTRUCTW*>(lParam);
        Place({created->x, created->y});
        return 0;
    }
    case WM_COMMAND:
        Command(LOWORD(wParam), HIWORD(wParam));
        return 0;
    case WM_PAINT:
        Paint();
        return 0;
    case WM_ERASEBKGND: {
        RECT client{};
        GetClientRect(m_window, &client);
        FillRect(reinterpret_cast<HDC>(wParam), &client, m_ground);
        return 1;
    }
    case WM_CTLCOLORSTATIC: {
        // Captions, and a result while it has the focus and paints itself (a read-only edit asks
        // as a static does), on the window's own ground. The text boxes ask WM_CTLCOLOREDIT and
        // keep the system's window colours.
        const HDC dc = reinterpret_cast<HDC>(wParam);
        SetTextColor(dc, ToColour(m_colours.text));
        SetBkColor(dc, ToColour(m_colours.ground));
        return reinterpret_cast<LRESULT>(m_ground);
    }
    case WM_SYSCOLORCHANGE:
    case WM_THEMECHANGED:
        Recolour();
        break;
    case WM_SETCURSOR: {
        const HWND under = reinterpret_cast<HWND>(wParam);
        const auto found = std::find(m_controls.begin(), m_controls.end(), under);
        if (LOWORD(lParam) == HTCLIENT && under && found != m_controls.end() &&
            form::Controls()[std::size_t(found - m_controls.begin())].handCursor) {
            SetCursor(LoadCursorW(nullptr, IDC_HAND));
            return TRUE;
        }
        break;
    }
    case WM_ACTIVATE:
        Activate(LOWORD(wParam) != WA_INACTIVE);
        return 0;
    case WM_DPICHANGED: {
        // Windows suggests where the window goes; at the new density its frame may no longer fit there.
        const RECT* suggested = reinterpret_cast<const RECT*>(lParam);
        Layout(HIWORD(wParam));
        Place({suggested->left, suggested->top});
        return 0;
    }
    case WM_SETTINGCHANGE:
        // Whatever changed: the notice for the regional settings ("intl") is not the only one
        // that can follow a change of them.
        Application::ReadDecimalSeparator();
        // Turning high contrast on or off is told only as a change of settings.
        Recolour();
        break;
    case WM_DESTROY:
        PostQuitMessage(0);
        return 0;
    case WM_NCDESTROY:
        if (m_font) DeleteObject(m_font);
        m_font = nullptr;
        if (m_ground) DeleteObject(m_ground);
        m_ground = nullptr;
        break;
    default:
        if (message == taskbarCreated) Application::ReadDecimalSeparator();
        break;
    }
    return DefWindowProcW(m_window, message, wParam, lParam);
}

void TForm1::CreateControls() {
    const auto controls = form::Controls();
    m_rightToLeft = form::TextsReadRightToLeft(ReadsRightToLeft());
    m_controls.assign(controls.size(), nullptr);
    m_shown.assign(controls.size(), std::wstring());
    // Right-to-left reading mirrors no position; only the texts read and align from the right.
    const DWORD readingOrder = m_rightToLeft ? WS_EX_RTLREADING | WS_EX_RIGHT | WS_EX_LEFTSCROLLBAR : 0;
    const DWORD staticAlign = m_rightToLeft ? SS_RIGHT : SS_LEFT;
    // Created in reading order, which is also their z-order: screen readers name an edit box or a
    // combo box after the static text just before it in that order and read the window in it, and
    // it sets the focus order for Tab. Where controls overlap, form's rule says which is seen
    // (Uncover).
    for (const std::string_view name : form::ReadingOrder()) {
        const std::size_t index = std::size_t(form::FindControl(name) - controls.data());
        const form::Control& control = controls[index];
        const auto id = reinterpret_cast<HMENU>(static_cast<INT_PTR>(ControlId(control.name)));
        const wchar_t* windowClass = nullptr;
        // Clipped by the siblings above it in z-order, so that the z-order, not the order they
        // happen to paint in, decides what is seen where controls overlap.
        DWORD style = WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS;
        DWORD exStyle = readingOrder;
        switch (control.kind) {
        case form::ControlKind::Shape:
            continue;  // painted by the window
        case form::ControlKind::Label:
            // A result: selectable and copyable, never a tab stop (ResultBox.h).
            windowClass = L"EDIT";
            style |= ES_READONLY | ES_AUTOHSCROLL | (m_rightToLeft ? ES_RIGHT : ES_LEFT);
            break;
        case form::ControlKind::StaticText:
            windowClass = L"STATIC";
            style |= staticAlign | SS_NOPREFIX | (control.singleBorder ? WS_BORDER : 0);
            break;
        case form::ControlKind::Edit:
            windowClass = L"EDIT";
            style |= WS_TABSTOP | ES_AUTOHSCROLL;
            exStyle |= WS_EX_CLIENTEDGE;
            break;
        case form::ControlKind::Button:
            windowClass = L"BUTTON";
            style |= WS_TABSTOP | BS_PUSHBUTTON;
            break;
        case form::ControlKind::ComboBox:
            windowClass = L"COMBOBOX";
            style |= WS_TABSTOP | WS_VSCROLL | CBS_DROPDOWN | CBS_AUTOHSCROLL;
            if (m_rightToLeft) exStyle |= WS_EX_LAYOUTRTL;
            break;
        }
        const HWND child = CreateWindowExW(exStyle, windowClass, Widen(control.text).c_str(), style, 0, 0, 0, 0,
                                           m_window, id, m_instance, nullptr);
        if (!child) throw std::runtime_error("Cannot create window");
        m_controls[index] = child;
        if (control.singleBorder) SetWindowSubclass(child, BorderProc, 0, reinterpret_cast<DWORD_PTR>(this));
        if (control.kind == form::ControlKind::Label)
            ResultBox::Attach(child, [this](HWND result, HDC dc, const RECT& box) { DrawResult(result, dc, box); });
        if (control.name == "Edit1") Edit1 = child;
        if (control.name == "Edit2") Edit2 = child;
        if (control.name == "Edit3") Edit3 = child;
        if (control.name == "Button1") Button1 = child;
        if (control.name == "Button2") Button2 = child;
        if (control.name == form::kDiameterBoxName) ComboBox1 = child;
        // The edit control's own default of 30000 characters is a limit too; zero is the largest
        // either control takes, and stands for none.
        const WPARAM limit = WPARAM(form::TextLimit(control).value_or(0));
        if (control.kind == form::ControlKind::Edit) SendMessageW(child, EM_SETLIMITTEXT, limit, 0);
        if (control.kind == form::ControlKind::ComboBox) SendMessageW(child, CB_LIMITTEXT, limit, 0);
    }

    for (const HWND edit : {Edit1, Edit2, Edit3}) SetWindowSubclass(edit, EditProc, 0, reinterpret_cast<DWORD_PTR>(this));
    for (const std::string_view row : form::DiameterRows())
        SendMessageW(ComboBox1, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(Widen(row).c_str()));
    SendMessageW(ComboBox1, CB_SETMINVISIBLE, WPARAM(form::kDiameterListRows), 0);
    m_diameters.Attach(ComboBox1, [this] { m_presenter.ComboBox1Change(); });
    m_diameters.SetText(Widen(form::FindControl(form::kDiameterBoxName)->text));

    const Accessible::Source texts = [this](HWND control) { return AccessibleTexts(control); };
    for (const HWND child : m_controls)
        if (child) Accessible::Serve(child, texts);
    COMBOBOXINFO diameterBox{};
    diameterBox.cbSize = sizeof diameterBox;
    if (GetComboBoxInfo(ComboBox1, &diameterBox)) Accessible::Serve(diameterBox.hwndItem, texts);
    Accessible::Serve(m_window, texts);
}

void TForm1::Activate(bool active) {
    if (!active) {
        const HWND focus = GetFocus();
        if (focus && IsChild(m_window, focus)) m_lastFocus = focus;
        return;
    }
    // The first activation puts the focus into the box form names, with its whole text selected;
    // later ones give it back where the user left it. A control that already holds the focus keeps it: a
    // click may have put it there before the activation arrived (Wine reports activation as the
    // X server does, which can be after the click), and moving it then would undo the click.
    const HWND focus = GetFocus();
    if (focus && IsChild(m_window, focus)) return;
    if (m_lastFocus && IsWindow(m_lastFocus)) {
        SetFocus(m_lastFocus);
    } else {
        const HWND first = m_controls[IndexOf(form::FirstFocus())];
        SetFocus(first);
        SendMessageW(first, EM_SETSEL, 0, -1);
    }
}

bool TForm1::PreTranslate(MSG& message) {
    // Enter without Shift, Ctrl or Alt clicks the button that has the focus. Neither button is the
    // default, so Enter elsewhere clicks nothing (the dialog manager's IDOK is ignored).
    if (message.message == WM_KEYDOWN && message.wParam == VK_RETURN) {
        const HWND focus = GetFocus();
        const bool modified = (GetKeyState(VK_SHIFT) | GetKeyState(VK_CONTROL) | GetKeyState(VK_MENU)) & 0x8000;
        if (!modified && (focus == Button1 || focus == Button2)) {
            SendMessageW(m_window, WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(focus), BN_CLICKED),
                         reinterpret_cast<LPARAM>(focus));
            return true;
        }
    }
    return IsDialogMessageW(m_window, &message);
}

void TForm1::Command(int id, int code) {
    const HWND control = GetDlgItem(m_window, id);
    if (!control) return;
    if (control == Button1 && code == BN_CLICKED) m_presenter.Button1Click();
    if (control == Button2 && code == BN_CLICKED) m_presenter.Button2Click();
    if (control == ComboBox1) m_diameters.Notified(code);
}

LRESULT CALLBACK TForm1::EditProc(HWND edit, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR,
                                  DWORD_PTR self) {
    // One mouse, so one pressed box at a time.
    static HWND pressed = nullptr;
    return RunGuarded([&]() -> LRESULT {
        auto* form = reinterpret_cast<TForm1*>(self);
        if (EditKey(edit, message, wParam)) return 0;
        switch (message) {
        case WM_LBUTTONDOWN:
        case WM_LBUTTONDBLCLK:
            pressed = edit;
            break;
        case WM_CANCELMODE:
            pressed = nullptr;
            break;
        case WM_LBUTTONUP: {
            // A click is a press and a release inside the box; the focus coming by keyboard is none.
            const bool wasPressed = pressed == edit;
            pressed = nullptr;
            const LRESULT result = DefSubclassProc(edit, message, wParam, lParam);
            RECT client{};
            GetClientRect(edit, &client);
            const POINT at{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
            if (wasPressed && PtInRect(&client, at)) {
                if (edit == form->Edit1) form->m_presenter.Edit1Click();
                if (edit == form->Edit2) form->m_presenter.Edit2Click();
                if (edit == form->Edit3) form->m_presenter.Edit3Click();
            }
            return result;
        }
        default:
            break;
        }
        return DefSubclassProc(edit, message, wParam, lParam);
    });
}

std::size_t TForm1::IndexOf(std::string_view name) const {
    return std::size_t(form::FindControl(name) - form::Controls().data());
}

std::string TForm1::Text(std::string_view control) const { return Narrow(WindowText(m_controls[IndexOf(control)])); }

void TForm1::SetText(std::string_view control, std::string_view text) {
    SetWindowTextW(m_controls[IndexOf(control)], Widen(text).c_str());
}

int TForm1::DiameterRow() const { return m_diameters.ItemIndex(); }

void TForm1::PlaceResult(std::string_view label, const form::Rect& box, std::string_view shown) {
    const std::size_t index = IndexOf(label);
    m_boxes[index] = ToRect(box);
    m_shown[index] = Widen(shown);
    SetWindowPos(m_controls[index], nullptr, box.left, box.top, box.width, box.height, SWP_NOZORDER | SWP_NOACTIVATE);
    Uncover(index);
    InvalidateRect(m_controls[index], nullptr, TRUE);
}

void TForm1::Announce(std::string_view text) { ::Announce::Say(m_window, Widen(text)); }

void TForm1::ShowMessage(std::string_view text) { ShowMessageDialog(m_window, Widen(text)); }
