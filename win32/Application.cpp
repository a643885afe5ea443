#include "Application.h"

#include "calc/failures.h"
#include "calc/decimal_separator.h"

#include "WideText.h"
#include "form/Texts.h"

namespace Application {

void ReportFailure(const std::exception& failure) {
    // A held capture (a button pressed, the diameter list tracking the mouse) would keep the mouse
    // away from the box.
    if (HWND captured = GetCapture()) SendMessageW(captured, WM_CANCELMODE, 0, 0);
    const auto* calcFailure = dynamic_cast<const calc::Exception*>(&failure);
    const std::wstring text = Widen(form::WithFullStop(calcFailure ? calcFailure->Message() : failure.what()));
    // Owned by the active window, the box disables it, opens on its monitor and gives the
    // activation back when it closes. No MB_RTLREADING: the box reads left to right everywhere.
    MessageBoxW(GetActiveWindow(), text.c_str(), kTitle.c_str(), MB_OK | MB_ICONERROR | MB_APPLMODAL);
}

void ReadDecimalSeparator() {
    wchar_t separator[8] = {};
    // The length counts the terminating zero; 0 when the setting cannot be read.
    const int length = GetLocaleInfoEx(LOCALE_NAME_USER_DEFAULT, LOCALE_SDECIMAL, separator, 8);
    const std::u16string_view regional(reinterpret_cast<const char16_t*>(separator), length > 0 ? length - 1 : 0);
    calc::SetDecimalSeparator(form::DecimalSeparatorFrom(regional));
}

}  // namespace Application
