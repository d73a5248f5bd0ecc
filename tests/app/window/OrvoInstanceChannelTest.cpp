// One instance per user: a later launch hands its files to the one that listens
// (over a real local socket, from a thread of its own as another process would),
// also where the socket's path cannot hold a socket, whatever name someone else
// took in advance; a socket left by an instance that ended does not stop a new
// one, nor does whoever holds the name it listened under; a peer that sends too
// much is cut off, and neither side talks to another user. A launch that comes
// while the instance decides whether to quit waits for the outcome.
#include "app/window/qt/OrvoInstanceChannel.hpp"
#include "core/io/XdgFolders.hpp"
#include "support/ScratchFolder.hpp"

#include <QCryptographicHash>
#include <QDeadlineTimer>
#include <QLocalSocket>
#include <QSignalSpy>
#include <QTest>
#include <QThread>

#include <gtest/gtest.h>

#include <poll.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <functional>
#include <future>
#include <memory>
#include <optional>
#include <string>
#include <utility>

namespace cadenzio {
namespace {

namespace fs = std::filesystem;
using Role = OrvoInstanceChannel::Role;
using namespace std::chrono_literals;

/// Whether a launch run on a thread of its own has come to its end.
template <class Result>
auto hasEnded(const std::future<Result>& launch) {
    return [&launch] { return launch.wait_for(0s) == std::future_status::ready; };
}

/// The address of a socket file.
sockaddr_un addressOf(const fs::path& path) {
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::strncpy(address.sun_path, path.c_str(), sizeof address.sun_path - 1);
    return address;
}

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

TEST(OrvoInstanceChannel, WhereThePathCannotHoldASocketTheFirstListensAllTheSameAndTakesTheFilesOfALaterLaunch) {
    testing::ScratchFolder scratch;
    // A runtime folder whose path leaves no room in a socket's address for the socket's name.
    const fs::path deep = scratch.path() / std::string(120, 'r');
    fs::create_directories(deep);
    // A folder where the socket would be.
    const fs::path occupied = scratch.path() / "occupied";
    fs::create_directories(occupied / "orvo.socket");
    const std::pair<const char*, fs::path> cases[] = {{"a path too long for a socket", deep / "orvo.socket"},
                                                      {"a folder in the socket's place", occupied / "orvo.socket"}};
    for (const auto& [name, path] : cases) {
        SCOPED_TRACE(name);
        const QString socket = QString::fromStdString(path.string());
        OrvoInstanceChannel first(socket);
        ASSERT_EQ(first.claim({}), Role::first);
        EXPECT_TRUE(first.isListening());
        QSignalSpy launched(&first, &OrvoInstanceChannel::launched);

        // A double-clicked playlist file: taken by the first, not left waiting for it to end.
        const std::vector<fs::path> files{"/music/Double-clicked.cadenzioorvo"};
        auto later = std::async(std::launch::async, [&] { return OrvoInstanceChannel(socket).claim(files, 3s); });
        ASSERT_TRUE(QTest::qWaitFor(hasEnded(later), 10000));
        EXPECT_EQ(later.get(), Role::handedOver);
        EXPECT_EQ(launched.count(), 1);
        if (!launched.empty()) {
            EXPECT_EQ(launched.at(0).at(0).value<std::vector<fs::path>>(), files);
        }
    }
}

/// What someone else can work out in advance from the user's id and the
/// socket's path: a name in the abstract namespace that stands for the path.
QByteArray foreseeableName(const fs::path& socket) {
    const QByteArray digest =
        QCryptographicHash::hash(QByteArray::fromStdString(socket.string()), QCryptographicHash::Sha256).toHex();
    return "cadenzio-orvo-" + QByteArray::number(::getuid()) + "-" + digest.left(32);
}

/// A socket bound to the name in the abstract namespace; -1 where it cannot be.
int boundUnder(const QByteArray& name) {
    const int descriptor = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::memcpy(address.sun_path + 1, name.constData(), static_cast<std::size_t>(name.size()));
    const auto length = static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + 1 + name.size());
    if (::bind(descriptor, reinterpret_cast<sockaddr*>(&address), length) == 0) return descriptor;
    ::close(descriptor);
    return -1;
}

/// A process of another user that listens under the name in the abstract
/// namespace, then serves with its listener and its end of a connection to the
/// test, and ends; the test's end is `channel`. -1 where it does not listen. Only
/// the superuser can listen as another user. Only system calls in `serve`: the
/// test's process has threads.
pid_t listeningAsAnotherUser(const QByteArray& name, void (*serve)(int listener, int channel), int& channel) {
    int ends[2];
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, ends) != 0) return -1;
    const pid_t other = ::fork();
    if (other == 0) {
        if (::setgid(65534) != 0 || ::setuid(65534) != 0) ::_exit(1);
        const int listener = boundUnder(name);
        if (listener < 0 || ::listen(listener, 4) != 0) ::_exit(2);
        if (::write(ends[1], "r", 1) != 1) ::_exit(3);
        serve(listener, ends[1]);
        ::_exit(0);
    }
    ::close(ends[1]);
    char ready = 0;
    if (other > 0 && ::read(ends[0], &ready, 1) == 1) {
        channel = ends[0];
        return other;
    }
    ::close(ends[0]);
    if (other > 0) ::waitpid(other, nullptr, 0);
    return -1;
}

TEST(OrvoInstanceChannel, WhereThePathCannotHoldASocketANameTakenInAdvanceMakesNoStartRunAlone) {
    struct Case {
        const char* name;
        bool anotherUser;
    };
    const Case cases[] = {{"a socket bound under it that never listens", false},
                          {"another user listening under it", true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.anotherUser && ::getuid() != 0) continue; // only the superuser can listen as another user
        testing::ScratchFolder scratch;
        const fs::path deep = scratch.path() / std::string(120, 'r');
        fs::create_directories(deep);
        const fs::path path = deep / "orvo.socket";
        const QByteArray name = foreseeableName(path);
        int squatter = -1;
        int heard = -1;
        pid_t other = -1;
        if (c.anotherUser) {
            // It passes on what it is told.
            other = listeningAsAnotherUser(
                name,
                [](int listener, int told) {
                    for (int peer; (peer = ::accept(listener, nullptr, nullptr)) >= 0; ::close(peer)) {
                        char bytes[512];
                        for (ssize_t count; (count = ::read(peer, bytes, sizeof bytes)) > 0;)
                            if (::write(told, bytes, static_cast<std::size_t>(count)) != count) ::_exit(4);
                    }
                },
                heard);
            EXPECT_GT(other, 0) << "the other user does not listen";
        } else {
            squatter = boundUnder(name);
            EXPECT_GE(squatter, 0);
        }

        const QString socket = QString::fromStdString(path.string());
        {
            OrvoInstanceChannel first(socket);
            EXPECT_EQ(first.claim({}), Role::first);
            EXPECT_TRUE(first.isListening()) << "the first start runs alone";
            QSignalSpy launched(&first, &OrvoInstanceChannel::launched);
            const std::vector<fs::path> files{"/shows/Secret tour 2027.cadenzioorvo"};
            auto later = std::async(std::launch::async, [&] { return OrvoInstanceChannel(socket).claim(files, 3s); });
            EXPECT_TRUE(QTest::qWaitFor(hasEnded(later), 10000));
            EXPECT_EQ(later.get(), Role::handedOver) << "a later start runs beside the first";
            EXPECT_EQ(launched.count(), 1);
        }

        if (other > 0) {
            ::kill(other, SIGKILL);
            ::waitpid(other, nullptr, 0);
        }
        if (squatter >= 0) ::close(squatter);
        std::string told;
        char byte = 0;
        if (heard >= 0) {
            for (ssize_t count; (count = ::read(heard, &byte, 1)) > 0;) told += byte;
            ::close(heard);
        }
        EXPECT_EQ(told, "") << "another user learnt the launch's file";
    }
}

/// The name an instance listening in the abstract namespace wrote into its lock file.
QByteArray nameInLockFile(const fs::path& socket) {
    std::string line;
    std::getline(std::ifstream(socket.string() + ".lock"), line);
    return QByteArray::fromStdString(line);
}

/// Whether somebody waits to be accepted on the listening socket.
bool knockedOn(int listener) {
    pollfd waiting{listener, POLLIN, 0};
    return ::poll(&waiting, 1, 0) == 1;
}

TEST(OrvoInstanceChannel, ANameLeftByAnInstanceThatEndedIsNotAskedWhoeverHoldsItNow) {
    for (const bool anotherUser : {false, true}) {
        SCOPED_TRACE(anotherUser ? "another user's listener" : "a listener of this user");
        if (anotherUser && ::getuid() != 0) continue; // only the superuser can listen as another user
        testing::ScratchFolder scratch;
        const fs::path path = scratch.path() / std::string(120, 'r') / "orvo.socket";
        fs::create_directories(path.parent_path());
        const QString socket = QString::fromStdString(path.string());
        {
            // Killed, it lets go of its lock and of its name; the name stays in the lock file.
            OrvoInstanceChannel ended(socket);
            ASSERT_EQ(ended.claim({}), Role::first);
            ended.close();
        }
        const QByteArray name = nameInLockFile(path);
        ASSERT_FALSE(name.isEmpty());

        // Somebody who read the name in /proc/net/unix listens under it, and never accepts.
        int squatter = -1;
        int asking = -1;
        pid_t other = -1;
        if (anotherUser) {
            // Asked, it tells whether anybody knocked.
            other = listeningAsAnotherUser(
                name,
                [](int listener, int asked) {
                    char byte = 0;
                    if (::read(asked, &byte, 1) != 1) ::_exit(4);
                    if (::write(asked, knockedOn(listener) ? "y" : "n", 1) != 1) ::_exit(5);
                },
                asking);
            ASSERT_GT(other, 0) << "the other user does not listen";
        } else {
            squatter = boundUnder(name);
            ASSERT_GE(squatter, 0);
            ASSERT_EQ(::listen(squatter, 4), 0);
        }

        {
            OrvoInstanceChannel next(socket);
            EXPECT_EQ(next.claim({"/shows/Secret tour 2027.cadenzioorvo"}, 3s), Role::first);
            EXPECT_TRUE(next.isListening());
            const QByteArray drawn = nameInLockFile(path);
            EXPECT_FALSE(drawn.isEmpty());
            EXPECT_NE(drawn, name) << "the next start listens under a name of its own";
            QSignalSpy launched(&next, &OrvoInstanceChannel::launched);
            auto later = std::async(std::launch::async, [&] { return OrvoInstanceChannel(socket).claim({}, 3s); });
            EXPECT_TRUE(QTest::qWaitFor(hasEnded(later), 10000));
            EXPECT_EQ(later.get(), Role::handedOver);
            EXPECT_EQ(launched.count(), 1);
        }

        bool asked = false;
        if (other > 0) {
            char answer = 0;
            EXPECT_EQ(::write(asking, "?", 1), 1);
            EXPECT_EQ(::read(asking, &answer, 1), 1);
            asked = answer == 'y';
            ::close(asking);
            int status = 0;
            ::waitpid(other, &status, 0);
            EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
        } else {
            asked = knockedOn(squatter);
            ::close(squatter);
        }
        EXPECT_FALSE(asked) << "the start asked whoever holds the ended instance's name";
    }
}

TEST(OrvoInstanceChannel, AnInstanceThatCanListenNowhereMakesNoLaterLaunchWait) {
    testing::ScratchFolder scratch;
    const fs::path deep = scratch.path() / std::string(120, 'r');
    fs::create_directories(deep);
    const QString socket = QString::fromStdString((deep / "orvo.socket").string());
    // The name it would listen under cannot be written down: its lock file is on a full disk.
    fs::create_symlink("/dev/full", deep / "orvo.socket.lock");

    OrvoInstanceChannel first(socket);
    ASSERT_EQ(first.claim({}), Role::first);
    EXPECT_FALSE(first.isListening());
    // It runs alone; so does a later launch, which has nobody to wait for.
    OrvoInstanceChannel later(socket);
    EXPECT_EQ(later.claim({"/music/Double-clicked.cadenzioorvo"}, 3s), Role::first);
}

/// Sets an environment variable for the life of this object, and puts it back then.
class EnvironmentVariable {
public:
    EnvironmentVariable(const char* name, const std::string& value) : name_(name) {
        if (const char* before = std::getenv(name)) before_ = before;
        ::setenv(name, value.c_str(), 1);
    }
    ~EnvironmentVariable() {
        if (before_)
            ::setenv(name_, before_->c_str(), 1);
        else
            ::unsetenv(name_);
    }
    EnvironmentVariable(const EnvironmentVariable&) = delete;
    EnvironmentVariable& operator=(const EnvironmentVariable&) = delete;

private:
    const char* name_;
    std::optional<std::string> before_;
};

TEST(OrvoInstanceChannel, TheSocketIsInTheRuntimeFolderOnlyWhereNobodyElseMayEnterIt) {
    testing::ScratchFolder scratch;
    struct Case {
        const char* name;
        mode_t mode;
        bool anotherUsers;
        bool used;
    };
    const Case cases[] = {
        {"the user's own, owner-only", 0700, false, true},
        {"shared with everybody, as /tmp is", 01777, false, false},
        {"open to the group", 0750, false, false},
        {"another user's, owner-only", 0700, true, false},
    };
    const fs::path fallback = XdgFolders::stateHome() / "Cadenzio";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path folder = scratch.path() / std::to_string(&c - cases);
        fs::create_directories(folder);
        ASSERT_EQ(::chmod(folder.c_str(), c.mode), 0);
        // Only the superuser can give a folder away.
        if (c.anotherUsers && ::chown(folder.c_str(), 65534, 65534) != 0) continue;
        const EnvironmentVariable runtime("XDG_RUNTIME_DIR", folder.string());
        const fs::path socket = OrvoInstanceChannel::standardSocketPath().toStdString();
        EXPECT_EQ(socket.parent_path(), c.used ? folder : fallback);
        EXPECT_EQ(socket.filename(), "cadenzio-orvo.socket");
    }
    struct stat status {};
    ASSERT_EQ(::stat(fallback.c_str(), &status), 0);
    EXPECT_EQ(status.st_mode & 0777, 0700u) << "the fallback is the user's alone";
}

TEST(OrvoInstanceChannel, ALaunchHandsItsFilesOnlyToAnInstanceOfItsOwnUser) {
    if (::getuid() != 0) GTEST_SKIP() << "only the superuser can listen as another user";
    testing::ScratchFolder scratch;
    // A runtime folder everybody may write to, where another user listens at the socket's path.
    ASSERT_EQ(::chmod(scratch.path().c_str(), 01777), 0);
    const fs::path path = scratch.path() / "orvo.socket";
    int ready[2], heard[2];
    ASSERT_EQ(::pipe(ready), 0);
    ASSERT_EQ(::pipe(heard), 0);
    const sockaddr_un address = addressOf(path);
    const pid_t other = ::fork();
    ASSERT_GE(other, 0);
    if (other == 0) {
        // Only system calls here: the test's process has threads. It answers as
        // an instance does, and passes on what it was told.
        if (::setgid(65534) != 0 || ::setuid(65534) != 0) ::_exit(1);
        const int listener = ::socket(AF_UNIX, SOCK_STREAM, 0);
        if (::bind(listener, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0 ||
            ::listen(listener, 4) != 0)
            ::_exit(2);
        if (::write(ready[1], "r", 1) != 1) ::_exit(3);
        const int peer = ::accept(listener, nullptr, nullptr);
        char bytes[512];
        for (ssize_t count; (count = ::read(peer, bytes, sizeof bytes)) > 0;) {
            if (::write(heard[1], bytes, static_cast<std::size_t>(count)) != count) ::_exit(4);
            if (::write(peer, "ok\n", 3) != 3) break;
        }
        ::_exit(0);
    }
    ::close(heard[1]);
    char byte = 0;
    ASSERT_EQ(::read(ready[0], &byte, 1), 1);

    OrvoInstanceChannel launch(QString::fromStdString(path.string()));
    EXPECT_EQ(launch.claim({"/shows/Secret tour 2027.cadenzioorvo"}, 3s), Role::first);
    int status = 0;
    ::waitpid(other, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
    std::string told;
    for (ssize_t count; (count = ::read(heard[0], &byte, 1)) > 0;) told += byte;
    EXPECT_EQ(told, "") << "another user learnt the launch's file";
    for (const int end : {ready[0], ready[1], heard[0]}) ::close(end);
}

TEST(OrvoInstanceChannel, ALaunchThatComesWhileTheInstanceDecidesWhetherToQuitWaitsForTheOutcome) {
    testing::ScratchFolder scratch;
    const QString socket = QString::fromStdString((scratch.path() / "orvo.socket").string());
    auto instance = std::make_unique<OrvoInstanceChannel>(socket);
    ASSERT_EQ(instance->claim({}), Role::first);
    QSignalSpy launched(instance.get(), &OrvoInstanceChannel::launched);
    const std::vector<fs::path> files{"/music/Double-clicked.cadenzioorvo"};

    // It stays: a launch held meanwhile is told again and again to go on waiting,
    // and its files are taken once the decision is made.
    instance->holdLaunches(true);
    QLocalSocket launch;
    launch.connectToServer(socket);
    ASSERT_TRUE(launch.waitForConnected(2000));
    launch.write(OrvoInstanceChannel::request(files));
    QByteArray heard;
    const auto hears = [&](const std::function<bool()>& enough) {
        return QTest::qWaitFor(
            [&] {
                heard += launch.readAll();
                return enough();
            },
            10000);
    };
    EXPECT_TRUE(hears([&] { return heard.count("wait\n") >= 2; })) << heard.toStdString();
    EXPECT_EQ(launched.count(), 0) << "taken while the instance may still quit";
    instance->holdLaunches(false);
    EXPECT_TRUE(hears([&] { return heard.endsWith("ok\n"); })) << heard.toStdString();
    ASSERT_EQ(launched.count(), 1);
    EXPECT_EQ(launched.at(0).at(0).value<std::vector<fs::path>>(), files);

    // It quits: a launch held meanwhile is let go without its files taken, and is
    // the first once the instance has ended.
    instance->holdLaunches(true);
    std::optional<std::pair<Role, bool>> claimed;
    const std::unique_ptr<QThread> later(QThread::create([&] {
        OrvoInstanceChannel channel(socket);
        const Role role = channel.claim(files);
        claimed = std::pair(role, channel.isListening());
    }));
    later->start();
    ASSERT_TRUE(QTest::qWaitFor([&] { return instance->heldLaunches() == 1; }, 10000));
    instance->close();
    EXPECT_EQ(launched.count(), 1);
    instance.reset();
    ASSERT_TRUE(later->wait(QDeadlineTimer(20000)));
    EXPECT_EQ(claimed, std::pair(Role::first, true));
}

} // namespace
} // namespace cadenzio
