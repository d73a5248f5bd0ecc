// The settings card that floats over the main window and shows one panel:
// General (language, theme, updates, problem reports), Audio (sound card and
// output patch) or Phone (the remote switch, pairing PIN and connected phones).
// While guessing has stopped pairing with the PIN, a line under it says so.
// It holds no settings: it shows the state it is given and hands every choice
// to its actions at once, so closing it discards nothing. Close and Escape, Done
// and Return, and "Report a problem…" ask the host to close it; the card takes
// the keyboard when it is shown, so that those keys reach it (after the model's
// key monitor, which may take them first).
#pragma once

#include "app/window/OrvoSettingsFlyoutState.hpp"
#include "ui/theme/DesignTokens.hpp"

#include <QWidget>

#include <functional>
#include <string>

class QComboBox;
class QLabel;
class QPushButton;

namespace cadenzio {

class OneLineText;
class OrvoUpdatesSection;
class PatchMatrixView;
class SegmentedPicker;
class StatusDot;
class SwitchRow;

class OrvoSettingsFlyout final : public QWidget {
    Q_OBJECT
public:
    struct Actions {
        std::function<void()> close;
        std::function<void(AppLanguage language)> setLanguage;
        std::function<void(AppTheme theme)> setTheme;
        std::function<void()> showReportSheet;
        std::function<void(bool sends)> setSendsCrashReportsAutomatically;
        std::function<void()> checkForUpdates;
        std::function<void(const std::string& uid)> selectDevice;
        std::function<void(int left, int right)> setOutputs;
        std::function<void(bool enabled)> setRemoteEnabled;
        std::function<void()> makeNewRemotePIN;
    };

    explicit OrvoSettingsFlyout(QWidget* parent = nullptr);

    void setActions(Actions actions) { actions_ = std::move(actions); }
    void setState(const OrvoSettingsFlyoutState& state);
    /// Shows another panel, at its own width.
    void setPanel(OrvoSettingsPanel panel);
    OrvoSettingsPanel panel() const { return state_.panel; }
    void setTokens(const DesignTokens& tokens);

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;

    OneLineText* titleText() const { return title_; }
    QPushButton* closeButton() const { return close_; }
    QPushButton* doneButton() const { return done_; }
    QWidget* generalPanel() const { return general_; }
    QWidget* audioPanel() const { return audio_; }
    QWidget* phonePanel() const { return phone_; }
    SegmentedPicker* languagePicker() const { return languagePicker_; }
    SegmentedPicker* themePicker() const { return themePicker_; }
    OrvoUpdatesSection* updatesSection() const { return updates_; }
    QPushButton* reportButton() const { return report_; }
    SwitchRow* crashReportsSwitch() const { return crashReports_; }
    QComboBox* soundCardPicker() const { return soundCard_; }
    PatchMatrixView* patchGrid() const { return patch_; }
    QLabel* patchCaption() const { return patchCaption_; }
    SwitchRow* remoteSwitch() const { return remote_; }
    QWidget* pairingBlock() const { return pairing_; }
    QLabel* pinText() const { return pin_; }
    QPushButton* newPINButton() const { return newPIN_; }
    QLabel* pairingStoppedText() const { return pairingStopped_; }
    QLabel* pairingCaption() const { return pairingCaption_; }
    QWidget* phoneStatusRow() const { return phoneStatus_; }
    StatusDot* phoneDot() const { return phoneDot_; }
    QLabel* phoneStatusText() const { return phoneStatusText_; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    QWidget* buildGeneral();
    void buildUpdatesSection();
    QWidget* buildAudio();
    QWidget* buildPhone();
    void askToClose();
    void refresh();
    void refreshDevices();
    void applyTokens();

    Actions actions_;
    OrvoSettingsFlyoutState state_;
    DesignTokens tokens_;
    std::vector<OrvoSettingsFlyoutState::DeviceEntry> deviceEntries_;

    OneLineText* title_ = nullptr;
    QPushButton* close_ = nullptr;
    QPushButton* done_ = nullptr;
    QWidget* general_ = nullptr;
    QWidget* audio_ = nullptr;
    QWidget* phone_ = nullptr;
    std::vector<QLabel*> headings_;
    std::vector<QLabel*> captions_;

    QLabel* languageHeading_ = nullptr;
    SegmentedPicker* languagePicker_ = nullptr;
    QLabel* themeHeading_ = nullptr;
    SegmentedPicker* themePicker_ = nullptr;
    QWidget* updatesBox_ = nullptr;
    OrvoUpdatesSection* updates_ = nullptr;
    AppLanguage updatesLanguage_ = AppLanguage::english;
    QLabel* problemsHeading_ = nullptr;
    QPushButton* report_ = nullptr;
    SwitchRow* crashReports_ = nullptr;
    QLabel* crashCaption_ = nullptr;

    QLabel* soundCardHeading_ = nullptr;
    QComboBox* soundCard_ = nullptr;
    QLabel* patchHeading_ = nullptr;
    PatchMatrixView* patch_ = nullptr;
    QLabel* patchCaption_ = nullptr;

    SwitchRow* remote_ = nullptr;
    QLabel* remoteCaption_ = nullptr;
    QWidget* pairing_ = nullptr;
    QLabel* pinHeading_ = nullptr;
    QLabel* pin_ = nullptr;
    QPushButton* newPIN_ = nullptr;
    QLabel* pairingStopped_ = nullptr;
    QLabel* pairingCaption_ = nullptr;
    QWidget* phoneStatus_ = nullptr;
    StatusDot* phoneDot_ = nullptr;
    QLabel* phoneStatusText_ = nullptr;
};

} // namespace cadenzio
