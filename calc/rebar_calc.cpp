#include "calc/rebar_calc.h"

#include "calc/extended.h"
#include "calc/number_text.h"

namespace calc {

std::string TRebarCalc::SelectDiameter(std::int32_t row) {
    if (row >= 0 && static_cast<std::size_t>(row) < RebarMassTable.size()) {
        m_massPerMetre = RebarMassTable[static_cast<std::size_t>(row)].massPerMetre;
    }
    return FormatGeneral(Extended(m_massPerMetre));
}

// Each field is written the moment its step completes and every intermediate goes through a
// double exactly where the stored field does: the results' last digits depend on those stores, and a
// failure must leave what the earlier steps wrote.
void TRebarCalc::Calculate(std::string_view barLength, std::string_view masonryLength,
                           std::string_view spacing, const DisplaySink& sink) {
    m_barLength = ParseInt32(barLength);
    m_masonryLength = ParseInt32(masonryLength);
    m_spacing = ParseInt32(spacing);

    m_ratio = (Extended(m_masonryLength) / Extended(m_spacing)).ToDouble();

    const Extended one(std::int32_t{1});
    m_countPlus = (Extended(m_ratio) + one).ToDouble();
    m_countPlus = Extended(RoundHalfEven(Extended(m_countPlus))).ToDouble();
    m_countMinus = (Extended(m_ratio) - one).ToDouble();
    m_countMinus = Extended(RoundHalfEven(Extended(m_countMinus))).ToDouble();
    m_count = Extended(RoundHalfEven(Extended(m_ratio))).ToDouble();

    m_barWeight = (Extended(m_barLength) * Extended(m_massPerMetre) / Extended(std::int32_t{1000})).ToDouble();
    m_barWeight = RoundScaled(Extended(m_barWeight), 1000).ToDouble();

    const Extended barWeight(m_barWeight);
    m_totalPlus = (barWeight * Extended(m_countPlus)).ToDouble();
    m_totalMinus = (barWeight * Extended(m_countMinus)).ToDouble();
    m_total = (barWeight * Extended(m_count)).ToDouble();

    // Totals and the ratio are shown to ten-thousandths; the rounded value goes to the text directly.
    constexpr int kShown = 10000;
    const auto deliver = [&sink](int slot, const std::string& text) {
        if (sink) sink(slot, text);
    };
    deliver(1, FormatGeneral(RoundScaled(Extended(m_ratio), kShown)));
    deliver(2, FormatGeneral(Extended(m_countPlus)));
    deliver(3, FormatGeneral(Extended(m_barWeight)));
    deliver(4, FormatGeneral(RoundScaled(Extended(m_totalPlus), kShown)));
    deliver(5, FormatGeneral(Extended(m_countMinus)));
    deliver(6, FormatGeneral(RoundScaled(Extended(m_totalMinus), kShown)));
    deliver(7, FormatGeneral(Extended(m_count)));
    deliver(8, FormatGeneral(RoundScaled(Extended(m_total), kShown)));
}

}  // namespace calc
