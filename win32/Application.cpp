#include "Application.h"

#include "calc/decimal_separator.h"

#include "MessageDialog.h"
#include "WideText.h"
#include "form/Texts.h"

namespace Application {

void ReportFailure(const std::exception& failure) {
    // A held capture (a button pressed, the diameter list tracking the mouse) would keep the mouse
    // away from the box.
    if (HWND captured = GetCapture()) SendMessageW(captured, WM_CANCELMODE, 0, 0);
    ShowFailureBox(Widen(form::FailureText(failure)));
}

void ReadDecimalSeparator() {
    wchar_t separator[8] = {};
    // The length counts the terminating zero; 0 when the setting cannot be read.
    const int length = GetLocaleInfoEx(LOCALE_NAME_USER_DEFAULT, LOCALE_SDECIMAL, separator, 8);
    const std::u16string_view regional(reinterpret_cast<const char16_t*>(separator), length > 0 ? length - 1 : 0);
    calc::SetDecimalSeparator(form::DecimalSeparatorFrom(regional));
}

}  // namespace Application
