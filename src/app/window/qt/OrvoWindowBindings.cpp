/*
 * Gives each view its actions, which call the model or the updater, and a refresh that reads the
 * whole state anew. The actions do not touch the view: a choice shows once a reported change
 * brings a refresh. Model and updater are held by reference, so both must outlive any use of the
 * views' actions.
 */
#include "app/window/qt/OrvoWindowBindings.hpp"

#include "app/window/qt/OrvoModelSignals.hpp"

namespace cadenzio {

namespace {

using Property = OrvoModel::Property;

/// The model's values that move many times a second while music plays.
bool movesWithPlayback(Property property) {
    // A property not listed here refreshes every bound view on each change, so one that changes at
    // the rate of playback has to be added.
    switch (property) {
    case Property::snapshot:
    case Property::pendingCurrentIndex:
    case Property::pendingNextSong:
    case Property::crossfadeOutgoing:
    case Property::outputPeaks:
    case Property::patchLevels: return true;
    default: return false;
    }
}

/// Calls `refresh` now and after every change the model or the driver reports,
/// for as long as `view` exists; of the values that move with playback, only
/// after a change of one the view `reads`.
void follow(
    QWidget& view, OrvoModelSignals& changes, const std::function<void()>& refresh,
    std::function<bool(Property)> reads = [](Property) { return false; }) {
    // The view is the connection's context, so Qt drops the connection when the view is destroyed
    // and `refresh` never runs on a dead one. A change of outputPeaks, for example, is filtered
    // out for a view that does not read it, while a change of a property outside the list passes.
    QObject::connect(&changes, &OrvoModelSignals::modelChanged, &view,
                     [refresh, reads = std::move(reads)](Property property) {
                         if (!movesWithPlayback(property) || reads(property)) refresh();
                     });
    QObject::connect(&changes, &OrvoModelSignals::updaterChanged, &view, refresh);
    // The first call fills the view at once, without waiting for a change.
    refresh();
}

} // namespace

void bindTopBar(OrvoTopBar& bar, OrvoModelSignals& changes) {
    OrvoModel& model = changes.model();
    OrvoUpdater& updater = changes.updater();
    bar.setActions({
        .setFullMode = [&model](bool full) { model.setFullMode(full); },
        .setLoops = [&model](bool loops) { model.setLoops(loops); },
        .setCrossfade = [&model](double seconds) { model.setCrossfade(seconds); },
        .setEvensLoudness = [&model](bool evens) { model.setEvensLoudness(evens); },
        .setLoudnessTarget = [&model](double lufs) { model.setLoudnessTarget(lufs); },
        .checkForUpdates = [&updater] { updater.checkForUpdates(); },
    });
    follow(bar, changes, [&bar, &changes] {
        // The tokens are made from the theme at every refresh, so a new theme needs no connection
        // of its own.
        bar.setTokens(DesignTokens(changes.model().theme()));
        bar.setState(OrvoTopBarState::of(changes.model(), changes.updater()));
    });
}

void bindSelectionBar(OrvoSelectionBar& bar, OrvoModelSignals& changes) {
    OrvoModel& model = changes.model();
    bar.setActions({.selectAll = [&model] { model.selectAll(); },
                    .removeSelected = [&model] { model.removeSelected(); },
                    .done = [&model] { model.stopSelecting(); }});
    // This state comes from the model alone, yet follow() also refreshes the bar after the
    // updater's changes.
    follow(bar, changes, [&bar, &model] {
        bar.setTokens(DesignTokens(model.theme()));
        bar.setState(OrvoSelectionBarState::of(model));
    });
}

void bindSettingsFlyout(OrvoSettingsFlyout& flyout, OrvoModelSignals& changes, std::function<void()> close) {
    OrvoModel& model = changes.model();
    OrvoUpdater& updater = changes.updater();
    flyout.setActions({
        .close = std::move(close),
        .setLanguage = [&model](AppLanguage language) { model.setLanguage(language); },
        .setTheme = [&model](AppTheme theme) { model.setTheme(theme); },
        .showReportSheet = [&model] { model.setShowsReportSheet(true); },
        .setSendsCrashReportsAutomatically = [&model](bool sends) { model.setSendsCrashReportsAutomatically(sends); },
        .checkForUpdates = [&updater] { updater.checkForUpdates(); },
        .selectDevice = [&model](const std::string& uid) { model.selectDevice(uid); },
        .setOutputs = [&model](int left, int right) { model.setOutputs(left, right); },
        .setRemoteEnabled = [&model](bool enabled) { model.setRemoteEnabled(enabled); },
        .makeNewRemotePIN = [&model] { model.makeNewRemotePIN(); },
    });
    follow(
        flyout, changes,
        [&flyout, &model, &updater] {
            flyout.setTokens(DesignTokens(model.theme()));
            // The panel is asked for at each refresh, so the state is built for the one the flyout
            // has at that moment.
            flyout.setState(OrvoSettingsFlyoutState::of(model, updater, flyout.panel()));
        },
        [](Property property) { return property == Property::patchLevels; });
}

} // namespace cadenzio
