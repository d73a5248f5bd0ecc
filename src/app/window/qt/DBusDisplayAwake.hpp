// Keeps the display awake through the session's screen saver: an activity asks
// org.freedesktop.ScreenSaver to inhibit itself (Inhibit, which answers a
// cookie) and gives the cookie back when it ends (UnInhibit). Where the process
// has no session bus or no screen saver answers, an activity does nothing. The
// call does not wait for its answer; an activity that ends before the answer
// came gives the cookie back as soon as it comes.
#pragma once

#include "app/model/ports/OrvoDisplayAwake.hpp"

#include <QDBusConnection>
#include <QString>

#include <optional>

namespace cadenzio {

class DBusDisplayAwake final : public OrvoDisplayAwake {
public:
    static constexpr const char* service = "org.freedesktop.ScreenSaver";
    static constexpr const char* path = "/org/freedesktop/ScreenSaver";
    static constexpr const char* interface = "org.freedesktop.ScreenSaver";

    /// `applicationName` is the name the screen saver lists the inhibition under.
    /// The session bus is reached when the first activity begins.
    explicit DBusDisplayAwake(QString applicationName) : applicationName_(std::move(applicationName)) {}
    DBusDisplayAwake(QString applicationName, QDBusConnection bus)
        : applicationName_(std::move(applicationName)), bus_(std::move(bus)) {}

    std::unique_ptr<Activity> begin(const std::string& reason) override;

private:
    QString applicationName_;
    std::optional<QDBusConnection> bus_;
};

} // namespace cadenzio
