#pragma once

#include <cstdio>
#include <string>
#include <string_view>

// The programs that print the window's description and the scenario table as JSON, for the tests
// written in other languages, quote their texts alike.
namespace scenarios {

// `text` (UTF-8) as a JSON string: quotes and backslashes escaped, control characters as \u00XX.
inline std::string Quoted(std::string_view text) {
    std::string quoted = "\"";
    for (const char c : text) {
        if (c == '"' || c == '\\') {
            quoted += '\\';
            quoted += c;
        } else if (static_cast<unsigned char>(c) < 0x20) {
            char escaped[8];
            std::snprintf(escaped, sizeof escaped, "\\u%04x", unsigned(c));
            quoted += escaped;
        } else {
            quoted += c;
        }
    }
    return quoted + "\"";
}

}  // namespace scenarios
