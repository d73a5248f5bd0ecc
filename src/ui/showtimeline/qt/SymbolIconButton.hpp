// A plain button whose label is one symbol (HelpSymbolPainter) of a given size
// in one colour, centred in a frame whose whole rectangle takes the click. The
// whole button is drawn at its opacity (0.3 for a disabled add button).
#pragma once

#include "ui/theme/RgbaColor.hpp"

#include <QAbstractButton>

#include <string>

namespace cadenzio {

class SymbolIconButton final : public QAbstractButton {
    Q_OBJECT
public:
    explicit SymbolIconButton(QWidget* parent = nullptr);

    /// The symbol, its size in points and its colour.
    void setSymbol(std::string symbol, double pointSize, RgbaColor color);
    void setOpacity(double opacity);
    const std::string& symbol() const { return symbol_; }
    double opacity() const { return opacity_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    std::string symbol_;
    double pointSize_ = 13;
    RgbaColor color_;
    double opacity_ = 1;
};

} // namespace cadenzio
