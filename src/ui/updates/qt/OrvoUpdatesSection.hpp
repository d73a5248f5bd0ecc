// The "Updates" block of the settings: heading, "Check for Updates…" beside the
// version, and a wrapping caption (OrvoUpdatesSectionState says what). The button
// reports through the callback, only while it is enabled.
#pragma once

#include "ui/theme/DesignTokens.hpp"
#include "ui/updates/OrvoUpdatesSectionState.hpp"

#include <QWidget>

#include <functional>

class QLabel;
class QPushButton;

namespace cadenzio {

class OrvoUpdatesSection final : public QWidget {
    Q_OBJECT

public:
    explicit OrvoUpdatesSection(QWidget* parent = nullptr);

    void setState(const OrvoUpdatesSectionState& state);
    void setTokens(const DesignTokens& tokens);
    void setOnCheckForUpdates(std::function<void()> action) { onCheckForUpdates_ = std::move(action); }

private:
    void refresh();
    void applyTokens();

    OrvoUpdatesSectionState state_;
    DesignTokens tokens_;
    std::function<void()> onCheckForUpdates_;
    QLabel* heading_ = nullptr;
    QPushButton* button_ = nullptr;
    QLabel* version_ = nullptr;
    QLabel* caption_ = nullptr;
};

} // namespace cadenzio
