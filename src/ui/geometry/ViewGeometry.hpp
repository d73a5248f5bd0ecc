// Points, sizes and rectangles of the views, in logical pixels (1 pt = 1 px),
// with the origin at the top left and y growing downwards.
#pragma once

namespace cadenzio {

struct ViewPoint {
    double x = 0;
    double y = 0;

    friend constexpr bool operator==(const ViewPoint&, const ViewPoint&) = default;
};

struct ViewSize {
    double width = 0;
    double height = 0;

    friend constexpr bool operator==(const ViewSize&, const ViewSize&) = default;
};

struct ViewRect {
    double x = 0;
    double y = 0;
    double width = 0;
    double height = 0;

    constexpr double minX() const { return x; }
    constexpr double minY() const { return y; }
    constexpr double maxX() const { return x + width; }
    constexpr double maxY() const { return y + height; }
    constexpr double midX() const { return x + width / 2; }
    constexpr double midY() const { return y + height / 2; }
    constexpr ViewPoint centre() const { return {midX(), midY()}; }
    /// A rectangle of this size whose centre is `centre`.
    static constexpr ViewRect centredAt(ViewPoint centre, double width, double height) {
        return {centre.x - width / 2, centre.y - height / 2, width, height};
    }
    /// Edges included.
    constexpr bool contains(ViewPoint point) const {
        return point.x >= x && point.x <= maxX() && point.y >= y && point.y <= maxY();
    }
    constexpr ViewRect insetBy(double dx, double dy) const { return {x + dx, y + dy, width - 2 * dx, height - 2 * dy}; }
    constexpr ViewRect offsetBy(double dx, double dy) const { return {x + dx, y + dy, width, height}; }

    friend constexpr bool operator==(const ViewRect&, const ViewRect&) = default;
};

} // namespace cadenzio
