#include "app/window/qt/OrvoInstanceChannel.hpp"

#include "core/io/XdgFolders.hpp"

#include <QLocalSocket>
#include <QTimer>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <memory>
#include <system_error>
#include <thread>

namespace cadenzio {

namespace {

constexpr char answer[] = "ok\n";
/// How often a launch looks again whether the instance it waits for has ended.
constexpr std::chrono::milliseconds lockPoll{100};

/// Whether the peer on the other end of the socket runs as this user.
bool peerIsThisUser(const QLocalSocket& socket) {
    ucred credentials{};
    socklen_t size = sizeof credentials;
    if (::getsockopt(static_cast<int>(socket.socketDescriptor()), SOL_SOCKET, SO_PEERCRED, &credentials, &size) != 0)
        return false;
    return credentials.uid == ::getuid();
}

/// An empty line ends a request.
bool isComplete(const QByteArray& received) { return received.startsWith('\n') || received.contains("\n\n"); }

} // namespace

QString OrvoInstanceChannel::standardSocketPath() {
    std::filesystem::path folder;
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    if (runtime && *runtime && std::filesystem::path(runtime).is_absolute()) {
        folder = runtime;
    } else {
        folder = XdgFolders::stateHome() / "Cadenzio";
        std::error_code ignored;
        std::filesystem::create_directories(folder, ignored);
        ::chmod(folder.c_str(), S_IRWXU);
    }
    return QString::fromStdString((folder / "cadenzio-orvo.socket").string());
}

OrvoInstanceChannel::OrvoInstanceChannel(QString socketPath, QObject* parent)
    : QObject(parent), socketPath_(std::move(socketPath)) {
    server_.setSocketOptions(QLocalServer::UserAccessOption);
    connect(&server_, &QLocalServer::newConnection, this, &OrvoInstanceChannel::accept);
}

QByteArray OrvoInstanceChannel::request(const std::vector<std::filesystem::path>& paths) {
    QByteArray bytes;
    for (const std::filesystem::path& path : paths) {
        const std::string text = path.string();
        // A line break inside a name would split it; such a file is not handed over.
        if (text.find('\n') != std::string::npos) continue;
        bytes += QByteArray::fromStdString(text);
        bytes += '\n';
    }
    // An empty line ends the request.
    bytes += '\n';
    return bytes;
}

std::vector<std::filesystem::path> OrvoInstanceChannel::paths(const QByteArray& request) {
    std::vector<std::filesystem::path> result;
    for (const QByteArray& line : request.split('\n')) {
        if (line.isEmpty()) break;
        if (line.front() != '/') continue;
        result.emplace_back(line.toStdString());
    }
    return result;
}

OrvoInstanceChannel::~OrvoInstanceChannel() {
    if (lock_ >= 0) ::close(lock_);
}

OrvoInstanceChannel::Role OrvoInstanceChannel::claim(const std::vector<std::filesystem::path>& paths,
                                                     std::chrono::milliseconds wait) {
    bool answered = false;
    if (handOver(paths, answered)) return answered ? Role::handedOver : Role::failed;
    // Nobody answers: an instance that holds the lock is ending (or about to
    // listen). Once it has ended, this one is the first; one that listens meanwhile
    // takes the files.
    const auto giveUp = std::chrono::steady_clock::now() + wait;
    while (!takeLock()) {
        if (std::chrono::steady_clock::now() >= giveUp) return Role::stillEnding;
        std::this_thread::sleep_for(lockPoll);
        if (handOver(paths, answered)) return answered ? Role::handedOver : Role::failed;
    }
    // A socket file left by an instance that ended goes.
    QLocalServer::removeServer(socketPath_);
    if (server_.listen(socketPath_)) return Role::first;
    // Another launch got there first in the meantime; or the folder cannot hold a
    // socket, and this instance runs without one.
    if (handOver(paths, answered)) return answered ? Role::handedOver : Role::failed;
    return Role::first;
}

void OrvoInstanceChannel::close() { server_.close(); }

bool OrvoInstanceChannel::takeLock() {
    if (lock_ < 0) {
        const std::string path = socketPath_.toStdString() + ".lock";
        lock_ = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, S_IRUSR | S_IWUSR);
        // A folder that holds no file holds no socket either: the instance runs alone.
        if (lock_ < 0) return true;
    }
    if (::flock(lock_, LOCK_EX | LOCK_NB) == 0) return true;
    // A file system without locks: as without the file.
    return errno != EWOULDBLOCK;
}

bool OrvoInstanceChannel::handOver(const std::vector<std::filesystem::path>& paths, bool& answered) {
    QLocalSocket socket;
    socket.connectToServer(socketPath_);
    if (!socket.waitForConnected(answerMilliseconds)) return false;
    socket.write(request(paths));
    socket.waitForBytesWritten(answerMilliseconds);
    QByteArray reply;
    while (reply.size() < static_cast<qsizetype>(sizeof answer - 1) && socket.waitForReadyRead(answerMilliseconds))
        reply += socket.readAll();
    answered = reply.startsWith(answer);
    return true;
}

void OrvoInstanceChannel::accept() {
    while (QLocalSocket* socket = server_.nextPendingConnection()) {
        connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        if (!peerIsThisUser(*socket)) {
            socket->abort();
            continue;
        }
        struct Request {
            QByteArray bytes;
            bool done = false;
        };
        auto received = std::make_shared<Request>();
        // A peer that connects and stays silent would otherwise hold its descriptor for good.
        QTimer::singleShot(requestMilliseconds, socket, [socket, received] {
            if (received->done) return;
            socket->abort();
            socket->deleteLater();
        });
        connect(socket, &QLocalSocket::readyRead, this, [this, socket, received] {
            if (received->done) return;
            received->bytes += socket->read(maximumRequestBytes + 1 - received->bytes.size());
            if (received->bytes.size() > maximumRequestBytes) {
                socket->abort();
                return;
            }
            if (!isComplete(received->bytes)) return;
            received->done = true;
            const std::vector<std::filesystem::path> handed = paths(received->bytes);
            socket->write(answer);
            socket->flush();
            socket->disconnectFromServer();
            emit launched(handed);
        });
    }
}

} // namespace cadenzio
