// The portable engine beside the same work on the x87 hardware format, so the price of portability
// is the ratio of two neighbouring lines of one run. Each pair does identical work: same inputs, same
// sink type, same strings built. ParseInt32 is shared by both versions, so its neighbour is the
// standard library's decimal parser on the same texts instead.

#include <benchmark/benchmark.h>

#include <array>
#include <atomic>
#include <charconv>
#include <cstdint>
#include <cstdlib>
#include <new>
#include <string>
#include <string_view>
#include <vector>

#include "calc/extended.h"
#include "calc/number_text.h"
#include "calc/rebar_calc.h"
#include "long_double_calc.h"
#include "wall.h"

// Every heap allocation in the process is counted, so each benchmark can report how many its work
// costs per call: the hot path should need none beyond result texts too long for the short-string
// buffer.
namespace {
std::atomic<std::int64_t> g_allocations{0};
}  // namespace

void* operator new(std::size_t size) {
    g_allocations.fetch_add(1, std::memory_order_relaxed);
    if (void* block = std::malloc(size == 0 ? 1 : size)) return block;
    throw std::bad_alloc();
}
// g++ sees free() on memory from operator new and warns, not knowing that this operator new is the
// one right above, which takes it from malloc().
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void operator delete(void* block) noexcept { std::free(block); }
void operator delete(void* block, std::size_t) noexcept { std::free(block); }
#pragma GCC diagnostic pop

namespace {

// Reports heap allocations per iteration beside the time.
class AllocationCounter {
public:
    explicit AllocationCounter(benchmark::State& state) : m_state(state), m_start(g_allocations.load()) {}
    ~AllocationCounter() {
        m_state.counters["allocs"] = benchmark::Counter(static_cast<double>(g_allocations.load() - m_start),
                                                        benchmark::Counter::kAvgIterations);
    }
    AllocationCounter(const AllocationCounter&) = delete;
    AllocationCounter& operator=(const AllocationCounter&) = delete;

private:
    benchmark::State& m_state;
    std::int64_t m_start;
};

using bench::kBar;
using bench::kMasonry;
using bench::kRow;
using bench::kSpacing;
using bench::Labels;

// The same loop over either engine's state class, so the pair differs in nothing but the arithmetic.
template <typename RebarCalc>
void CalculateWith(benchmark::State& state) {
    RebarCalc rebar;
    rebar.SelectDiameter(kRow);
    Labels labels;
    const calc::DisplaySink sink = labels.Sink();
    const AllocationCounter allocations(state);
    for (auto _ : state) {
        rebar.Calculate(kBar, kMasonry, kSpacing, sink);
        benchmark::DoNotOptimize(labels.texts.data());
        benchmark::ClobberMemory();
    }
}

void BM_Calculate(benchmark::State& state) { CalculateWith<calc::TRebarCalc>(state); }
BENCHMARK(BM_Calculate);

#if defined(CALC_HAVE_LONG_DOUBLE_REFERENCE)
void BM_Calculate_LongDouble(benchmark::State& state) { CalculateWith<reference::TRebarCalc>(state); }
BENCHMARK(BM_Calculate_LongDouble);
#endif

// The values the eight slots show for the wall above, and a few with more digits or an exponent.
const std::vector<long double>& FormatValues() {
    static const std::vector<long double> values = {
        15.0L, 16.0L, 5.328L, 85.248L, 14.0L, 74.592L, 1.0L / 3, 2147483648.0L, 45494282551342100.0L, 1e-5L,
    };
    return values;
}

void BM_FormatGeneral(benchmark::State& state) {
    std::vector<calc::Extended> values;
    for (const long double value : FormatValues()) {
        calc::Extended extended;
        mpfr_set_ld(extended.RawForWrite(), value, MPFR_RNDN);
        values.push_back(extended);
    }
    const AllocationCounter allocations(state);
    for (auto _ : state) {
        for (const calc::Extended& value : values) benchmark::DoNotOptimize(calc::FormatGeneral(value));
    }
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(values.size()));
}
BENCHMARK(BM_FormatGeneral);

#if defined(CALC_HAVE_LONG_DOUBLE_REFERENCE)
void BM_FormatGeneral_LongDouble(benchmark::State& state) {
    const std::vector<long double>& values = FormatValues();
    const AllocationCounter allocations(state);
    for (auto _ : state) {
        for (const long double value : values) benchmark::DoNotOptimize(reference::FormatGeneral(value));
    }
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(values.size()));
}
BENCHMARK(BM_FormatGeneral_LongDouble);
#endif

// Decimal texts only, so that a general-purpose decimal parser can do the same work alongside.
const std::array<std::string_view, 5> kParseTexts = {"6000", "3000", "200", "-2147483648", "007"};

void BM_ParseInt32(benchmark::State& state) {
    const AllocationCounter allocations(state);
    for (auto _ : state) {
        for (const std::string_view text : kParseTexts) benchmark::DoNotOptimize(calc::ParseInt32(text));
    }
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(kParseTexts.size()));
}
BENCHMARK(BM_ParseInt32);

void BM_ParseInt32_FromCharsBaseline(benchmark::State& state) {
    const AllocationCounter allocations(state);
    for (auto _ : state) {
        for (const std::string_view text : kParseTexts) {
            std::int32_t value = 0;
            std::from_chars(text.data(), text.data() + text.size(), value);
            benchmark::DoNotOptimize(value);
        }
    }
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(kParseTexts.size()));
}
BENCHMARK(BM_ParseInt32_FromCharsBaseline);


}  // namespace

BENCHMARK_MAIN();
