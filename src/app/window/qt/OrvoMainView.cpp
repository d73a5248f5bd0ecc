/*
 * Lays out the main window's page and keeps it in step with the model. Each reported property
 * change enters through `modelChanged`, which drops the cached texts or envelopes it makes stale
 * and then refreshes the parts that read it. User actions take the opposite way: callbacks change
 * the model, and the resulting report updates the view. The open settings panel, the help panel
 * and the two clock modes are state of the view itself, so their setters refresh what depends on
 * them directly. Whatever is laid over the page is put back in its fixed stacking order by
 * `restack` after it is shown.
 */
#include "app/window/qt/OrvoMainView.hpp"

#include "app/window/OrvoMainLanes.hpp"
#include "app/window/OrvoReleaseNotesWaiter.hpp"
#include "app/window/OrvoToolbarState.hpp"
#include "app/window/OrvoTransportAreaInputs.hpp"
#include "app/window/qt/OrvoModelSignals.hpp"
#include "app/window/qt/OrvoOpeningCard.hpp"
#include "app/window/qt/OrvoSavingBadge.hpp"
#include "app/window/qt/OrvoSelectionBar.hpp"
#include "app/window/qt/OrvoSettingsFlyout.hpp"
#include "app/window/qt/OrvoToolbar.hpp"
#include "app/window/qt/OrvoTopBar.hpp"
#include "app/window/qt/OrvoTransportArea.hpp"
#include "app/window/qt/OrvoWindowBindings.hpp"
#include "app/window/qt/WhatsNewSheet.hpp"
#include "app/window/qt/WindowLayer.hpp"
#include "core/help/HelpCatalog.hpp"
#include "core/localization/Localization.hpp"
#include "core/product/AppVersion.hpp"
#include "ui/help/HelpPanelState.hpp"
#include "ui/help/qt/HelpPanelView.hpp"
#include "ui/lanes/qt/OrvoLanesView.hpp"
#include "ui/reports/qt/ProblemReportForm.hpp"
#include "ui/theme/qt/QtColor.hpp"

#include <QBoxLayout>
#include <QPainter>
#include <QPropertyAnimation>

namespace cadenzio {

namespace {

using Property = OrvoModel::Property;

/// The model's values the toolbar and the bars read.
bool affectsBars(Property property) {
    // The toolbar's state also depends on `showsHelp_`, which is no model property; `setShowsHelp`
    // therefore calls `refreshBars` itself.
    return property == Property::document || property == Property::isDirty || property == Property::isSelecting ||
           property == Property::language;
}

/// The model's values the transport area reads.
bool affectsTransport(Property property) {
    switch (property) {
    case Property::document:
    case Property::snapshot:
    case Property::pendingCurrentIndex:
    case Property::pendingNextSong:
    case Property::preparingSongID:
    case Property::outputPeaks:
    case Property::stopAfterItemID:
    case Property::songIssues:
    case Property::language: return true;
    default: return false;
    }
}

/// The model's values that only move the transport; the lanes follow them without being built anew
/// while they stand where they stood for the lanes (`OrvoMainLanes::LanesTransport`).
bool movesTransport(Property property) {
    // `crossfadeOutgoing` is listed here but not in `affectsTransport`: a change of it reaches the
    // lanes and leaves the transport area alone.
    return property == Property::snapshot || property == Property::pendingCurrentIndex ||
           property == Property::pendingNextSong || property == Property::preparingSongID ||
           property == Property::crossfadeOutgoing;
}

/// The model's values the lanes are not built from; a change of one leaves them as they are.
bool affectsLanes(Property property) {
    // The list names the exceptions, so a property added to the model rebuilds the lanes until it
    // is listed here: forgetting one costs time, not stale lanes. `theme` can stand here because
    // `applyTokens` hands the lanes their new tokens.
    switch (property) {
    case Property::outputDevices:
    case Property::outputPeaks:
    case Property::patchLevels:
    case Property::isDirty:
    case Property::remoteEnabled:
    case Property::remotePIN:
    case Property::remoteClientCount:
    case Property::remotePairingStopped:
    case Property::importProgress:
    case Property::openingName:
    case Property::status:
    case Property::soundCardStatus:
    case Property::bundleURL:
    case Property::playlistFileURL:
    case Property::theme:
    case Property::whatsNew:
    case Property::sendsCrashReportsAutomatically:
    case Property::showsReportSheet:
    case Property::activeDeviceUID:
    case Property::loudnessPending:
    case Property::isSaving:
    case Property::quitWaitsForSave: return false;
    default: return true;
    }
}

constexpr WindowLayer::Look openingLook{
    .dimOpacity = 0.3, .shadowOpacity = 0.3, .shadowRadius = 20, .shadowOffsetY = 6};
constexpr WindowLayer::Look settingsLook{
    .dimOpacity = 0.5, .shadowOpacity = 0.35, .shadowRadius = 24, .shadowOffsetY = 8};
/// A sheet keeps the window from use while it is up, as a window-modal dialog does.
constexpr WindowLayer::Look sheetLook{.dimOpacity = 0.25, .shadowOpacity = 0.3, .shadowRadius = 20, .shadowOffsetY = 6};

ZeloTransportClockMode flipped(ZeloTransportClockMode mode) {
    return mode == ZeloTransportClockMode::countUp ? ZeloTransportClockMode::countDown
                                                   : ZeloTransportClockMode::countUp;
}

} // namespace

// The signal tells of changes only, so after connecting to it the constructor runs each refresh
// once to show the model's present state. The tokens come first; the report form and the notes
// sheet do not exist at that point and get theirs from the refresh that makes them.
OrvoMainView::OrvoMainView(OrvoModelSignals& changes, std::optional<OrvoSettingsPanel> settingsPanel,
                           OrvoHelpStart help, QWidget* parent)
    : QWidget(parent), changes_(changes), changesAlive_(&changes), tokens_(changes.model().theme()), showsHelp_(false),
      initialHelpTopic_(std::move(help.initialTopicID)), toolbar_(new OrvoToolbar(this)), content_(new QWidget(this)),
      topBar_(new OrvoTopBar(content_)), selectionBar_(new OrvoSelectionBar(content_)),
      transportArea_(new OrvoTransportArea([this](double decibels) { model().setOutputTrim(decibels); }, content_)),
      lanes_(new OrvoLanesView(content_)), openingLayer_(new WindowLayer(openingLook, *this)),
      openingCard_(new OrvoOpeningCard),
      savingBadge_(new OrvoSavingBadge([this] { emit quitWithoutWaitingRequested(); }, this)),
      settingsLayer_(new WindowLayer(settingsLook, *this)), reportLayer_(new WindowLayer(sheetLook, *this)),
      whatsNewLayer_(new WindowLayer(sheetLook, *this)) {
    setObjectName("mainView");
    auto* page = new QVBoxLayout(this);
    page->setContentsMargins(0, 0, 0, 0);
    page->setSpacing(0);
    page->addWidget(toolbar_);
    page->addWidget(content_, 1);

    auto* column = new QVBoxLayout(content_);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(topBar_);
    column->addWidget(selectionBar_);
    column->addWidget(transportArea_);
    // The lanes get a layout of their own so that the padding surrounds them alone, while the bars
    // above reach both edges.
    auto* lanesBox = new QVBoxLayout;
    lanesBox->setContentsMargins(lanesSidePadding, 0, lanesSidePadding, lanesBottomPadding);
    lanesBox->addWidget(lanes_);
    column->addLayout(lanesBox, 1);

    bindTopBar(*topBar_, changes_);
    bindSelectionBar(*selectionBar_, changes_);

    // The actions capture the model itself, so it has to outlive the toolbar. Settings and help go
    // through `this` instead, because whether they are open is the view's state.
    OrvoModel& owner = model();
    toolbar_->setActions({
        .newPlaylist = [&owner] { owner.newPlaylist(); },
        .openPlaylist = [&owner] { owner.promptOpenPlaylist(); },
        .save = [&owner] { owner.save(); },
        .saveAs = [&owner] { owner.promptSaveAs(); },
        .addSongs = [&owner] { owner.promptImport(); },
        .selectSongs =
            [&owner] {
                if (owner.isSelecting())
                    owner.stopSelecting();
                else
                    owner.startSelecting();
            },
        .openSettings = [this](OrvoSettingsPanel panel) { setSettingsPanel(panel); },
        .toggleHelp = [this] { setShowsHelp(!showsHelp_); },
    });

    openingLayer_->setCard(openingCard_);
    settingsLayer_->setOnBackdropClick([this] { setSettingsPanel(std::nullopt); });

    releaseNotesWaiter_.setInterval(OrvoReleaseNotesWaiter::intervalMilliseconds);
    connect(&releaseNotesWaiter_, &QTimer::timeout, this, &OrvoMainView::lookForReleaseNotes);
    connect(&changes_, &OrvoModelSignals::modelChanged, this, &OrvoMainView::modelChanged);

    applyTokens();
    refreshBars();
    refreshTransport();
    refreshLanes();
    refreshOpening();
    refreshSaving();
    refreshReportSheet();
    refreshWhatsNew();
    setSettingsPanel(settingsPanel);
    // Shown from the start, the panel stands in place at once.
    if (help.showsHelp) setShowsHelp(true, false);
}

// Qt would drop the connection only in the base class's destructor, after this class's members are
// gone, and the child widgets go later still. `changesAlive_` is tested because the reference
// `changes_` cannot tell whether its object still exists.
OrvoMainView::~OrvoMainView() {
    // Nothing the model reports while the parts go reaches this view any more.
    if (changesAlive_) disconnect(changesAlive_, nullptr, this, nullptr);
}

OrvoModel& OrvoMainView::model() const { return changes_.model(); }

// The caches are cleared before any refresh reads them; the other way round, the lanes would be
// rebuilt from old envelopes or texts. A change of `document`, for example, forgets the changed
// texts, then refreshes the bars, the transport area and the lanes, while `theme` ends with the
// new tokens.
void OrvoMainView::modelChanged(OrvoModel::Property property) {
    if (property == Property::theme) applyTokens();
    if (property == Property::waveforms) envelopes_.clear();
    if (property == Property::document) songTexts_.forgetChanged(model().document());
    if (affectsBars(property)) refreshBars();
    if (affectsTransport(property)) refreshTransport();
    // This test has to come first: `affectsLanes` answers true for these properties as well, by
    // its default, and each new snapshot would then rebuild the lanes.
    if (movesTransport(property))
        followTransport();
    else if (affectsLanes(property))
        refreshLanes();
    switch (property) {
    case Property::openingName: refreshOpening(); break;
    case Property::isSaving:
    case Property::quitWaitsForSave: refreshSaving(); break;
    case Property::showsReportSheet: refreshReportSheet(); break;
    case Property::whatsNew: refreshWhatsNew(); break;
    case Property::language: refreshOpening(); break;
    default: break;
    }
}

// The help panel and the two sheets may be absent and are skipped then; the code that makes them
// later passes the current tokens. The final `update` is needed because `paintEvent` fills the
// background from `tokens_`.
void OrvoMainView::applyTokens() {
    tokens_ = DesignTokens(model().theme());
    toolbar_->setTokens(tokens_);
    transportArea_->setTokens(tokens_);
    lanes_->setTokens(tokens_);
    openingCard_->setTokens(tokens_);
    savingBadge_->setTokens(tokens_);
    if (helpPanel_) helpPanel_->setTokens(tokens_);
    if (ProblemReportForm* form = reportForm()) form->setTokens(tokens_);
    if (WhatsNewSheet* sheet = whatsNewSheet()) sheet->setTokens(tokens_);
    update();
}

// Exactly one of the two bars is set visible, so they take turns in the same place in the column.
void OrvoMainView::refreshBars() {
    const bool selecting = model().isSelecting();
    topBar_->setVisible(!selecting);
    selectionBar_->setVisible(selecting);
    toolbar_->setState(OrvoToolbarState::of(model(), showsHelp_));
}

// The clock modes are kept here, not in the model, so no property change announces them: each
// toggle flips its mode and calls this method again to hand over fresh inputs.
void OrvoMainView::refreshTransport() {
    transportArea_->setInputs(OrvoTransportAreaInputs::of(model(), songTexts_,
                                                          {.song = clockMode_,
                                                           .playlist = playlistClockMode_,
                                                           .toggleSong =
                                                               [this] {
                                                                   clockMode_ = flipped(clockMode_);
                                                                   refreshTransport();
                                                               },
                                                           .togglePlaylist =
                                                               [this] {
                                                                   playlistClockMode_ = flipped(playlistClockMode_);
                                                                   refreshTransport();
                                                               }}));
}

// Remembers the transport state the lanes were built with. `followTransport` compares against it,
// so both lines belong together: without the second, later moves would be judged by an older
// build.
void OrvoMainView::refreshLanes() {
    lanes_->setInputs(OrvoMainLanes::inputs(model(), envelopes_, songTexts_));
    lanesTransport_ = OrvoMainLanes::lanesTransport(model());
}

// As long as the part of the transport that the lanes are built from is equal to the remembered
// one, only the moving values are handed on. Once it differs, the lanes are rebuilt and the new
// state is remembered.
void OrvoMainView::followTransport() {
    if (OrvoMainLanes::lanesTransport(model()) == lanesTransport_)
        lanes_->setTransport(OrvoMainLanes::transport(model()));
    else
        refreshLanes();
}

// A new name while the card is up changes only its text; the layer is presented once and dismissed
// when the name goes.
void OrvoMainView::refreshOpening() {
    const std::optional<std::string>& name = model().openingName();
    if (name) {
        openingCard_->setName(*name);
        if (!openingLayer_->isPresented()) {
            openingLayer_->present();
            restack();
        }
    } else if (openingLayer_->isPresented()) {
        openingLayer_->dismiss();
    }
}

// A hidden badge is given neither offer nor place, as both are set again when the next save shows
// it.
void OrvoMainView::refreshSaving() {
    const bool saving = model().isSaving();
    savingBadge_->setVisible(saving);
    if (!saving) return;
    savingBadge_->setOffersQuit(model().quitWaitsForSave());
    savingBadge_->place();
    restack();
}

// Null unless the sheet is presented, so callers must test the result.
ProblemReportForm* OrvoMainView::reportForm() const {
    return reportLayer_->isPresented() ? qobject_cast<ProblemReportForm*>(reportLayer_->card()) : nullptr;
}

void OrvoMainView::refreshReportSheet() {
    const bool shows = model().showsReportSheet();
    // A repeated report changes nothing here; otherwise it would replace a form the user is
    // filling in with an empty one.
    if (shows == reportLayer_->isPresented()) return;
    if (!shows) {
        // The card is taken out in the callback of `dismiss`, not before it, so the form is still
        // there for the dismissal.
        reportLayer_->dismiss([layer = reportLayer_] { layer->setCard(nullptr); });
        return;
    }
    OrvoModel& owner = model();
    // The form does not close itself: `onClose` only clears the model's flag, and the change
    // reported for it brings control back here to dismiss the layer.
    auto* form = new ProblemReportForm({
        .facts = owner.reportFacts(),
        .logToggleTitle = L("Attach the playback log"),
        .send =
            [&owner](std::string description, std::string contact, bool includeLog,
                     ProblemReportFormState::SendCompletion completion) {
                owner.sendProblemReport(std::move(description), std::move(contact), includeLog, std::move(completion));
            },
        .onClose = [&owner] { owner.setShowsReportSheet(false); },
    });
    form->setTokens(tokens_);
    reportLayer_->setCard(form);
    reportLayer_->present();
    restack();
}

WhatsNewSheet* OrvoMainView::whatsNewSheet() const {
    return whatsNewLayer_->isPresented() ? qobject_cast<WhatsNewSheet*>(whatsNewLayer_->card()) : nullptr;
}

// Three cases: without notes a sheet that is up is dismissed; the same notes leave it as it is;
// other notes get a new sheet, which takes the card's place.
void OrvoMainView::refreshWhatsNew() {
    const std::optional<WhatsNew::Notes>& notes = model().whatsNew();
    WhatsNewSheet* shown = whatsNewSheet();
    if (!notes) {
        if (!shown) return;
        // However the sheet goes, its notes count as seen.
        whatsNewLayer_->dismiss([this] {
            // The card goes before the model is told, so that a report caused by `closeWhatsNew`
            // finds no sheet in `refreshWhatsNew` and ends there. When the user closed the sheet,
            // this is the second call for the same notes.
            whatsNewLayer_->setCard(nullptr);
            model().closeWhatsNew();
        });
        return;
    }
    if (shown && shown->notes() == *notes) return;
    OrvoModel& owner = model();
    auto* sheet = new WhatsNewSheet(*notes, [&owner] { owner.closeWhatsNew(); });
    sheet->setTokens(tokens_);
    whatsNewLayer_->setCard(sheet);
    whatsNewLayer_->present();
    restack();
}

// Runs at each tick of the timer until `look` answers false.
void OrvoMainView::lookForReleaseNotes() {
    if (!OrvoReleaseNotesWaiter::look(model())) releaseNotesWaiter_.stop();
}

void OrvoMainView::setSettingsPanel(std::optional<OrvoSettingsPanel> panel) {
    // Both the panel and the layer must already agree with the request. If only the panel does,
    // the layer is still presented or dismissed, but no signal follows, as `changed` is false.
    if (panel == settingsPanel_ && panel.has_value() == settingsLayer_->isPresented()) return;
    const bool changed = panel != settingsPanel_;
    settingsPanel_ = panel;
    if (panel) {
        if (!settingsFlyout_) buildSettingsFlyout();
        settingsFlyout_->setPanel(*panel);
        settingsLayer_->present();
        restack();
    } else {
        settingsLayer_->dismiss();
    }
    // Sent last, when `settingsPanel_` and the layer are up to date, so a slot that calls back
    // with the same panel returns at the first test.
    if (changed) emit settingsPanelChanged(panel);
}

// To be called only while `settingsFlyout_` is null. The flyout is kept after the layer is
// dismissed, and later openings only switch its panel.
void OrvoMainView::buildSettingsFlyout() {
    // Made on first use: the window shows sooner without it, and most shows never open it.
    settingsFlyout_ = new OrvoSettingsFlyout;
    settingsLayer_->setCard(settingsFlyout_);
    bindSettingsFlyout(*settingsFlyout_, changes_, [this] { setSettingsPanel(std::nullopt); });
}

void OrvoMainView::setShowsHelp(bool shows) { setShowsHelp(shows, true); }

// `showsHelp_` is set first because the toolbar's state and the end of a slide both read it. Only
// showing may skip the slide: when hiding, it is the end of the slide that removes the panel.
void OrvoMainView::setShowsHelp(bool shows, bool slides) {
    if (shows == showsHelp_) return;
    showsHelp_ = shows;
    refreshBars();
    if (shows && !helpPanel_) {
        helpPanel_ = new HelpPanelView(
            initialHelpTopic_, HelpCatalog::orvoTopics(), std::string("Cadenzio Orvo ") + AppVersion::orvoMarketing,
            [this] { setShowsHelp(false); }, this);
        helpPanel_->setTokens(tokens_);
        // With a slide the new panel starts just beyond the right edge; without one it stands at
        // its final place. A panel still sliding out is not made anew but turns round where it is.
        helpPanel_->setGeometry(helpFrame(!slides));
        helpPanel_->show();
        restack();
    }
    if (slides) slideHelp(shows);
}

// Both frames differ only in their left edge. If the view were 1200 by 800, the toolbar 50 high
// and the panel 300 wide, the panel would start at 900 when shown and at 1200 when hidden, from 50
// down with a height of 750. A view lower than its toolbar gives height 0, not a negative one.
QRect OrvoMainView::helpFrame(bool shown) const {
    const int panelWidth = static_cast<int>(HelpPanelState::width);
    const int top = toolbar_->height();
    return {shown ? width() - panelWidth : width(), top, panelWidth, std::max(height() - top, 0)};
}

void OrvoMainView::slideHelp(bool in) {
    if (!helpPanel_) return;
    // Two animations would otherwise move the panel at once. Stopping one before its end does not
    // emit `finished`, so an interrupted slide out does not remove the panel.
    if (helpSlide_) helpSlide_->stop();
    auto* slide = new QPropertyAnimation(helpPanel_, "pos", helpPanel_);
    slide->setDuration(helpSlideMilliseconds);
    slide->setEasingCurve(QEasingCurve::InOutQuad);
    slide->setStartValue(helpPanel_->pos());
    slide->setEndValue(helpFrame(in).topLeft());
    if (!in) {
        QPointer<HelpPanelView> panel = helpPanel_;
        connect(slide, &QPropertyAnimation::finished, this, [this, panel] {
            // Shown again meanwhile: the panel stays.
            if (!panel || showsHelp_) return;
            panel->hide();
            // The animation that is just emitting `finished` is a child of the panel, so the panel
            // must not be deleted before control is back in the event loop.
            panel->deleteLater();
            // The next showing builds a new panel, which starts at the initial topic again.
            helpPanel_ = nullptr;
        });
    }
    helpSlide_ = slide;
    slide->start(QAbstractAnimation::DeleteWhenStopped);
}

bool OrvoMainView::isAnimating() const {
    const bool sliding = helpSlide_ && helpSlide_->state() == QAbstractAnimation::Running;
    return sliding || openingLayer_->isFading() || settingsLayer_->isFading() || reportLayer_->isFading() ||
           whatsNewLayer_->isFading();
}

// Raises from the bottom up, so the last one raised lies on top: the help panel, the badge, then
// the opening, settings, report and notes layers. It has to run after anything is shown, as hidden
// layers are passed over.
void OrvoMainView::restack() {
    if (helpPanel_) helpPanel_->raise();
    savingBadge_->raise();
    for (WindowLayer* layer : {openingLayer_, settingsLayer_, reportLayer_, whatsNewLayer_})
        if (layer->isVisible()) layer->raise();
}

void OrvoMainView::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), toQColor(tokens_.background()));
}

void OrvoMainView::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // A slide under way ends where it was going; the panel then stands at the new edge.
    if (helpSlide_ && helpSlide_->state() == QAbstractAnimation::Running)
        helpSlide_->setCurrentTime(helpSlide_->totalDuration());
    // Tested only after the slide has been ended: jumping to its end emits `finished`, and after a
    // slide out that has already removed the panel.
    if (helpPanel_) helpPanel_->setGeometry(helpFrame(showsHelp_));
    savingBadge_->place();
}

// Asks anew at each showing whether notes are still awaited, since `hideEvent` stops the timer
// whatever the answer was.
void OrvoMainView::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    if (OrvoReleaseNotesWaiter::isWaiting(model())) releaseNotesWaiter_.start();
}

void OrvoMainView::hideEvent(QHideEvent* event) {
    releaseNotesWaiter_.stop();
    QWidget::hideEvent(event);
}

} // namespace cadenzio
