// A font as the help views name it: a size in points, a weight and a design
// (standard, monospaced digits and letters, or rounded), or one of the text
// styles the help is written with (body, caption, title…). The views draw it in
// the system's sans-serif or monospaced family.
#pragma once

#include <cstdint>

namespace cadenzio {

struct HelpFont {
    enum class Weight : std::uint8_t { regular, medium, semibold, bold };
    enum class Design : std::uint8_t { standard, monospaced, rounded };

    double size = 13;
    Weight weight = Weight::regular;
    Design design = Design::standard;

    static constexpr HelpFont system(double size, Weight weight = Weight::regular, Design design = Design::standard) {
        return {size, weight, design};
    }

    // The text styles, in points.
    static constexpr HelpFont largeTitle() { return {26}; }
    static constexpr HelpFont title2() { return {17}; }
    static constexpr HelpFont title3() { return {15}; }
    static constexpr HelpFont headline() { return {13, Weight::bold}; }
    static constexpr HelpFont body() { return {13}; }
    static constexpr HelpFont callout() { return {12}; }
    static constexpr HelpFont subheadline() { return {11}; }
    static constexpr HelpFont caption() { return {10}; }
    static constexpr HelpFont caption2() { return {10}; }

    /// The same font in another weight.
    constexpr HelpFont weighted(Weight newWeight) const { return {size, newWeight, design}; }

    friend constexpr bool operator==(const HelpFont&, const HelpFont&) = default;
};

} // namespace cadenzio
