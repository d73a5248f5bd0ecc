// The bar across the top of the main window: the playlist's name, songs being
// added, the Single/Full and loop switches, the crossfade menu, loudness evening
// with its target menu and measuring note, the update badge, connected phones
// the file messages (on as many lines as they need) and the sound card's status.
// It shows the state it is given and reports every choice through its actions;
// the owner passes the stored values back.
#pragma once

#include "app/window/OrvoTopBarState.hpp"
#include "ui/theme/DesignTokens.hpp"

#include <QWidget>

#include <functional>

namespace cadenzio {

class ActivitySpinner;
class MenuButton;
class OneLineText;
class OrvoUpdateBadge;
class PlaylistLoopToggleView;
class PlaylistModeToggleView;
class SmallSwitch;
class StatusDot;
class SymbolView;
class WrappedText;

class OrvoTopBar final : public QWidget {
    Q_OBJECT
public:
    struct Actions {
        std::function<void(bool full)> setFullMode;
        std::function<void(bool loops)> setLoops;
        std::function<void(double seconds)> setCrossfade;
        std::function<void(bool evens)> setEvensLoudness;
        std::function<void(double lufs)> setLoudnessTarget;
        std::function<void()> checkForUpdates;
    };

    explicit OrvoTopBar(QWidget* parent = nullptr);

    void setActions(Actions actions) { actions_ = std::move(actions); }
    void setState(const OrvoTopBarState& state);
    void setTokens(const DesignTokens& tokens);

    OneLineText* nameText() const { return name_; }
    QWidget* progressRow() const { return progress_; }
    OneLineText* progressText() const { return progressText_; }
    PlaylistModeToggleView* modeToggle() const { return mode_; }
    PlaylistLoopToggleView* loopToggle() const { return loop_; }
    QWidget* crossfadeGroup() const { return crossfadeGroup_; }
    MenuButton* crossfadeMenu() const { return crossfadeMenu_; }
    QWidget* loudnessGroup() const { return loudnessGroup_; }
    SmallSwitch* eveningSwitch() const { return evening_; }
    MenuButton* targetMenu() const { return targetMenu_; }
    QWidget* measuringRow() const { return measuring_; }
    OneLineText* measuringText() const { return measuringText_; }
    OrvoUpdateBadge* updateBadge() const { return badge_; }
    QWidget* phoneLabel() const { return phone_; }
    OneLineText* phoneCount() const { return phoneCount_; }
    QWidget* statusRow() const { return status_; }
    WrappedText* statusText() const { return statusText_; }
    QWidget* soundCardRow() const { return soundCard_; }
    StatusDot* soundCardDot() const { return dot_; }
    OneLineText* soundCardText() const { return soundCardText_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void refresh();
    void applyTokens();

    Actions actions_;
    OrvoTopBarState state_;
    DesignTokens tokens_;

    OneLineText* name_;
    QWidget* progress_;
    ActivitySpinner* progressSpinner_;
    OneLineText* progressText_;
    PlaylistModeToggleView* mode_;
    PlaylistLoopToggleView* loop_;
    QWidget* crossfadeGroup_;
    SymbolView* crossfadeSymbol_;
    MenuButton* crossfadeMenu_;
    QWidget* loudnessGroup_;
    OneLineText* loudnessLabel_;
    SmallSwitch* evening_;
    MenuButton* targetMenu_;
    QWidget* measuring_;
    ActivitySpinner* measuringSpinner_;
    OneLineText* measuringText_;
    OrvoUpdateBadge* badge_;
    QWidget* phone_;
    SymbolView* phoneSymbol_;
    OneLineText* phoneCount_;
    QWidget* status_;
    SymbolView* statusSymbol_;
    WrappedText* statusText_;
    QWidget* soundCard_;
    StatusDot* dot_;
    OneLineText* soundCardText_;
};

} // namespace cadenzio
