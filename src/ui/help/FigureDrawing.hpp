// What a drawn help figure is made of, computed without Qt: filled and bordered
// shapes, single-line texts, symbols, stroked lines and clip regions, each placed
// in points with x to the right and y down. A painter draws the items in order;
// tests read them to check the geometry. Texts are measured through a callback so
// that the layout follows the fonts the painter uses.
#pragma once

#include "ui/help/HelpFont.hpp"
#include "ui/theme/RgbaColor.hpp"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <variant>
#include <vector>

namespace cadenzio {

/// The colour with its opacity multiplied by the factor, as the opacity of a view
/// applies to a colour that may already be translucent.
constexpr RgbaColor faded(RgbaColor color, double factor) { return color.withOpacity(color.opacity * factor); }

struct FigurePoint {
    double x = 0;
    double y = 0;
    friend bool operator==(const FigurePoint&, const FigurePoint&) = default;
};

struct FigureSize {
    double width = 0;
    double height = 0;
    friend bool operator==(const FigureSize&, const FigureSize&) = default;
};

struct FigureRect {
    double x = 0;
    double y = 0;
    double width = 0;
    double height = 0;

    constexpr double maxX() const { return x + width; }
    constexpr double maxY() const { return y + height; }
    constexpr double midX() const { return x + width / 2; }
    constexpr double midY() const { return y + height / 2; }
    constexpr FigureRect offset(double dx, double dy) const { return {x + dx, y + dy, width, height}; }

    friend bool operator==(const FigureRect&, const FigureRect&) = default;
};

/// A rectangle, rounded rectangle or circle (an ellipse in its rectangle), filled
/// and optionally bordered; the border lies inside the outline.
struct FigureShape {
    enum class Kind : std::uint8_t { rectangle, circle };
    Kind kind = Kind::rectangle;
    FigureRect rect{};
    double cornerRadius = 0;
    std::optional<RgbaColor> fill{};
    std::optional<RgbaColor> border{};
    double borderWidth = 0;
};

/// One line of text in its rectangle, vertically centred, at the leading edge or
/// centred across.
struct FigureText {
    enum class Align : std::uint8_t { leading, center };
    FigureRect rect{};
    std::string text{};
    HelpFont font{};
    RgbaColor color{};
    Align align = Align::leading;
};

/// A symbol drawn to fill its square, in one colour.
struct FigureSymbol {
    FigureRect rect{};
    std::string name{};
    RgbaColor color{};
};

/// Straight strokes with round caps: separate segments, or one polyline through
/// the points when `joined` is set.
struct FigureStroke {
    std::vector<FigurePoint> points{};
    bool joined = false;
    double width = 1;
    RgbaColor color{};
};

/// Everything after it, up to the matching end, is clipped to a rounded rectangle.
struct FigureClipBegin {
    FigureRect rect{};
    double cornerRadius = 0;
};
struct FigureClipEnd {};

using FigureItem = std::variant<FigureShape, FigureText, FigureSymbol, FigureStroke, FigureClipBegin, FigureClipEnd>;

/// The width and height of one line of text in a font, in points.
using FigureTextMeasure = std::function<FigureSize(const std::string& text, const HelpFont& font)>;

struct FigureDrawing {
    /// The size the drawing takes in layout; badges may reach a little outside it.
    FigureSize size{};
    std::vector<FigureItem> items{};

    void add(FigureItem item) { items.push_back(std::move(item)); }
    /// Adds the other drawing's items moved by the offset.
    void append(const FigureDrawing& other, FigurePoint offset);
};

} // namespace cadenzio
