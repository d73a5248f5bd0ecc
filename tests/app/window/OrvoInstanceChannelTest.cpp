// One instance per user: a later launch hands its files to the one that listens
// (over a real local socket, from a thread of its own as another process would),
// a socket left by an instance that ended does not stop a new one, and a peer
// that sends too much is cut off.
#include "app/window/qt/OrvoInstanceChannel.hpp"
#include "support/ScratchFolder.hpp"

#include <QDeadlineTimer>
#include <QLocalSocket>
#include <QSignalSpy>
#include <QTest>
#include <QThread>

#include <gtest/gtest.h>

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <future>
#include <memory>
#include <optional>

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

TEST(OrvoInstanceChannel, ALaterLaunchWaitsForAnInstanceThatIsEndingAndIsTheFirstOnceItHasEnded) {
    testing::ScratchFolder scratch;
    const QString socket = QString::fromStdString((scratch.path() / "orvo.socket").string());
    auto ending = std::make_unique<OrvoInstanceChannel>(socket);
    ASSERT_EQ(ending->claim({}), Role::first);
    // Its event loop has ended: it no longer answers, but its process has not ended yet.
    ending->close();
    {
        OrvoInstanceChannel beside(socket);
        EXPECT_EQ(beside.claim({"/music/Show.cadenzioorvo"}, std::chrono::milliseconds(300)), Role::stillEnding);
        EXPECT_FALSE(beside.isListening()) << "no launch works beside an instance that is still ending";
    }

    // A launch that waits becomes the first once the ending process is gone; it
    // listens from a thread of Qt's own, as the main thread of a launch would.
    std::optional<std::pair<Role, bool>> claimed;
    const std::unique_ptr<QThread> later(QThread::create([&] {
        OrvoInstanceChannel channel(socket);
        const Role role = channel.claim({"/music/Show.cadenzioorvo"});
        claimed = std::pair(role, channel.isListening());
    }));
    later->start();
    ending.reset();
    ASSERT_TRUE(later->wait(QDeadlineTimer(20000)));
    EXPECT_EQ(claimed, std::pair(Role::first, true));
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

/// The number of descriptors this process holds open.
std::size_t openDescriptors() {
    return static_cast<std::size_t>(std::distance(fs::directory_iterator("/proc/self/fd"), fs::directory_iterator()));
}

/// True once the peer of a connected socket has closed its end.
bool closedByPeer(int descriptor) {
    char byte = 0;
    return ::recv(descriptor, &byte, 1, MSG_DONTWAIT) == 0;
}

TEST(OrvoInstanceChannel, PeersThatSendNoWholeRequestAreDroppedWhileHandOversGoOn) {
    testing::ScratchFolder scratch;
    const fs::path path = scratch.path() / "orvo.socket";
    const QString socket = QString::fromStdString(path.string());
    OrvoInstanceChannel first(socket);
    ASSERT_EQ(first.claim({}), Role::first);
    QSignalSpy launched(&first, &OrvoInstanceChannel::launched);
    const std::size_t before = openDescriptors();

    // Silent peers, and one that never ends its request.
    std::vector<int> idle;
    for (int i = 0; i < 40; ++i) {
        const int descriptor = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        std::strncpy(address.sun_path, path.c_str(), sizeof address.sun_path - 1);
        ASSERT_EQ(::connect(descriptor, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
        if (i == 0) {
            ASSERT_EQ(::send(descriptor, "/a/b", 4, MSG_NOSIGNAL), 4);
        }
        idle.push_back(descriptor);
    }
    const std::vector<fs::path> files{"/music/Show one.cadenzioorvo"};
    auto later = std::async(std::launch::async, [&] { return OrvoInstanceChannel(socket).claim(files); });
    ASSERT_TRUE(QTest::qWaitFor([&] { return later.wait_for(std::chrono::seconds(0)) == std::future_status::ready; }));
    EXPECT_EQ(later.get(), Role::handedOver);
    EXPECT_EQ(launched.count(), 1);
    EXPECT_GE(openDescriptors(), before + 2 * idle.size()) << "the instance holds the waiting peers for now";

    EXPECT_TRUE(QTest::qWaitFor([&] { return std::all_of(idle.begin(), idle.end(), closedByPeer); },
                                OrvoInstanceChannel::requestMilliseconds + 3000));
    EXPECT_TRUE(QTest::qWaitFor([&] { return openDescriptors() <= before + idle.size(); }, 2000))
        << "the instance let go of every dropped peer";
    EXPECT_EQ(launched.count(), 1);
    for (const int descriptor : idle) ::close(descriptor);
}

} // namespace
} // namespace cadenzio
