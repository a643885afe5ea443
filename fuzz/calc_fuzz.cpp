// Arbitrary bytes into everything of calc that reads outside input. A calc failure kind is the one
// expected way out; any other exception escapes to std::terminate, and a broken invariant aborts,
// so libFuzzer reports both as crashes with the input that caused them.
//
// Input layout: the whole input is one text for ParseInt32, and its first eight bytes are a double
// for FormatGeneral. For the calculation, the first byte is a diameter row (signed, so -1 and rows
// past the table come up), the next three are the decimal separator, and the rest is split at '\n'
// into texts taken three at a time, each triple one Calculate on the same state. The separator
// bytes are a code point, big-endian, modulo 0x110000, so every length of its UTF-8 form comes up
// (a shorter input keeps '.'); it is set before FormatGeneral too.

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "calc/extended.h"
#include "calc/failures.h"
#include "calc/number_text.h"
#include "calc/rebar_calc.h"

namespace {

[[noreturn]] void Broken(const char* what, std::string_view detail = {}) {
    std::fprintf(stderr, "calc_fuzz: %s [%.*s]\n", what, static_cast<int>(detail.size()), detail.data());
    std::abort();
}

std::string NotAnInteger(std::string_view text) { return calc::NotAnIntegerMessage(text); }

// A text that ParseInt32 accepts must survive a round trip through its plain decimal form, and a
// refusal must quote the text exactly as it came in.
void FuzzParse(std::string_view text) {
    std::int32_t value = 0;
    try {
        value = calc::ParseInt32(text);
    } catch (const calc::EConvertError& failure) {
        if (failure.Message() != NotAnInteger(text)) Broken("ParseInt32 quoted the text wrongly", failure.Message());
        return;
    }
    if (calc::ParseInt32(std::to_string(value)) != value) Broken("ParseInt32 round trip", text);
}

// The separator the input picks. One that could be read as part of a number, or a surrogate (no
// character at all), is left at '.', so the text's shape stays unambiguous.
char32_t SeparatorFrom(const std::uint8_t* data, std::size_t size) {
    if (size < 4) return U'.';
    const char32_t code = ((char32_t{data[1]} << 16) | (char32_t{data[2]} << 8) | data[3]) % 0x110000;
    const bool partOfANumber = (code >= U'0' && code <= U'9') || code == U'-' || code == U'E';
    const bool surrogate = code >= 0xD800 && code <= 0xDFFF;
    return partOfANumber || surrogate ? U'.' : code;
}

// Reads one UTF-8 sequence at text[at], rejecting overlong and malformed forms; the decoding is
// written here independently of the encoder under test, so a wrong byte shows up as a mismatch.
bool DecodeUtf8(const std::string& text, std::size_t& at, char32_t& code) {
    const auto byte = [&text](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    const unsigned char lead = byte(at);
    const int length = lead < 0x80 ? 1 : (lead >> 5) == 0x6 ? 2 : (lead >> 4) == 0xE ? 3 : (lead >> 3) == 0x1E ? 4 : 0;
    if (length == 0 || at + static_cast<std::size_t>(length) > text.size()) return false;
    code = length == 1 ? lead : lead & (0x7F >> length);
    for (int i = 1; i < length; ++i) {
        if ((byte(at + i) & 0xC0) != 0x80) return false;
        code = (code << 6) | (byte(at + i) & 0x3F);
    }
    constexpr char32_t kSmallest[] = {0, 0, 0x80, 0x800, 0x10000};
    if (code < kSmallest[length]) return false;
    at += static_cast<std::size_t>(length);
    return true;
}

// A number as FormatGeneral writes it: an optional minus, digits, then the separator and digits,
// then E, an optional minus and digits, each part optional after the first digits. Returns the text
// with the separator replaced by '.', for reading back, or nothing when the shape is wrong.
std::optional<std::string> PlainNumber(const std::string& text) {
    std::string plain;
    std::size_t at = 0;
    const auto digits = [&] {
        const std::size_t start = at;
        while (at < text.size() && text[at] >= '0' && text[at] <= '9') plain += text[at++];
        return at > start;
    };
    const auto minus = [&] {
        if (at < text.size() && text[at] == '-') plain += text[at++];
    };
    minus();
    if (!digits()) return std::nullopt;
    if (at < text.size() && text[at] != 'E') {
        char32_t code = 0;
        if (!DecodeUtf8(text, at, code) || code != calc::DecimalSeparator()) return std::nullopt;
        plain += '.';
        if (!digits()) return std::nullopt;
    }
    if (at < text.size() && text[at] == 'E') {
        plain += text[at++];
        minus();
        if (!digits()) return std::nullopt;
    }
    if (at != text.size()) return std::nullopt;
    return plain;
}

bool IsNumberText(const std::string& text) { return PlainNumber(text).has_value(); }

// FormatGeneral never fails, and for a finite double the text reads back to within its fifteen
// significant digits.
void FuzzFormat(const std::uint8_t* data, std::size_t size) {
    if (size < sizeof(double)) return;
    double value;
    std::memcpy(&value, data, sizeof value);
    const std::string text = calc::FormatGeneral(calc::Extended(value));
    if (!std::isfinite(value)) return;
    const std::optional<std::string> plain = PlainNumber(text);
    if (!plain) Broken("FormatGeneral wrote something that is not a number", text);
    // Read back as long double, so texts near the top of the double range do not overflow.
    const long double readBack = std::strtold(plain->c_str(), nullptr);
    if (std::fabs(readBack - value) > std::fabs(static_cast<long double>(value)) * 1e-14L) {
        Broken("FormatGeneral lost digits", text);
    }
}

void FuzzCalculation(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return;
    const auto row = static_cast<std::int32_t>(static_cast<std::int8_t>(data[0]));
    std::vector<std::string_view> texts;
    const std::size_t textsStart = std::min<std::size_t>(size, 4);
    std::string_view rest(reinterpret_cast<const char*>(data + textsStart), size - textsStart);
    while (texts.size() < 12) {
        const std::size_t end = rest.find('\n');
        texts.push_back(rest.substr(0, end));
        if (end == std::string_view::npos) break;
        rest.remove_prefix(end + 1);
    }
    while (texts.size() % 3 != 0) texts.emplace_back();

    calc::TRebarCalc state;
    if (!IsNumberText(state.SelectDiameter(row))) Broken("SelectDiameter text");
    for (std::size_t i = 0; i < texts.size(); i += 3) {
        int next = 1;
        const calc::DisplaySink sink = [&next](int slot, const std::string& text) {
            if (slot != next) Broken("slot out of order", std::to_string(slot));
            if (!IsNumberText(text)) Broken("slot text", text);
            ++next;
        };
        try {
            state.Calculate(texts[i], texts[i + 1], texts[i + 2], sink);
            if (next != 9) Broken("Calculate returned before slot 8");
        } catch (const calc::EConvertError& failure) {
            // Parsing comes first, so no slot may have been shown, and the message names one text.
            if (next != 1) Broken("slots shown before a conversion failure");
            if (failure.Message() != NotAnInteger(texts[i]) && failure.Message() != NotAnInteger(texts[i + 1]) &&
                failure.Message() != NotAnInteger(texts[i + 2])) {
                Broken("conversion failure names none of the texts", failure.Message());
            }
        } catch (const calc::EZeroDivide&) {
            if (next != 1 || state.Spacing() != 0) Broken("division by zero without a zero spacing");
        } catch (const calc::EInvalidOp&) {
            // 0/0 comes before any slot; a total too large to round fails as slot 4, 6 or 8 forms.
            if (next == 1 ? (state.Spacing() != 0 || state.MasonryLength() != 0) : (next != 4 && next != 6 && next != 8)) {
                Broken("invalid operation at the wrong place", std::to_string(next));
            }
        }
        // EOverflow cannot arise from 32-bit inputs: if it does, it escapes and is reported.
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    FuzzParse(std::string_view(reinterpret_cast<const char*>(data), size));
    calc::SetDecimalSeparator(SeparatorFrom(data, size));
    FuzzFormat(data, size);
    FuzzCalculation(data, size);
    return 0;
}
