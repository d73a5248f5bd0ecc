#include "app/window/qt/DBusDisplayAwake.hpp"

#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>

#include <memory>
#include <optional>

namespace cadenzio {

namespace {

/// What an activity knows of its inhibition; shared with the answer still on its way.
struct Inhibition {
    QDBusConnection bus;
    std::optional<uint> cookie;
    bool ended = false;

    void release() const {
        if (!cookie) return;
        QDBusMessage call = QDBusMessage::createMethodCall(DBusDisplayAwake::service, DBusDisplayAwake::path,
                                                           DBusDisplayAwake::interface, QStringLiteral("UnInhibit"));
        call << *cookie;
        bus.send(call);
    }
};

class ScreenSaverActivity final : public OrvoDisplayAwake::Activity {
public:
    explicit ScreenSaverActivity(std::shared_ptr<Inhibition> inhibition) : inhibition_(std::move(inhibition)) {}
    ~ScreenSaverActivity() override {
        inhibition_->ended = true;
        inhibition_->release();
    }

private:
    std::shared_ptr<Inhibition> inhibition_;
};

/// Stands where there is nothing to ask.
class NoActivity final : public OrvoDisplayAwake::Activity {};

} // namespace

std::unique_ptr<OrvoDisplayAwake::Activity> DBusDisplayAwake::begin(const std::string& reason) {
    // Connecting takes a round trip to the bus: not before the window shows.
    if (!bus_) bus_ = QDBusConnection::sessionBus();
    if (!bus_->isConnected()) return std::make_unique<NoActivity>();
    QDBusMessage call = QDBusMessage::createMethodCall(service, path, interface, QStringLiteral("Inhibit"));
    call << applicationName_ << QString::fromStdString(reason);
    auto inhibition = std::make_shared<Inhibition>(Inhibition{*bus_, std::nullopt, false});
    auto* watcher = new QDBusPendingCallWatcher(bus_->asyncCall(call));
    QObject::connect(watcher, &QDBusPendingCallWatcher::finished, watcher, [inhibition](QDBusPendingCallWatcher* done) {
        const QDBusPendingReply<uint> reply = *done;
        done->deleteLater();
        // No screen saver, or one that refused: nothing to give back.
        if (reply.isError()) return;
        inhibition->cookie = reply.value();
        if (inhibition->ended) inhibition->release();
    });
    return std::make_unique<ScreenSaverActivity>(std::move(inhibition));
}

} // namespace cadenzio
