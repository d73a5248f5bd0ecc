// Connects the window's bars and its settings card to the application model:
// from the moment of binding each one shows what the model and the update driver
// publish, in the model's theme, and hands its choices to their operations.
#pragma once

#include "app/window/qt/OrvoSelectionBar.hpp"
#include "app/window/qt/OrvoSettingsFlyout.hpp"
#include "app/window/qt/OrvoTopBar.hpp"

#include <functional>

namespace cadenzio {

class OrvoModelSignals;

/// The update badge checks for updates through the driver. The actions of the
/// playlist settings (mode, loop, crossfade, loudness evening and its target)
/// are the caller's: `playlistSettings` gives them.
void bindTopBar(OrvoTopBar& bar, OrvoModelSignals& changes, OrvoTopBar::Actions playlistSettings);

/// Remove and Done go to the model; Select all is the caller's.
void bindSelectionBar(OrvoSelectionBar& bar, OrvoModelSignals& changes, std::function<void()> selectAll);

/// Every control goes to the model or the driver; `close` is the host's way to close the card.
void bindSettingsFlyout(OrvoSettingsFlyout& flyout, OrvoModelSignals& changes, std::function<void()> close);

} // namespace cadenzio
