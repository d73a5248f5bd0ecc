/*
 * Runs work on a second thread, either waited for in a nested event loop or left running, one at a
 * time, in started_.
 */
#include "app/window/qt/QtBusyWork.hpp"

#include <QCoreApplication>
#include <QEventLoop>

#include <exception>
#include <thread>

namespace cadenzio {

QtBusyWork::~QtBusyWork() { waitForStarted(); }

void QtBusyWork::run(const std::function<void()>& work) {
    QEventLoop loop;
    std::exception_ptr failure;
    std::thread worker([&] {
        try {
            work();
        } catch (...) {
            failure = std::current_exception();
        }
        // Queued, so a work that ends before exec() starts still ends the loop.
        QMetaObject::invokeMethod(&loop, &QEventLoop::quit, Qt::QueuedConnection);
    });
    loop.exec();
    // The application quitting ends every event loop at once: the work is waited for all the same.
    worker.join();
    if (failure) std::rethrow_exception(failure);
}

void QtBusyWork::start(std::function<void()> work, std::function<void(std::exception_ptr)> ended) {
    // Assigning to a thread still joinable would terminate the process, so an earlier work is
    // waited for, which blocks the caller.
    waitForStarted();
    started_ = std::thread([work = std::move(work), ended = std::move(ended)] {
        std::exception_ptr failure;
        try {
            work();
        } catch (...) {
            failure = std::current_exception();
        }
        // Runs on the worker's thread: it must not throw or call waitForStarted(), which would
        // join the thread to itself.
        ended(failure);
    });
}

void QtBusyWork::waitForStarted() {
    if (started_.joinable()) started_.join();
}

} // namespace cadenzio
