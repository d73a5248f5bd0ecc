// A row of equal segments of which one is chosen, as a settings picker: the
// chosen one is drawn on the accent colour; a click on another reports its
// index, and the picker shows what its owner passes back.
#pragma once

#include "app/window/SegmentedPickerLayout.hpp"
#include "ui/theme/DesignTokens.hpp"

#include <QWidget>

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace cadenzio {

class SegmentedPicker final : public QWidget {
    Q_OBJECT
public:
    SegmentedPicker(int maximumWidth, std::function<void(int index)> onChoose, QWidget* parent = nullptr);

    void setOptions(std::vector<std::string> options);
    void setChosen(std::optional<int> index);
    void setTokens(const DesignTokens& tokens);
    const std::vector<std::string>& options() const { return options_; }
    std::optional<int> chosen() const { return chosen_; }
    SegmentedPickerLayout layout() const;

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    std::function<void(int)> onChoose_;
    std::vector<std::string> options_;
    std::optional<int> chosen_;
    DesignTokens tokens_;
};

} // namespace cadenzio
