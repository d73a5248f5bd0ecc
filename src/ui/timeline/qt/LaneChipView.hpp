// A lane chip as a widget: the texts of one row on their small rounded chip
// (LaneChip), as wide as they need or as the caller allows. It positions
// nothing: the caller places it over the lane.
#pragma once

#include "ui/drawing/qt/QtTextMetrics.hpp"
#include "ui/theme/DesignTokens.hpp"
#include "ui/timeline/LaneChip.hpp"

#include <QWidget>

#include <optional>
#include <string>
#include <vector>

namespace cadenzio {

class LaneChipView : public QWidget {
    Q_OBJECT
public:
    explicit LaneChipView(QWidget* parent = nullptr);

    void setTexts(std::vector<std::string> texts);
    void setEmphasized(bool emphasized);
    /// The most the chip may take; none for its natural width.
    void setAvailableWidth(std::optional<double> width);
    void setTokens(const DesignTokens& tokens);

    const LaneChip& chip() const { return chip_; }
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void apply();

    std::vector<std::string> texts_;
    bool emphasized_ = false;
    std::optional<double> availableWidth_;
    DesignTokens tokens_;
    QtTextMetrics metrics_;
    LaneChip chip_;
};

} // namespace cadenzio
