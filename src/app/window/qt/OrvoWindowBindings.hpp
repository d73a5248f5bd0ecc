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

/// The playlist settings go to the model, the update badge to the driver.
void bindTopBar(OrvoTopBar& bar, OrvoModelSignals& changes);

void bindSelectionBar(OrvoSelectionBar& bar, OrvoModelSignals& changes);

/// Every control goes to the model or the driver; `close` is the host's way to close the card.
void bindSettingsFlyout(OrvoSettingsFlyout& flyout, OrvoModelSignals& changes, std::function<void()> close);

} // namespace cadenzio
