// Work handed to the main thread from any thread, run by the Qt event loop in the
// order it was posted. Tasks posted after the queue is gone are dropped.
#pragma once

#include "audio/engine/threading/MainQueue.hpp"

#include <QObject>

namespace cadenzio {

class QtMainQueue final : public QObject, public MainQueue {
    Q_OBJECT
public:
    explicit QtMainQueue(QObject* parent = nullptr) : QObject(parent) {}
    void post(std::function<void()> task) override;
};

} // namespace cadenzio
