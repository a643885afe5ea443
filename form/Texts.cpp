/*
 * Prepares texts for showing, copying and reading: it ends messages with a full stop, frames them
 * for the clipboard, settles which part of a text or list is used, and converts between UTF-8 and
 * UTF-16. The functions keep no state, so they can be called in any order. Both converters pass
 * through single code points, and malformed input turns into U+FFFD instead of raising an error.
 */
#include "form/Texts.h"

#include <algorithm>
#include <cstdint>
#include <type_traits>

#include "calc/failures.h"

namespace form {

namespace {

// Both rules work on code units alike: the last byte of a multi-byte UTF-8 character is beyond "."
// exactly when its code point is, and the clipboard text (in UTF-8 and UTF-16) only joins its parts.
template <typename Char>
std::basic_string<Char> FullStopAdded(std::basic_string_view<Char> message) {
    std::basic_string<Char> shown(message);
    // The cast matters where char is signed: the last byte of a Cyrillic letter would be negative
    // there, compare below "." and get no full stop. A text ending in "." (0x2E) or "!" (0x21)
    // stays as it is, while one ending in a letter or digit gains the stop.
    if (!shown.empty() && static_cast<std::make_unsigned_t<Char>>(shown.back()) > Char('.')) shown += Char('.');
    return shown;
}

// Sets caption, text and button between four dividers of 27 dashes. Three spaces follow the
// button, and the copy ends with a line break.
template <typename Char>
std::basic_string<Char> Framed(std::basic_string_view<Char> caption, std::basic_string_view<Char> text,
                               std::basic_string_view<Char> button) {
    const std::basic_string<Char> divider(27, Char('-'));
    const std::basic_string<Char> eol{Char('\r'), Char('\n')};
    const std::basic_string<Char> gap(3, Char(' '));
    std::basic_string<Char> copy;
    for (std::basic_string_view<Char> part : {std::basic_string_view<Char>(divider), std::basic_string_view<Char>(eol),
                                              caption, std::basic_string_view<Char>(eol),
                                              std::basic_string_view<Char>(divider), std::basic_string_view<Char>(eol),
                                              text, std::basic_string_view<Char>(eol),
                                              std::basic_string_view<Char>(divider), std::basic_string_view<Char>(eol),
                                              button, std::basic_string_view<Char>(gap),
                                              std::basic_string_view<Char>(eol), std::basic_string_view<Char>(divider),
                                              std::basic_string_view<Char>(eol)})
        copy += part;
    return copy;
}

}  // namespace

std::string WithFullStop(std::string_view message) { return FullStopAdded(message); }

std::string FailureText(const std::exception& failure) {
    // The calculation's own failures quote the text it was given, which may hold a NUL that what()
    // would end at.
    if (const auto* own = dynamic_cast<const calc::Exception*>(&failure)) return WithFullStop(own->Message());
    return WithFullStop(failure.what());
}

std::string ClipboardText(std::string_view caption, std::string_view text, std::string_view button) {
    return Framed(caption, text, button);
}
std::u16string ClipboardText(std::u16string_view caption, std::u16string_view text, std::u16string_view button) {
    return Framed(caption, text, button);
}

// The ends may come in either order and may lie past the text: (7, 3) in a text of 5 gives {3, 5}.
// An empty selection stands for the whole text, and so does one wholly past the end, since both of
// its ends are clamped to the length.
TextSpan CopiedByMenu(std::size_t selectionStart, std::size_t selectionEnd, std::size_t length) {
    const std::size_t start = std::min({selectionStart, selectionEnd, length});
    const std::size_t end = std::min(std::max(selectionStart, selectionEnd), length);
    if (start == end) return {0, length};
    return {start, end};
}

// Keeps one line of the room for the mark of the gap and splits the rest, the tail taking the odd
// line: 10 lines in a room of 6 give a head of 2 and a tail of 3. The minimum of 3 leaves one line
// on each side of the gap, even for a zero or negative room.
ShownLines LinesShown(std::size_t lines, int room) {
    const std::size_t fitting = std::size_t(std::max(3, room));
    if (lines <= fitting) return {lines, 0, false};
    const std::size_t head = (fitting - 1) / 2;
    return {head, fitting - 1 - head, true};
}

char32_t DecimalSeparatorFrom(std::u16string_view regional) {
    if (regional.empty()) return U'.';
    const char16_t first = regional.front();
    const bool high = first >= 0xD800 && first <= 0xDBFF;
    const bool low = first >= 0xDC00 && first <= 0xDFFF;
    // A lone half of a surrogate pair is no character, so it falls back to the point. The size is
    // tested before the second unit is read.
    if (low || (high && (regional.size() < 2 || regional[1] < 0xDC00 || regional[1] > 0xDFFF))) return U'.';
    if (high) return 0x10000 + ((char32_t(first) - 0xD800) << 10) + (char32_t(regional[1]) - 0xDC00);
    return first;
}

namespace {

constexpr char32_t kReplacement = 0xFFFD;

// Decodes one character at `at`, moving past it; a malformed or overlong sequence yields U+FFFD and
// moves past its first byte only, so decoding always advances.
char32_t DecodeUtf8(std::string_view utf8, std::size_t& at) {
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(utf8[i]); };
    const unsigned lead = byte(at);
    std::size_t length = 0;
    char32_t code = 0;
    // The smallest code point that needs this many bytes; a decoded value below it was written
    // overlong.
    char32_t least = 0;
    if (lead < 0x80) {
        ++at;
        return lead;
    } else if ((lead & 0xE0) == 0xC0) {
        length = 2, code = lead & 0x1F, least = 0x80;
    } else if ((lead & 0xF0) == 0xE0) {
        length = 3, code = lead & 0x0F, least = 0x800;
    } else if ((lead & 0xF8) == 0xF0) {
        length = 4, code = lead & 0x07, least = 0x10000;
    } else {
        ++at;
        return kReplacement;
    }
    // Has to come before the loop, which reads up to length - 1 bytes past the lead.
    if (at + length > utf8.size()) {
        ++at;
        return kReplacement;
    }
    for (std::size_t i = 1; i < length; ++i) {
        if ((byte(at + i) & 0xC0) != 0x80) {
            ++at;
            return kReplacement;
        }
        // Each continuation byte adds six bits: D0 9F starts as 0x10 and becomes 0x41F.
        code = (code << 6) | (byte(at + i) & 0x3F);
    }
    // C0 80 decodes to 0, below its least of 0x80, so it is refused; the 80 is then met on its own
    // and yields a second U+FFFD.
    if (code < least || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) {
        ++at;
        return kReplacement;
    }
    at += length;
    return code;
}

// Does not check its input: the caller must have replaced lone surrogates already, as ToUtf8 does.
void AppendUtf8(std::string& out, char32_t code) {
    if (code < 0x80) {
        out += char(code);
    } else if (code < 0x800) {
        out += char(0xC0 | (code >> 6));
        out += char(0x80 | (code & 0x3F));
    } else if (code < 0x10000) {
        out += char(0xE0 | (code >> 12));
        out += char(0x80 | ((code >> 6) & 0x3F));
        out += char(0x80 | (code & 0x3F));
    } else {
        out += char(0xF0 | (code >> 18));
        out += char(0x80 | ((code >> 12) & 0x3F));
        out += char(0x80 | ((code >> 6) & 0x3F));
        out += char(0x80 | (code & 0x3F));
    }
}

}  // namespace

std::u16string ToUtf16(std::string_view utf8) {
    std::u16string out;
    // Enough for the whole result: a character takes no more UTF-16 units than it had UTF-8 bytes,
    // and a malformed byte becomes one unit.
    out.reserve(utf8.size());
    for (std::size_t at = 0; at < utf8.size();) {
        const char32_t code = DecodeUtf8(utf8, at);
        if (code < 0x10000) {
            out += char16_t(code);
        } else {
            out += char16_t(0xD800 + ((code - 0x10000) >> 10));
            out += char16_t(0xDC00 + ((code - 0x10000) & 0x3FF));
        }
    }
    return out;
}

std::string ToUtf8(std::u16string_view utf16) {
    std::string out;
    out.reserve(utf16.size() * 2);
    for (std::size_t at = 0; at < utf16.size(); ++at) {
        const char16_t unit = utf16[at];
        char32_t code = unit;
        if (unit >= 0xD800 && unit <= 0xDBFF && at + 1 < utf16.size() && utf16[at + 1] >= 0xDC00 &&
            utf16[at + 1] <= 0xDFFF) {
            code = 0x10000 + ((char32_t(unit) - 0xD800) << 10) + (char32_t(utf16[at + 1]) - 0xDC00);
            // Skips the low half just consumed, which would otherwise be met again as a lone
            // surrogate.
            ++at;
        } else if (unit >= 0xD800 && unit <= 0xDFFF) {
            code = kReplacement;
        }
        AppendUtf8(out, code);
    }
    return out;
}

}  // namespace form
