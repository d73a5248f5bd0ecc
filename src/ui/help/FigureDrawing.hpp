// What a drawn help figure is made of, computed without Qt: filled and bordered
// shapes, single-line texts, symbols, stroked lines and clip regions, each placed
// with the drawn views' points and rectangles. A painter draws the items in order;
// tests read them to check the geometry. Texts are measured through a callback so
// that the layout follows the fonts the painter uses.
#pragma once

#include "ui/drawing/DrawFont.hpp"
#include "ui/drawing/DrawGeometry.hpp"
#include "ui/theme/RgbaColor.hpp"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <variant>
#include <vector>

namespace cadenzio {

/// A rectangle, rounded rectangle or circle (an ellipse in its rectangle), filled
/// and optionally bordered; the border lies inside the outline.
struct FigureShape {
    enum class Kind : std::uint8_t { rectangle, circle };
    Kind kind = Kind::rectangle;
    DrawRect rect{};
    double cornerRadius = 0;
    std::optional<RgbaColor> fill{};
    std::optional<RgbaColor> border{};
    double borderWidth = 0;
};

/// One line of text in its rectangle, vertically centred, at the leading edge or
/// centred across.
struct FigureText {
    enum class Align : std::uint8_t { leading, center };
    DrawRect rect{};
    std::string text{};
    DrawFont font{};
    RgbaColor color{};
    Align align = Align::leading;
};

/// A symbol drawn to fill its square, in one colour.
struct FigureSymbol {
    DrawRect rect{};
    std::string name{};
    RgbaColor color{};
};

/// Straight strokes with round caps: separate segments, or one polyline through
/// the points when `joined` is set.
struct FigureStroke {
    std::vector<DrawPoint> points{};
    bool joined = false;
    double width = 1;
    RgbaColor color{};
};

/// Everything after it, up to the matching end, is clipped to a rounded rectangle.
struct FigureClipBegin {
    DrawRect rect{};
    double cornerRadius = 0;
};
struct FigureClipEnd {};

using FigureItem = std::variant<FigureShape, FigureText, FigureSymbol, FigureStroke, FigureClipBegin, FigureClipEnd>;

/// The width and height of one line of text in a font, in points.
using FigureTextMeasure = std::function<DrawSize(const std::string& text, const DrawFont& font)>;

struct FigureDrawing {
    /// The size the drawing takes in layout; badges may reach a little outside it.
    DrawSize size{};
    std::vector<FigureItem> items{};

    void add(FigureItem item) { items.push_back(std::move(item)); }
    /// Adds the other drawing's items moved by the offset.
    void append(const FigureDrawing& other, DrawPoint offset);
};

} // namespace cadenzio
