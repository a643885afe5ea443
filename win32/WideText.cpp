#include "WideText.h"

#include <windows.h>

#include "form/Texts.h"

// wchar_t is a UTF-16 code unit on Windows, so a wide string and a char16_t string hold the same units.
static_assert(sizeof(wchar_t) == sizeof(char16_t));

std::wstring Widen(std::string_view utf8) {
    const std::u16string utf16 = form::ToUtf16(utf8);
    return std::wstring(utf16.begin(), utf16.end());
}

std::string Narrow(std::wstring_view utf16) { return form::ToUtf8(std::u16string(utf16.begin(), utf16.end())); }

std::wstring WindowText(void* window) {
    const HWND hwnd = static_cast<HWND>(window);
    std::wstring text(std::size_t(GetWindowTextLengthW(hwnd)) + 1, L'\0');
    text.resize(std::size_t(GetWindowTextW(hwnd, text.data(), int(text.size()))));
    return text;
}
