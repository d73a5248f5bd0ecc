// The per-song groups panel: a titled box with one card per output group, each
// with the group's name, an on switch (off mutes the group), the mono or stereo
// layout, a stepper for the first output channel, a volume fader and a pan
// slider (only for stereo groups). It keeps no state: every change goes out
// through the panel's callbacks and the caller hands the changed groups back.
// Cards of the same groups are updated in place, so that a drag survives the
// caller's update.
#pragma once

#include "ui/theme/DesignTokens.hpp"
#include "ui/tracks/TrackGroupsPanel.hpp"

#include <QWidget>

#include <string>
#include <vector>

class QAbstractButton;
class QHBoxLayout;
class QVBoxLayout;

namespace cadenzio {

class SmallSwitch;
class SystemSlider;
class TrackElidedLabel;
class TrackSegmentButton;
class VolumeFaderControl;

class TrackGroupsView final : public QWidget {
    Q_OBJECT
public:
    static constexpr double padding = 12;
    static constexpr double spacing = 8;
    static constexpr double cornerRadius = 10;

    class Card;

    explicit TrackGroupsView(QWidget* parent = nullptr);

    void setPanel(TrackGroupsPanel panel);
    const TrackGroupsPanel& panel() const { return panel_; }
    void setTokens(const DesignTokens& tokens);

    TrackElidedLabel* titleLabel() const { return title_; }
    /// The line shown while the song has no groups.
    TrackElidedLabel* emptyLabel() const { return empty_; }
    int cardCount() const { return static_cast<int>(cards_.size()); }
    Card* card(int index) const { return cards_.at(static_cast<std::size_t>(index)); }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    TrackGroupsPanel panel_;
    DesignTokens tokens_;
    QVBoxLayout* column_;
    TrackElidedLabel* title_;
    TrackElidedLabel* empty_;
    std::vector<Card*> cards_;
};

/// One group's card.
class TrackGroupsView::Card final : public QWidget {
    Q_OBJECT
public:
    static constexpr double padding = 10;
    static constexpr double spacing = 8;
    static constexpr double cornerRadius = 8;
    static constexpr double rowLabelWidth = 28;
    static constexpr double routingSpacing = 12;
    static constexpr double layoutPickerMaxWidth = 200;
    static constexpr double faderWidth = 100;
    static constexpr double disabledSliderOpacity = 0.38;
    static constexpr double disabledLabelOpacity = 0.45;

    explicit Card(const TrackGroupsView& panel);

    /// Shows the group; the controls report through the panel's latest callbacks.
    void setGroup(const TrackGroup& group, const DesignTokens& tokens);
    const TrackGroup& group() const { return group_; }

    TrackElidedLabel* nameLabel() const { return name_; }
    SmallSwitch* onSwitch() const { return switch_; }
    QAbstractButton* layoutButton(GroupOutputLayout layout) const;
    TrackElidedLabel* outputLabel() const { return output_; }
    QAbstractButton* stepUpButton() const { return stepUp_; }
    QAbstractButton* stepDownButton() const { return stepDown_; }
    VolumeFaderControl* fader() const { return fader_; }
    SystemSlider* panSlider() const { return pan_; }
    TrackElidedLabel* panLabel() const { return panLabel_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    const TrackGroupsView& panel_;
    TrackGroup group_;
    DesignTokens tokens_;
    TrackElidedLabel* name_;
    SmallSwitch* switch_;
    TrackSegmentButton* mono_;
    TrackSegmentButton* stereo_;
    TrackElidedLabel* output_;
    QAbstractButton* stepUp_;
    QAbstractButton* stepDown_;
    TrackElidedLabel* volumeLabel_;
    QHBoxLayout* volumeRow_ = nullptr;
    VolumeFaderControl* fader_ = nullptr;
    std::string faderTitle_;
    TrackElidedLabel* panLabel_;
    SystemSlider* pan_;
};

} // namespace cadenzio
