// One instance per user: a later launch hands its files to the one that listens
// (over a real local socket, from a thread of its own as another process would),
// a socket left by an instance that ended does not stop a new one, and a peer
// that sends too much is cut off.
#include "app/window/qt/OrvoInstanceChannel.hpp"
#include "support/ScratchFolder.hpp"

#include <QLocalSocket>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <future>

namespace cadenzio {
namespace {

namespace fs = std::filesystem;
using Role = OrvoInstanceChannel::Role;

TEST(OrvoInstanceChannel, ALaterLaunchHandsItsFilesToTheFirstAndEnds) {
    testing::ScratchFolder scratch;
    const QString socket = QString::fromStdString((scratch.path() / "orvo.socket").string());
    OrvoInstanceChannel first(socket);
    ASSERT_EQ(first.claim({}), Role::first);
    QSignalSpy launched(&first, &OrvoInstanceChannel::launched);

    const std::vector<fs::path> files{"/music/Show one.cadenzioorvo", "/music/second\tname.cadenzioorvo"};
    auto later = std::async(std::launch::async, [&] { return OrvoInstanceChannel(socket).claim(files); });
    // The running instance answers from its event loop.
    ASSERT_TRUE(QTest::qWaitFor([&] { return later.wait_for(std::chrono::seconds(0)) == std::future_status::ready; }));
    EXPECT_EQ(later.get(), Role::handedOver);
    ASSERT_EQ(launched.count(), 1);
    EXPECT_EQ(launched.at(0).at(0).value<std::vector<fs::path>>(), files);

    // A launch without files brings nothing, and is answered all the same.
    auto bare = std::async(std::launch::async, [&] { return OrvoInstanceChannel(socket).claim({}); });
    ASSERT_TRUE(QTest::qWaitFor([&] { return bare.wait_for(std::chrono::seconds(0)) == std::future_status::ready; }));
    EXPECT_EQ(bare.get(), Role::handedOver);
    ASSERT_EQ(launched.count(), 2);
    EXPECT_TRUE(launched.at(1).at(0).value<std::vector<fs::path>>().empty());
}

TEST(OrvoInstanceChannel, ASocketLeftBehindByAnEndedInstanceIsTakenOver) {
    testing::ScratchFolder scratch;
    const fs::path path = scratch.path() / "orvo.socket";
    // A bound socket whose process no longer listens.
    const int stale = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::strncpy(address.sun_path, path.c_str(), sizeof address.sun_path - 1);
    ASSERT_EQ(::bind(stale, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    ::close(stale);
    ASSERT_TRUE(fs::exists(path));

    OrvoInstanceChannel channel(QString::fromStdString(path.string()));
    EXPECT_EQ(channel.claim({}), Role::first);
    EXPECT_TRUE(channel.isListening());
}

TEST(OrvoInstanceChannel, RequestsCarryAbsolutePathsOnlyAndTooLongOnesAreCutOff) {
    const std::vector<fs::path> sent{"/a/b.cadenzioorvo", "relative.cadenzioorvo", "/line\nbreak.cadenzioorvo"};
    EXPECT_EQ(OrvoInstanceChannel::request(sent), QByteArray("/a/b.cadenzioorvo\nrelative.cadenzioorvo\n\n"));
    EXPECT_EQ(OrvoInstanceChannel::paths(OrvoInstanceChannel::request(sent)),
              std::vector<fs::path>{"/a/b.cadenzioorvo"});

    testing::ScratchFolder scratch;
    const QString socket = QString::fromStdString((scratch.path() / "orvo.socket").string());
    OrvoInstanceChannel first(socket);
    ASSERT_EQ(first.claim({}), Role::first);
    QSignalSpy launched(&first, &OrvoInstanceChannel::launched);
    QLocalSocket flood;
    flood.connectToServer(socket);
    ASSERT_TRUE(flood.waitForConnected(2000));
    flood.write(QByteArray(OrvoInstanceChannel::maximumRequestBytes + 10, 'x'));
    flood.flush();
    EXPECT_TRUE(QTest::qWaitFor([&] { return flood.state() == QLocalSocket::UnconnectedState; }, 5000));
    EXPECT_EQ(launched.count(), 0);
}

} // namespace
} // namespace cadenzio
