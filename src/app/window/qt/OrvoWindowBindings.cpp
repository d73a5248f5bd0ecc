#include "app/window/qt/OrvoWindowBindings.hpp"

#include "app/window/qt/OrvoModelSignals.hpp"

namespace cadenzio {

namespace {

/// Calls `refresh` now and after every change the model or the driver reports,
/// for as long as `view` exists.
void follow(QWidget& view, OrvoModelSignals& changes, const std::function<void()>& refresh) {
    QObject::connect(&changes, &OrvoModelSignals::modelChanged, &view, refresh);
    QObject::connect(&changes, &OrvoModelSignals::updaterChanged, &view, refresh);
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
        bar.setTokens(DesignTokens(changes.model().theme()));
        bar.setState(OrvoTopBarState::of(changes.model(), changes.updater()));
    });
}

void bindSelectionBar(OrvoSelectionBar& bar, OrvoModelSignals& changes) {
    OrvoModel& model = changes.model();
    bar.setActions({.selectAll = [&model] { model.selectAll(); },
                    .removeSelected = [&model] { model.removeSelected(); },
                    .done = [&model] { model.stopSelecting(); }});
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
    follow(flyout, changes, [&flyout, &model, &updater] {
        flyout.setTokens(DesignTokens(model.theme()));
        flyout.setState(OrvoSettingsFlyoutState::of(model, updater, flyout.panel()));
    });
}

} // namespace cadenzio
