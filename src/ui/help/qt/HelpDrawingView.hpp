// A fixed-size piece of the help panel drawn from a drawing (a topic's symbol
// square, a step number, a key cap…), shown as it is or as a button.
#pragma once

#include "ui/help/FigureDrawing.hpp"

#include <QAbstractButton>
#include <QWidget>

namespace cadenzio {

class HelpDrawingView final : public QWidget {
    Q_OBJECT

public:
    explicit HelpDrawingView(FigureDrawing drawing, QWidget* parent = nullptr);

    const FigureDrawing& drawing() const { return drawing_; }
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    FigureDrawing drawing_;
};

class HelpDrawingButton final : public QAbstractButton {
    Q_OBJECT

public:
    explicit HelpDrawingButton(FigureDrawing drawing, QWidget* parent = nullptr);

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    FigureDrawing drawing_;
};

} // namespace cadenzio
