#include "app/window/qt/QtBusyWork.hpp"

#include "app/window/qt/QtKeyMonitor.hpp"

#include <QCoreApplication>
#include <QEvent>
#include <QEventLoop>

#include <exception>
#include <thread>

namespace cadenzio {

namespace {

/// What a person does to a window with the mouse, the keyboard, a pen or a finger.
bool isInput(QEvent::Type type) {
    switch (type) {
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::InputMethod:
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove:
    case QEvent::Wheel:
    case QEvent::ContextMenu:
    case QEvent::DragEnter:
    case QEvent::DragMove:
    case QEvent::Drop:
    case QEvent::TouchBegin:
    case QEvent::TouchUpdate:
    case QEvent::TouchEnd:
    case QEvent::TabletPress:
    case QEvent::TabletMove:
    case QEvent::TabletRelease: return true;
    default: return false;
    }
}

/// The input that means to act on the window: a click, or files dragged onto it.
bool isGesture(QEvent::Type type) {
    return type == QEvent::MouseButtonPress || type == QEvent::MouseButtonDblClick || type == QEvent::DragEnter ||
           type == QEvent::Drop;
}

} // namespace

QtBusyWork::QtBusyWork(std::shared_ptr<const QtKeyMonitor> keys) : keys_(std::move(keys)) {}

QtBusyWork::~QtBusyWork() { waitForStarted(); }

void QtBusyWork::run(const std::function<void()>& work, const std::function<void()>& refused) {
    // A work started before has ended by now; its clean-up, still queued, must not
    // give the window its input back while this one runs.
    waitForStarted();
    QEventLoop loop;
    std::exception_ptr failure;
    refused_ = &refused;
    QCoreApplication::instance()->installEventFilter(this);
    std::thread worker([&] {
        try {
            work();
        } catch (...) {
            failure = std::current_exception();
        }
        QMetaObject::invokeMethod(&loop, &QEventLoop::quit, Qt::QueuedConnection);
    });
    loop.exec();
    // The application quitting ends every event loop at once: the work is waited for all the same.
    worker.join();
    QCoreApplication::instance()->removeEventFilter(this);
    refused_ = nullptr;
    if (failure) std::rethrow_exception(failure);
}

void QtBusyWork::start(std::function<void()> work, std::function<void()> refused,
                       std::function<void(std::exception_ptr)> ended) {
    waitForStarted();
    startedRefused_ = std::move(refused);
    refused_ = &startedRefused_;
    QCoreApplication::instance()->installEventFilter(this);
    const std::uint64_t generation = ++startedGeneration_;
    started_ = std::thread([this, generation, work = std::move(work), ended = std::move(ended)] {
        std::exception_ptr failure;
        try {
            work();
        } catch (...) {
            failure = std::current_exception();
        }
        // The window takes input again from the event loop, once this thread is
        // done; not when another work has started by then.
        QMetaObject::invokeMethod(
            this,
            [this, generation] {
                if (generation == startedGeneration_) waitForStarted();
            },
            Qt::QueuedConnection);
        ended(failure);
    });
}

void QtBusyWork::waitForStarted() {
    if (!started_.joinable()) return;
    started_.join();
    if (QCoreApplication* application = QCoreApplication::instance()) application->removeEventFilter(this);
    refused_ = nullptr;
    startedRefused_ = nullptr;
}

bool QtBusyWork::eventFilter(QObject* receiver, QEvent* event) {
    if (!window_ || !isInput(event->type())) return false;
    const auto* widget = qobject_cast<const QWidget*>(receiver);
    if (!widget || widget->window() != window_) return false;
    if (event->type() == QEvent::KeyPress && keys_) keys_->offer(receiver, event);
    if (isGesture(event->type()) && refused_ && *refused_) (*refused_)();
    return true;
}

} // namespace cadenzio
