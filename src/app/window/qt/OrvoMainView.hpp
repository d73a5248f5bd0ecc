// The content of the main window. From the top: the toolbar, the top bar (the
// selection bar while songs are being selected), the transport area and the
// playlist's lanes, on the window's background. Over them: the help panel along
// the trailing edge, the card shown while a playlist file is being opened, the
// badge at the bottom while a save writes the playlist file (offering to quit
// without waiting while a quit waits for the save; the view's host does that),
// and the settings card over a dimmed window that a click beside the card closes.
// As sheets: the problem report form while the model asks for it, and the
// release notes. The view follows the model through the window's change signals,
// builds the lanes and the transport area from it, and turns every action into
// one model operation. Release notes taken at start-up wait until music is not
// playing and no report is being written, looked at once a second.
//
// The view holds its own state: the two clock modes and whether the help panel
// is shown. The open settings panel belongs to the view's host, so that it
// outlives a view built anew: the view starts with the panel it is given,
// reports every change and takes one set from outside.
#pragma once

#include "app/model/OrvoModel.hpp"
#include "app/window/OrvoHelpStart.hpp"
#include "app/window/OrvoLaneEnvelopes.hpp"
#include "app/window/OrvoMainLanes.hpp"
#include "app/window/OrvoSettingsPanel.hpp"
#include "app/window/OrvoSongTexts.hpp"
#include "app/window/qt/OrvoModelSignals.hpp"
#include "ui/help/qt/HelpPanelView.hpp"
#include "ui/lanes/ZeloTransportClockMode.hpp"
#include "ui/theme/DesignTokens.hpp"

#include <QPointer>
#include <QTimer>
#include <QWidget>

#include <optional>

class QPropertyAnimation;

namespace cadenzio {

class OrvoLanesView;
class OrvoOpeningCard;
class OrvoSavingBadge;
class OrvoSelectionBar;
class OrvoSettingsFlyout;
class OrvoToolbar;
class OrvoTopBar;
class OrvoTransportArea;
class ProblemReportForm;
class WhatsNewSheet;
class WindowLayer;

class OrvoMainView final : public QWidget {
    Q_OBJECT
public:
    /// The padding of the lane list: left and right, and below.
    static constexpr int lanesSidePadding = 20;
    static constexpr int lanesBottomPadding = 12;
    static constexpr int helpSlideMilliseconds = 200;

    /// `changes` must outlive the view.
    explicit OrvoMainView(OrvoModelSignals& changes, std::optional<OrvoSettingsPanel> settingsPanel = std::nullopt,
                          OrvoHelpStart help = OrvoHelpStart::fromProcess(), QWidget* parent = nullptr);
    ~OrvoMainView() override;

    std::optional<OrvoSettingsPanel> settingsPanel() const { return settingsPanel_; }
    /// Opens the settings card at the panel, or closes it.
    void setSettingsPanel(std::optional<OrvoSettingsPanel> panel);
    bool showsHelp() const { return showsHelp_; }
    void setShowsHelp(bool shows);
    ZeloTransportClockMode clockMode() const { return clockMode_; }
    ZeloTransportClockMode playlistClockMode() const { return playlistClockMode_; }

    OrvoToolbar* toolbar() const { return toolbar_; }
    OrvoTopBar* topBar() const { return topBar_; }
    OrvoSelectionBar* selectionBar() const { return selectionBar_; }
    OrvoTransportArea* transportArea() const { return transportArea_; }
    OrvoLanesView* lanes() const { return lanes_; }
    /// The help panel while it is shown (also while it slides out), else null.
    HelpPanelView* helpPanel() const { return helpPanel_; }
    WindowLayer* openingLayer() const { return openingLayer_; }
    OrvoOpeningCard* openingCard() const { return openingCard_; }
    /// Shown while the model says a save writes the playlist file.
    OrvoSavingBadge* savingBadge() const { return savingBadge_; }
    WindowLayer* settingsLayer() const { return settingsLayer_; }
    /// The settings card, made when the settings first open; null before.
    OrvoSettingsFlyout* settingsFlyout() const { return settingsFlyout_; }
    WindowLayer* reportLayer() const { return reportLayer_; }
    /// The report form while the sheet is up, else null.
    ProblemReportForm* reportForm() const;
    WindowLayer* whatsNewLayer() const { return whatsNewLayer_; }
    /// The release-notes sheet while it is up, else null.
    WhatsNewSheet* whatsNewSheet() const;
    /// Whether a slide of the help panel or a fade of a layer is running.
    bool isAnimating() const;

signals:
    void settingsPanelChanged(std::optional<cadenzio::OrvoSettingsPanel> panel);
    /// The saving badge's "Quit Without Waiting" was pressed.
    void quitWithoutWaitingRequested();

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    OrvoModel& model() const;
    void modelChanged(OrvoModel::Property property);
    void applyTokens();
    /// The toolbar, and the top bar or the selection bar.
    void refreshBars();
    void refreshTransport();
    void refreshLanes();
    /// The lanes follow a moving transport; they are built anew only where they show it.
    void followTransport();
    void refreshOpening();
    void refreshSaving();
    void refreshReportSheet();
    void refreshWhatsNew();
    void lookForReleaseNotes();
    QRect helpFrame(bool shown) const;
    void buildSettingsFlyout();
    void setShowsHelp(bool shows, bool slides);
    void slideHelp(bool in);
    /// Keeps the help panel under the layers, and the layers in their order.
    void restack();

    OrvoModelSignals& changes_;
    QPointer<OrvoModelSignals> changesAlive_;
    DesignTokens tokens_;
    ZeloTransportClockMode clockMode_ = ZeloTransportClockMode::countUp;
    ZeloTransportClockMode playlistClockMode_ = ZeloTransportClockMode::countDown;
    std::optional<OrvoSettingsPanel> settingsPanel_;
    bool showsHelp_ = false;
    std::optional<std::string> initialHelpTopic_;
    OrvoLaneEnvelopes envelopes_;
    /// The songs' texts the lanes and the header show, each until its song's texts change.
    OrvoSongTexts songTexts_;
    /// Where the transport stood when the lanes were last built.
    OrvoMainLanes::LanesTransport lanesTransport_;
    QTimer releaseNotesWaiter_;

    OrvoToolbar* toolbar_;
    QWidget* content_;
    OrvoTopBar* topBar_;
    OrvoSelectionBar* selectionBar_;
    OrvoTransportArea* transportArea_;
    OrvoLanesView* lanes_;
    QPointer<HelpPanelView> helpPanel_;
    QPointer<QPropertyAnimation> helpSlide_;
    WindowLayer* openingLayer_;
    OrvoOpeningCard* openingCard_;
    OrvoSavingBadge* savingBadge_;
    WindowLayer* settingsLayer_;
    OrvoSettingsFlyout* settingsFlyout_ = nullptr;
    WindowLayer* reportLayer_;
    WindowLayer* whatsNewLayer_;
};

} // namespace cadenzio
