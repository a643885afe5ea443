#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace calc {

struct RebarSize {
    std::string_view diameter;
    double massPerMetre;  // kg per running metre
};

// The diameters in the order the window's list shows them, so a list row is an index here. Its size
// is counted from the rows, so a new diameter is one new line here.
inline constexpr std::array RebarMassTable{
    RebarSize{"6", 0.222},  RebarSize{"8", 0.395},  RebarSize{"10", 0.617}, RebarSize{"12", 0.888},
    RebarSize{"14", 1.208}, RebarSize{"16", 1.578}, RebarSize{"18", 1.998}, RebarSize{"20", 2.466},
    RebarSize{"22", 2.984}, RebarSize{"25", 3.853}, RebarSize{"28", 4.834}, RebarSize{"32", 6.313},
    RebarSize{"36", 7.99},  RebarSize{"40", 9.865},
};

// Receives result slot n (1 to 8) the moment its text is formed.
using DisplaySink = std::function<void(int slot, const std::string& text)>;

// The calculation state of the whole run: every field starts at zero and is only ever overwritten,
// field by field, as each step completes, so a failure leaves the earlier steps' values in place.
class TRebarCalc {
public:
    // A row of RebarMassTable picks its diameter; any other row keeps the current one. Returns the
    // mass per metre as text.
    std::string SelectDiameter(std::int32_t row);

    // Bar length, masonry length and spacing in millimetres; delivers slots 1 to 8 in order.
    void Calculate(std::string_view barLength, std::string_view masonryLength, std::string_view spacing,
                   const DisplaySink& sink);

    std::int32_t MasonryLength() const noexcept { return m_masonryLength; }
    std::int32_t Spacing() const noexcept { return m_spacing; }
    std::int32_t BarLength() const noexcept { return m_barLength; }
    double CountPlus() const noexcept { return m_countPlus; }
    double MassPerMetre() const noexcept { return m_massPerMetre; }
    double BarWeight() const noexcept { return m_barWeight; }
    double TotalPlus() const noexcept { return m_totalPlus; }
    double CountMinus() const noexcept { return m_countMinus; }
    double TotalMinus() const noexcept { return m_totalMinus; }
    double Count() const noexcept { return m_count; }
    double Total() const noexcept { return m_total; }
    double Ratio() const noexcept { return m_ratio; }

private:
    std::int32_t m_masonryLength = 0;
    std::int32_t m_spacing = 0;
    std::int32_t m_barLength = 0;
    double m_countPlus = 0;
    double m_massPerMetre = 0;
    double m_barWeight = 0;
    double m_totalPlus = 0;
    double m_countMinus = 0;
    double m_totalMinus = 0;
    double m_count = 0;
    double m_total = 0;
    double m_ratio = 0;
};

}  // namespace calc
