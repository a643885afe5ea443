#pragma once

#include <QString>

#include <string_view>

// The window's description keeps its texts in UTF-8; this is where they become Qt's.
inline QString FormText(std::string_view utf8) {
    return QString::fromUtf8(utf8.data(), qsizetype(utf8.size()));
}
