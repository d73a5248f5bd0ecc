// A button of the window's toolbar: one of the interface's named symbols on a
// square that lights up under the pointer and darkens while pressed, its title
// as the accessible name and its tooltip as help. Dimmed and inert while disabled.
#pragma once

#include "ui/theme/DesignTokens.hpp"

#include <QAbstractButton>

#include <string>
#include <string_view>

namespace cadenzio {

class ToolbarButton final : public QAbstractButton {
    Q_OBJECT
public:
    static constexpr int buttonSize = 30;
    static constexpr int symbolSize = 18;
    static constexpr double cornerRadius = 6;
    static constexpr double hoverOpacity = 0.08;
    static constexpr double pressedOpacity = 0.16;
    static constexpr double disabledOpacity = 0.35;

    explicit ToolbarButton(QWidget* parent = nullptr);

    void setSymbol(std::string_view symbol);
    const std::string& symbol() const { return symbol_; }
    void setTokens(const DesignTokens& tokens);

    QSize sizeHint() const override { return {buttonSize, buttonSize}; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    std::string symbol_;
    DesignTokens tokens_;
    bool isHovered_ = false;
};

} // namespace cadenzio
