// How the window learns of changes. The model and the update driver each report
// their changes to one observer; this object is that observer for both and
// passes every report on as a Qt signal, so that any number of views can follow.
// It also keeps the driver told whether music plays or is paused, which only the
// window sees together. Made once per window; the model and the driver outlive it.
#pragma once

#include "app/model/OrvoModel.hpp"
#include "app/updates/OrvoUpdater.hpp"

#include <QObject>

namespace cadenzio {

class OrvoModelSignals final : public QObject {
    Q_OBJECT
public:
    OrvoModelSignals(OrvoModel& model, OrvoUpdater& updater, QObject* parent = nullptr);
    ~OrvoModelSignals() override;

    OrvoModel& model() const { return model_; }
    OrvoUpdater& updater() const { return updater_; }

signals:
    void modelChanged(cadenzio::OrvoModel::Property property);
    void updaterChanged(cadenzio::OrvoUpdater::Property property);

private:
    void followTransport();

    OrvoModel& model_;
    OrvoUpdater& updater_;
};

} // namespace cadenzio
