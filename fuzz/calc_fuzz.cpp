// Arbitrary bytes into everything of calc that reads outside input. A calc failure kind is the one
// expected way out; any other exception escapes to std::terminate, and a broken invariant aborts,
// so libFuzzer reports both as crashes with the input that caused them.
//
// Input layout: the whole input is one text for ParseInt32. For the calculation, the first byte is
// a diameter row (signed, so -1 and rows past the table come up) and the rest is split at '\n' into
// texts taken three at a time, each triple one Calculate on the same state.

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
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

std::string NotAnInteger(std::string_view text) {
    return "'" + std::string(text) + "' is not a valid integer value";
}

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

bool IsNumberText(const std::string& text) {
    if (text.empty()) return false;
    for (const char c : text) {
        if (!((c >= '0' && c <= '9') || c == '.' || c == '-' || c == 'E')) return false;
    }
    return true;
}

// FormatGeneral never fails, and for a finite double the text reads back to within its fifteen
// significant digits.
void FuzzFormat(const std::uint8_t* data, std::size_t size) {
    if (size < sizeof(double)) return;
    double value;
    std::memcpy(&value, data, sizeof value);
    const std::string text = calc::FormatGeneral(calc::Extended(value));
    if (!std::isfinite(value)) return;
    if (!IsNumberText(text)) Broken("FormatGeneral wrote something that is not a number", text);
    // Read back as long double, so texts near the top of the double range do not overflow.
    const long double readBack = std::strtold(text.c_str(), nullptr);
    if (std::fabs(readBack - value) > std::fabs(static_cast<long double>(value)) * 1e-14L) {
        Broken("FormatGeneral lost digits", text);
    }
}

void FuzzCalculation(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return;
    const auto row = static_cast<std::int32_t>(static_cast<std::int8_t>(data[0]));
    std::vector<std::string_view> texts;
    std::string_view rest(reinterpret_cast<const char*>(data + 1), size - 1);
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
    FuzzFormat(data, size);
    FuzzCalculation(data, size);
    return 0;
}
