// A plain button whose look is a list of draw items in its own coordinates:
// drawn dimmed while pressed, clicked with the mouse or the keyboard like any
// button, named for accessibility and explained by its tooltip.
#pragma once

#include "ui/drawing/DrawItem.hpp"

#include <QAbstractButton>

namespace cadenzio {

class DrawListButton final : public QAbstractButton {
    Q_OBJECT
public:
    /// Opacity of the look while the button is held down.
    static constexpr double pressedOpacity = 0.7;

    explicit DrawListButton(QWidget* parent = nullptr);

    void setLook(DrawList items);
    const DrawList& look() const { return look_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    DrawList look_;
};

} // namespace cadenzio
