#pragma once

// What every comparison of the engine with the x87 oracle needs: the campaign's seed and bookkeeping,
// one way to run a side and classify its outcome, one way to compare the two sides and say how they
// differ.

#include <gtest/gtest.h>

#include <array>
#include <bit>
#include <cinttypes>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <random>
#include <string>

#include "calc/extended.h"
#include "calc/failures.h"
#include "long_double_calc.h"

#if defined(CALC_HAVE_LONG_DOUBLE_REFERENCE)

namespace oracle {

// The campaign is deterministic for one seed, so a failure reported with its seed and case number
// replays exactly; CALC_ORACLE_SEED runs a different campaign.
inline std::uint64_t CampaignSeed() {
    if (const char* text = std::getenv("CALC_ORACLE_SEED")) return std::strtoull(text, nullptr, 0);
    return 0x5eed'ca1c'2026'0002ULL;
}

enum class Kind { Value, ZeroDivide, InvalidOp, Overflow, OtherFailure };

inline const char* Name(Kind kind) {
    switch (kind) {
        case Kind::Value: return "a value";
        case Kind::ZeroDivide: return "EZeroDivide";
        case Kind::InvalidOp: return "EInvalidOp";
        case Kind::Overflow: return "EOverflow";
        case Kind::OtherFailure: return "another failure";
    }
    return "?";
}

// Runs one side of a comparison; anything that is not a calc failure escapes and fails the test.
template <typename Work>
Kind Outcome(Work&& work) {
    try {
        work();
        return Kind::Value;
    } catch (const calc::EZeroDivide&) {
        return Kind::ZeroDivide;
    } catch (const calc::EInvalidOp&) {
        return Kind::InvalidOp;
    } catch (const calc::EOverflow&) {
        return Kind::Overflow;
    } catch (const calc::Exception&) {
        return Kind::OtherFailure;
    }
}

// Values as hexadecimal floating point, so a difference in the last bit shows.
inline std::string Show(long double value) {
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%La", value);
    return buffer;
}

inline std::string Show(double value) {
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%a", value);
    return buffer;
}

inline std::string Show(const calc::Extended& value) {
    char buffer[96];
    mpfr_snprintf(buffer, sizeof buffer, "%Ra", value.Raw());
    return buffer;
}

inline std::string Show(std::int64_t value) { return std::to_string(value); }

inline calc::Extended FromLongDouble(long double value) {
    calc::Extended result;
    mpfr_set_ld(result.RawForWrite(), value, MPFR_RNDN);  // exact: the formats are the same
    return result;
}

// Equal value and equal sign, so a zero of the wrong sign or a denormal carrying too many bits counts.
inline bool Same(const calc::Extended& got, long double want) {
    if (std::isnan(want)) return got.IsNan();
    return mpfr_equal_p(FromLongDouble(want).Raw(), got.Raw()) != 0 && std::signbit(want) == got.IsNegative();
}

inline bool Same(double got, double want) {
    return std::bit_cast<std::uint64_t>(got) == std::bit_cast<std::uint64_t>(want);
}

inline bool Same(std::int64_t got, std::int64_t want) { return got == want; }

// Stops a broken build from printing a million failures: the first few say everything. The summary
// shows how often each outcome came up, so a generator that stops reaching the failures or the
// edges is noticed.
class Campaign {
public:
    explicit Campaign(const char* name) : m_name(name), m_seed(CampaignSeed()), m_random(m_seed) {}
    ~Campaign() {
        std::printf("[ campaign ] %s: %" PRIu64 " cases, seed 0x%" PRIx64 ";", m_name, m_cases, m_seed);
        for (std::size_t kind = 0; kind < m_outcomes.size(); ++kind) {
            if (m_outcomes[kind] != 0) std::printf(" %s %" PRIu64, Name(static_cast<Kind>(kind)), m_outcomes[kind]);
        }
        std::printf("\n");
    }
    Campaign(const Campaign&) = delete;
    Campaign& operator=(const Campaign&) = delete;

    std::mt19937_64& Random() { return m_random; }
    void Count(std::uint64_t cases = 1) { m_cases += cases; }
    void Saw(Kind outcome) { ++m_outcomes[static_cast<std::size_t>(outcome)]; }
    bool GaveUp() const { return m_failures >= 10; }

    void Fail(const std::string& what) {
        ++m_failures;
        ADD_FAILURE() << m_name << " case " << m_cases << " (seed 0x" << std::hex << m_seed << "): " << what;
    }

    // One case: the hardware and the engine must fail the same way or give the same value.
    template <typename Hardware, typename Engine>
    void Compare(const std::string& what, Hardware&& hardware, Engine&& engine) {
        std::optional<decltype(hardware())> want;
        std::optional<decltype(engine())> got;
        const Kind wantKind = Outcome([&] { want.emplace(hardware()); });
        const Kind gotKind = Outcome([&] { got.emplace(engine()); });
        Count();
        Saw(wantKind);
        if (wantKind == gotKind && (wantKind != Kind::Value || Same(*got, *want))) return;
        Fail(what + ": hardware gives " + (want ? Show(*want) : Name(wantKind)) + ", engine " +
             (got ? Show(*got) : Name(gotKind)));
    }

private:
    const char* m_name;
    std::uint64_t m_seed;
    std::mt19937_64 m_random;
    std::uint64_t m_cases = 0;
    std::array<std::uint64_t, 5> m_outcomes = {};
    int m_failures = 0;
};

}  // namespace oracle

#endif
