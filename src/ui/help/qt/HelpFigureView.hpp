// A figure block of a help page: the drawing of one figure with its legend in a
// rounded frame, as wide as it is given and as high as that width needs. It holds
// no state and takes no input; the legend is looked up in the interface language
// each time it paints.
#pragma once

#include "core/help/HelpFigure.hpp"
#include "ui/help/FigureDrawing.hpp"
#include "ui/theme/DesignTokens.hpp"

#include <QWidget>

namespace cadenzio {

class HelpFigureView final : public QWidget {
    Q_OBJECT

public:
    explicit HelpFigureView(HelpFigure figure, QWidget* parent = nullptr);

    HelpFigure figure() const { return figure_; }
    void setTokens(const DesignTokens& tokens);

    /// The frame as drawn at a width.
    FigureDrawing frame(double width) const;

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void updateAccessibleName();

    HelpFigure figure_;
    DesignTokens tokens_;
};

} // namespace cadenzio
