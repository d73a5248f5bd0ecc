// Keeping the display awake over a real D-Bus session bus of the test's own,
// with a screen saver the test registers on it: an activity inhibits the screen
// saver and gives its cookie back when it ends, also when it ends before the
// answer came; without a bus nothing is asked.
#include "app/window/qt/DBusDisplayAwake.hpp"
#include "support/ChildProcess.hpp"
#include "support/ScratchFolder.hpp"

#include <QDBusConnection>
#include <QObject>
#include <QTest>

#include <gtest/gtest.h>

#include <fstream>

namespace cadenzio {
namespace {

/// The screen saver's side of the interface, counting what it is asked.
class FakeScreenSaver : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.ScreenSaver")
public:
    QStringList inhibitedBy;
    QList<uint> released;

public slots:
    uint Inhibit(const QString& application, const QString& reason) {
        inhibitedBy << application + " – " + reason;
        return 40 + static_cast<uint>(inhibitedBy.size());
    }
    void UnInhibit(uint cookie) { released << cookie; }
};

/// A session bus of the test's own.
class PrivateBus {
public:
    PrivateBus() : daemon_({"dbus-daemon", "--session", "--nofork", "--print-address"}, scratch_.path() / "address") {
        const bool answered = QTest::qWaitFor(
            [&] {
                std::ifstream in(scratch_.path() / "address");
                std::getline(in, address_);
                return !address_.empty();
            },
            10000);
        EXPECT_TRUE(answered) << "dbus-daemon gave no address";
    }
    QDBusConnection connect(const QString& name) const {
        return QDBusConnection::connectToBus(QString::fromStdString(address_), name);
    }

private:
    testing::ScratchFolder scratch_;
    testing::ChildProcess daemon_;
    std::string address_;
};

TEST(DBusDisplayAwake, AnActivityInhibitsTheScreenSaverUntilItEnds) {
    PrivateBus bus;
    QDBusConnection saverSide = bus.connect("screen-saver");
    ASSERT_TRUE(saverSide.isConnected());
    FakeScreenSaver saver;
    ASSERT_TRUE(saverSide.registerService(DBusDisplayAwake::service));
    ASSERT_TRUE(saverSide.registerObject(DBusDisplayAwake::path, &saver, QDBusConnection::ExportAllSlots));

    DBusDisplayAwake awake("Cadenzio Orvo", bus.connect("application"));
    auto activity = awake.begin("Cadenzio Orvo plays music");
    ASSERT_TRUE(QTest::qWaitFor([&] { return saver.inhibitedBy.size() == 1; }, 5000));
    EXPECT_EQ(saver.inhibitedBy.front(), "Cadenzio Orvo – Cadenzio Orvo plays music");
    QTest::qWait(50);
    EXPECT_TRUE(saver.released.isEmpty());
    activity.reset();
    ASSERT_TRUE(QTest::qWaitFor([&] { return saver.released.size() == 1; }, 5000));
    EXPECT_EQ(saver.released.front(), 41u);

    // Ended before the screen saver answered: the cookie goes back once it comes.
    awake.begin("again").reset();
    ASSERT_TRUE(QTest::qWaitFor([&] { return saver.released.size() == 2; }, 5000));
    EXPECT_EQ(saver.released.back(), 42u);
    QDBusConnection::disconnectFromBus("screen-saver");
    QDBusConnection::disconnectFromBus("application");
}

TEST(DBusDisplayAwake, WithoutABusOrAScreenSaverAnActivityDoesNothing) {
    DBusDisplayAwake unconnected("Cadenzio Orvo", QDBusConnection(QStringLiteral("no bus")));
    EXPECT_NE(unconnected.begin("reason"), nullptr);

    PrivateBus bus;
    DBusDisplayAwake nobodyAnswers("Cadenzio Orvo", bus.connect("lonely"));
    auto activity = nobodyAnswers.begin("reason");
    QTest::qWait(200);
    activity.reset();
    QDBusConnection::disconnectFromBus("lonely");
}

} // namespace
} // namespace cadenzio

#include "DBusDisplayAwakeTest.moc"
