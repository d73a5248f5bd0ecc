// One of the interface's named symbols, drawn in one colour in a square of a fixed size.
#pragma once

#include "ui/theme/RgbaColor.hpp"

#include <QWidget>

#include <string>
#include <string_view>

namespace cadenzio {

class SymbolView final : public QWidget {
    Q_OBJECT
public:
    SymbolView(std::string_view symbol, int size, QWidget* parent = nullptr);

    void setColor(const RgbaColor& color);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    std::string symbol_;
    RgbaColor color_;
};

} // namespace cadenzio
