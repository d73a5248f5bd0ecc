#include "app/window/qt/OrvoInstanceChannel.hpp"

#include "core/io/XdgFolders.hpp"

#include <QRandomGenerator>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <memory>
#include <system_error>
#include <thread>
#include <utility>

namespace cadenzio {

namespace {

/// The instance's words to a launch, each a line: the files are taken; wait, it
/// decides whether to quit; it is ending, and the files are not taken.
constexpr char taken[] = "ok\n";
constexpr char wait[] = "wait\n";
constexpr char ending[] = "ending\n";
/// How often a launch looks again whether the instance it waits for has ended.
constexpr std::chrono::milliseconds lockPoll{100};
/// An abstract name is this prefix and 32 hexadecimal digits, 128 random bits.
constexpr char namePrefix[] = "cadenzio-orvo-";
constexpr qsizetype nameDigits = 32;

/// Whether the peer on the other end of the socket runs as this user.
bool peerIsThisUser(qintptr descriptor) {
    ucred credentials{};
    socklen_t size = sizeof credentials;
    if (::getsockopt(static_cast<int>(descriptor), SOL_SOCKET, SO_PEERCRED, &credentials, &size) != 0) return false;
    return credentials.uid == ::getuid();
}

/// Whether the folder is the user's own and nobody else may enter it.
bool isPrivateFolder(const std::filesystem::path& folder) {
    struct stat status {};
    return ::stat(folder.c_str(), &status) == 0 && S_ISDIR(status.st_mode) && status.st_uid == ::getuid() &&
           (status.st_mode & 0777) == S_IRWXU;
}

/// An empty line ends a request.
bool isComplete(const QByteArray& received) { return received.startsWith('\n') || received.contains("\n\n"); }

/// A name in the abstract socket namespace that nobody can foresee.
QByteArray drawnName() {
    quint32 bits[nameDigits / 8];
    QRandomGenerator::system()->fillRange(bits);
    return namePrefix + QByteArray(reinterpret_cast<const char*>(bits), sizeof bits).toHex();
}

/// Whether the text is a name as `drawnName` draws them.
bool isDrawnName(const QByteArray& text) {
    if (!text.startsWith(namePrefix) || text.size() != qsizetype(sizeof namePrefix) - 1 + nameDigits) return false;
    return std::all_of(text.begin() + qsizetype(sizeof namePrefix) - 1, text.end(),
                       [](char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'); });
}

} // namespace

QString OrvoInstanceChannel::standardSocketPath() {
    std::filesystem::path folder;
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    if (runtime && *runtime && std::filesystem::path(runtime).is_absolute() && isPrivateFolder(runtime)) {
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
    connect(&server_, &QLocalServer::newConnection, this, &OrvoInstanceChannel::accept);
    keepWaiting_.setInterval(holdingMilliseconds);
    connect(&keepWaiting_, &QTimer::timeout, this, [this] {
        std::erase_if(held_, [](const Held& held) {
            return !held.socket || held.socket->state() != QLocalSocket::ConnectedState;
        });
        for (const Held& held : held_) {
            held.socket->write(wait);
            held.socket->flush();
        }
        if (held_.empty()) keepWaiting_.stop();
    });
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
    auto giveUp = std::chrono::steady_clock::now() + wait;
    for (Answer answer = handOver(paths);; answer = handOver(paths)) {
        switch (answer) {
        case Answer::taken: return Role::handedOver;
        case Answer::silent: return Role::failed;
        // The instance is ending, maybe after holding this launch while it decided:
        // the wait for its end begins now.
        case Answer::letGo: giveUp = std::chrono::steady_clock::now() + wait; break;
        case Answer::nobody: break;
        }
        // Nobody takes the files: an instance that holds the lock is ending (or
        // about to listen). Once it has ended, this one is the first; one that
        // listens meanwhile takes the files.
        if (takeLock()) break;
        if (std::chrono::steady_clock::now() >= giveUp) return Role::stillEnding;
        std::this_thread::sleep_for(lockPoll);
    }
    if (listen()) return Role::first;
    // Another launch got there first in the meantime, where no lock file can be made.
    switch (handOver(paths)) {
    case Answer::taken: return Role::handedOver;
    case Answer::silent: return Role::failed;
    case Answer::letGo:
    case Answer::nobody: break;
    }
    // Listening nowhere, this instance runs alone: it could take no later
    // launch's files, so no later launch waits for it either.
    if (lock_ >= 0) ::close(std::exchange(lock_, -1));
    return Role::first;
}

bool OrvoInstanceChannel::listen() {
    // A socket file left by an instance that ended goes.
    QLocalServer::removeServer(socketPath_);
    server_.setSocketOptions(QLocalServer::UserAccessOption);
    if (server_.listen(socketPath_)) return true;
    // The path is too long for a socket, or something else is in its place. The
    // name is taken before it is written down: nobody can take it in between.
    // Without a lock file, no launch could learn it.
    if (lock_ < 0) return false;
    const QByteArray name = drawnName();
    server_.setSocketOptions(QLocalServer::AbstractNamespaceOption);
    if (!server_.listen(QString::fromLatin1(name))) return false;
    if (writeListeningName(name)) return true;
    server_.close();
    return false;
}

bool OrvoInstanceChannel::writeListeningName(const QByteArray& name) {
    // The lock file cannot be replaced, as its lock is on it: it is written in
    // place. A launch that reads it meanwhile finds no whole name and looks again.
    // (A name left by an ended instance is not asked: its lock is free.)
    const QByteArray line = name + '\n';
    return ::ftruncate(lock_, 0) == 0 &&
           ::pwrite(lock_, line.constData(), static_cast<std::size_t>(line.size()), 0) == line.size();
}

std::optional<QString> OrvoInstanceChannel::listeningName() {
    if (!openLock()) return std::nullopt;
    // A lock nobody holds tells that the instance which wrote the name has ended:
    // the name is left over, and may be held by anybody by now (every bound name
    // can be read in /proc/net/unix). This launch is the first, holding the lock,
    // and the name goes at once: no launch reads it while this one starts to listen.
    if (::flock(lock_, LOCK_EX | LOCK_NB) == 0) {
        [[maybe_unused]] const int cleared = ::ftruncate(lock_, 0);
        return std::nullopt;
    }
    char bytes[64];
    const ssize_t count = ::pread(lock_, bytes, sizeof bytes, 0);
    if (count < 1 || bytes[count - 1] != '\n') return std::nullopt;
    const QByteArray name(bytes, count - 1);
    if (!isDrawnName(name)) return std::nullopt;
    return QString::fromLatin1(name);
}

void OrvoInstanceChannel::close() {
    server_.close();
    keepWaiting_.stop();
    held_.clear();
    // Every launch still waiting for its answer, held or not yet heard, learns
    // that its files are not taken here: it waits for this instance to end.
    for (QLocalSocket* socket : server_.findChildren<QLocalSocket*>()) {
        if (socket->state() != QLocalSocket::ConnectedState) continue;
        socket->write(ending);
        socket->flush();
        socket->abort();
    }
}

void OrvoInstanceChannel::holdLaunches(bool hold) {
    holding_ = hold;
    if (hold) return;
    // Answered from the event loop, once the call that decided to stay has returned.
    QMetaObject::invokeMethod(
        this,
        [this] {
            if (!holding_) releaseHeld();
        },
        Qt::QueuedConnection);
}

std::size_t OrvoInstanceChannel::heldLaunches() const {
    return static_cast<std::size_t>(std::count_if(held_.begin(), held_.end(), [](const Held& held) {
        return held.socket && held.socket->state() == QLocalSocket::ConnectedState;
    }));
}

void OrvoInstanceChannel::releaseHeld() {
    keepWaiting_.stop();
    // A launch that gave up waiting has said so where it was started: its files are not opened behind its back.
    for (const Held& held : std::exchange(held_, {}))
        if (held.socket && held.socket->state() == QLocalSocket::ConnectedState) take(*held.socket, held.paths);
}

bool OrvoInstanceChannel::openLock() {
    if (lock_ >= 0) return true;
    const std::string path = socketPath_.toStdString() + ".lock";
    lock_ = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, S_IRUSR | S_IWUSR);
    return lock_ >= 0;
}

bool OrvoInstanceChannel::takeLock() {
    // A folder that holds no file holds no socket either: the instance runs alone.
    if (!openLock()) return true;
    if (::flock(lock_, LOCK_EX | LOCK_NB) == 0) return true;
    // A file system without locks: as without the file.
    return errno != EWOULDBLOCK;
}

OrvoInstanceChannel::Answer OrvoInstanceChannel::handOver(const std::vector<std::filesystem::path>& paths) {
    for (const bool abstract : {false, true}) {
        QLocalSocket socket;
        if (abstract) {
            const std::optional<QString> name = listeningName();
            if (!name) break;
            socket.setSocketOptions(QLocalSocket::AbstractNamespaceOption);
            socket.connectToServer(*name);
        } else {
            socket.connectToServer(socketPath_);
        }
        if (!socket.waitForConnected(answerMilliseconds)) continue;
        // The paths go only to an instance of this user: whoever else listens there learns nothing.
        if (!peerIsThisUser(socket.socketDescriptor())) {
            socket.abort();
            continue;
        }
        return converse(socket, paths);
    }
    return Answer::nobody;
}

OrvoInstanceChannel::Answer OrvoInstanceChannel::converse(QLocalSocket& socket,
                                                          const std::vector<std::filesystem::path>& paths) {
    socket.write(request(paths));
    socket.waitForBytesWritten(answerMilliseconds);
    QByteArray received;
    bool held = false;
    for (;;) {
        const bool more = socket.waitForReadyRead(answerMilliseconds);
        received += socket.readAll();
        for (qsizetype end = received.indexOf('\n'); end >= 0; end = received.indexOf('\n')) {
            const QByteArray word = received.first(end + 1);
            received.remove(0, end + 1);
            if (word == taken) return Answer::taken;
            if (word == ending) return Answer::letGo;
            if (word != wait) return Answer::silent;
            held = true;
        }
        if (!more || received.size() >= qsizetype(sizeof ending)) break;
    }
    // Held, then gone without a word: the instance ended while it decided. One
    // that stops talking does not answer.
    return held && socket.state() != QLocalSocket::ConnectedState ? Answer::letGo : Answer::silent;
}

void OrvoInstanceChannel::take(QLocalSocket& socket, const std::vector<std::filesystem::path>& paths) {
    socket.write(taken);
    socket.flush();
    socket.disconnectFromServer();
    emit launched(paths);
}

void OrvoInstanceChannel::accept() {
    while (QLocalSocket* socket = server_.nextPendingConnection()) {
        connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        if (!peerIsThisUser(socket->socketDescriptor())) {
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
            std::vector<std::filesystem::path> handed = paths(received->bytes);
            if (!holding_) {
                take(*socket, handed);
                return;
            }
            socket->write(wait);
            socket->flush();
            held_.push_back({socket, std::move(handed)});
            if (!keepWaiting_.isActive()) keepWaiting_.start();
        });
    }
}

} // namespace cadenzio
