// The top bar's update badge: hidden until an update waits, then a flat button
// "Update <version>" with the download symbol in the accent colour; disabled while
// music plays, with a tooltip that says why (OrvoUpdateBadgeState says what).
#pragma once

#include "ui/theme/DesignTokens.hpp"
#include "ui/updates/OrvoUpdateBadgeState.hpp"

#include <QToolButton>

#include <functional>

namespace cadenzio {

class OrvoUpdateBadge final : public QToolButton {
    Q_OBJECT

public:
    static constexpr int symbolPixels = 14;

    explicit OrvoUpdateBadge(QWidget* parent = nullptr);

    void setState(const OrvoUpdateBadgeState& state);
    void setTokens(const DesignTokens& tokens);
    void setOnClick(std::function<void()> action) { onClick_ = std::move(action); }

private:
    void refresh();
    void applyTokens();

    OrvoUpdateBadgeState state_;
    DesignTokens tokens_;
    std::function<void()> onClick_;
};

} // namespace cadenzio
