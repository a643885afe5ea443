#pragma once

#include <string>
#include <string_view>

// The calculation speaks UTF-8 and Windows speaks UTF-16; the conversion happens here and at no
// other place.
std::wstring Widen(std::string_view utf8);
std::string Narrow(std::wstring_view utf16);

// A control's whole text, however long (a paste is kept whole, so there is no fixed buffer).
std::wstring WindowText(void* window);
