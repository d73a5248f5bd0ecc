// The playlist window's stereo output meter: two LED meters with clip lamps and
// channel letters, and the dB scale beside them. Takes meter positions and clip
// flags, left first; entries beyond the second are ignored.
#pragma once

#include "ui/theme/DesignTokens.hpp"

#include <QWidget>

#include <vector>

namespace cadenzio {

class OrvoOutputMeters : public QWidget {
    Q_OBJECT
public:
    explicit OrvoOutputMeters(QWidget* parent = nullptr);

    void setLevels(std::vector<double> levels, std::vector<bool> clipping);
    void setTokens(const DesignTokens& tokens);

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    std::vector<double> levels_;
    std::vector<bool> clipping_;
    DesignTokens tokens_;
};

} // namespace cadenzio
