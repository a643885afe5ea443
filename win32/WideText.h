#pragma once

#include <string>
#include <string_view>

// Windows' wide strings are UTF-16; these are form's converters (form::ToUtf16, form::ToUtf8) in
// std::wstring, so the program and its test driver turn texts into Windows' and back exactly as the
// shared rules do: a malformed UTF-8 byte or a lone surrogate becomes U+FFFD either way.
std::wstring Widen(std::string_view utf8);
std::string Narrow(std::wstring_view utf16);

// A control's whole text, however long (a paste is kept whole, so there is no fixed buffer).
std::wstring WindowText(void* window);
