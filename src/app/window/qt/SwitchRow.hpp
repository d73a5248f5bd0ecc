// A switch-style toggle with its label before it: the label takes the row's
// width and wraps there, the switch stands at its end. The switch shows the
// value it is given; a click asks for the other.
#pragma once

#include "ui/switches/qt/SmallSwitch.hpp"
#include "ui/theme/DesignTokens.hpp"

#include <QWidget>

#include <functional>
#include <string>

class QLabel;

namespace cadenzio {

class SwitchRow final : public QWidget {
    Q_OBJECT
public:
    static constexpr int spacing = 10;

    SwitchRow(std::function<void(bool)> onToggle, QWidget* parent = nullptr);

    void setText(const std::string& text);
    void setOn(bool isOn);
    void setTokens(const DesignTokens& tokens);
    SmallSwitch* toggleSwitch() const { return switch_; }
    QLabel* label() const { return label_; }

private:
    QLabel* label_;
    SmallSwitch* switch_;
};

} // namespace cadenzio
