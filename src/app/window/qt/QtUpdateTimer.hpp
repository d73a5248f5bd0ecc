// The updater's daily schedule on a Qt timer of the main thread.
#pragma once

#include "app/updates/UpdateTimer.hpp"

#include <QObject>

namespace cadenzio {

class QtUpdateTimer final : public QObject, public UpdateTimer {
    Q_OBJECT
public:
    explicit QtUpdateTimer(QObject* parent = nullptr) : QObject(parent) {}
    void repeatEvery(std::chrono::seconds interval, std::function<void()> task) override;
};

} // namespace cadenzio
