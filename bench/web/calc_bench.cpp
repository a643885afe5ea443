// BM_Calculate (../calc_bench.cpp) built for the browser: the same calculation on the same wall into
// the same sink, timed inside the page so that nothing of the page is in the figure. There is no
// Google Benchmark for WebAssembly here, so the page (tests/web/bench.mjs --calculate) drives the
// repetitions the way it does natively: it grows the batch until one lasts long enough, then times
// several batches of that size.

#include <emscripten/emscripten.h>

#include <chrono>

#include "calc/rebar_calc.h"
#include "wall.h"

namespace {

// Set up once, outside the timed loop, as the native benchmark's state is.
struct Bench {
    calc::TRebarCalc rebar;
    bench::Labels labels;
    calc::DisplaySink sink;
    Bench() {
        rebar.SelectDiameter(bench::kRow);
        sink = labels.Sink();
    }
};

// What Google Benchmark's DoNotOptimize and ClobberMemory do: the texts count as read and memory as
// changed after every call, so no call can be folded into the next.
inline void KeepTexts(const void* texts) { asm volatile("" : : "r"(texts) : "memory"); }

}  // namespace

// Seconds taken by `iterations` calls in a row.
extern "C" EMSCRIPTEN_KEEPALIVE double rc_bench_calculate(int iterations) {
    static Bench state;
    const auto started = std::chrono::steady_clock::now();
    for (int i = 0; i < iterations; ++i) {
        state.rebar.Calculate(bench::kBar, bench::kMasonry, bench::kSpacing, state.sink);
        KeepTexts(state.labels.texts.data());
    }
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
}

// The texts of the last call, to check that the calculation ran and gave the worked example's digits.
extern "C" EMSCRIPTEN_KEEPALIVE const char* rc_bench_text(int slot) {
    static Bench check;
    check.rebar.Calculate(bench::kBar, bench::kMasonry, bench::kSpacing, check.sink);
    return check.labels.texts[static_cast<std::size_t>(slot - 1)].c_str();
}
