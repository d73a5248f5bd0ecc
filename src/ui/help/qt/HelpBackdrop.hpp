// A plain area of the help panel that paints one shape over its whole rectangle
// (a rounded background, a callout's tint, a divider line) under its children,
// optionally with the thin bar along its leading edge that marks a callout.
#pragma once

#include "ui/help/FigureDrawing.hpp"

#include <QWidget>

#include <optional>

namespace cadenzio {

class HelpBackdrop final : public QWidget {
    Q_OBJECT

public:
    /// The shape's rectangle is ignored: it always fills the widget.
    explicit HelpBackdrop(FigureShape shape, QWidget* parent = nullptr);

    /// A bar 3 pt wide along the leading edge, 6 pt in from the top and bottom.
    void setLeadingBar(const RgbaColor& color);

    /// The shape and bar as drawn at a size.
    static FigureDrawing drawing(const FigureShape& shape, const std::optional<RgbaColor>& leadingBar, QSizeF size);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    FigureShape shape_;
    std::optional<RgbaColor> leadingBar_;
};

} // namespace cadenzio
