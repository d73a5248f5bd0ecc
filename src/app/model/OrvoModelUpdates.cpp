// The update driver checks and installs nothing while music plays or is paused:
// the model keeps its busy flag in step with the published transport state.
#include "app/model/OrvoModel.hpp"

#include "app/updates/OrvoUpdater.hpp"

namespace cadenzio {

void OrvoModel::mirrorTransportToUpdater() {
    if (!ports_.updater) return;
    const bool busy = snapshot_.state != TransportState::stopped;
    if (ports_.updater->isBusy() != busy) ports_.updater->setBusy(busy);
}

} // namespace cadenzio
