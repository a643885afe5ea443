// The one calculation every Calculate benchmark times, natively (calc_bench.cpp) and in a browser
// (web/calc_bench_web.cpp): the same inputs and the same sink, so the two figures compare.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "calc/rebar_calc.h"

namespace bench {

// A wall of ordinary masonry: 3 m of it, bars of 6 m every 200 mm, 12 mm diameter.
constexpr std::string_view kBar = "6000";
constexpr std::string_view kMasonry = "3000";
constexpr std::string_view kSpacing = "200";
constexpr std::int32_t kRow = 3;

// Keeps the texts as a window's labels would, so every slot's string is really built and kept.
struct Labels {
    std::array<std::string, 8> texts;
    calc::DisplaySink Sink() {
        return [this](int slot, const std::string& text) { texts[static_cast<std::size_t>(slot - 1)] = text; };
    }
};

}  // namespace bench
