/*
 * Registers itself as the one change callback of the model and of the update driver, and clears
 * both in the destructor, because the callbacks hold a pointer to this object.
 */
#include "app/window/qt/OrvoModelSignals.hpp"

namespace cadenzio {

OrvoModelSignals::OrvoModelSignals(OrvoModel& model, OrvoUpdater& updater, QObject* parent)
    : QObject(parent), model_(model), updater_(updater) {
    model_.setOnChange([this](OrvoModel::Property property) {
        // The driver hears of the transport first, so a view that reacts to the signal finds its
        // busy state already up to date.
        if (property == OrvoModel::Property::snapshot) followTransport();
        emit modelChanged(property);
    });
    updater_.setOnChange([this](OrvoUpdater::Property property) { emit updaterChanged(property); });
    followTransport();
}

OrvoModelSignals::~OrvoModelSignals() {
    model_.setOnChange({});
    updater_.setOnChange({});
}

void OrvoModelSignals::followTransport() { updater_.setBusy(model_.snapshot().state != TransportState::stopped); }

} // namespace cadenzio
