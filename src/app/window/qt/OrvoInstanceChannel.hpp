// Keeps the application to one instance per user. The first instance listens on
// a local socket in the user's runtime folder (owner-only); a later launch
// connects, hands over the files on its command line as absolute paths, one per
// line, waits for the answer and ends. Each side talks only to a peer of its own
// user; the running instance reads at most `maximumRequestBytes`, drops a peer
// that has not sent a whole request within `requestMilliseconds`, and reports the
// paths.
//
// Beside the socket, a lock file is held from before the instance listens until
// its process has ended; an instance that is ending no longer listens but still
// holds it. A later launch that finds nobody listening waits for the lock, so
// that it never works on the same folders as an instance that is still ending.
//
// Where the path cannot hold a socket (too long for one, or something else in
// its place), the instance listens in the abstract socket namespace, which has
// no path to be too long, under a name drawn at random: a name anybody could
// work out from the path could be taken first by another user. It writes the
// name into its lock file, in the user's private folder, where a launch reads
// it while the lock is held: a name left by an instance that has ended is not
// asked, as somebody else may hold it by then. An instance that can listen
// nowhere, or cannot write the name down, lets go of the lock and runs alone:
// it cannot take a later launch's files, so nobody waits for it.
//
// While the running instance decides whether to quit, it holds the launches that
// come: each is told again and again to wait, and gets its answer once the
// decision is made: its files are taken when the instance stays; when it quits,
// the launch is told that it is ending, waits for its end and is the first then.
#pragma once

#include <QLocalServer>
#include <QLocalSocket>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QTimer>

#include <chrono>
#include <filesystem>
#include <optional>
#include <vector>

namespace cadenzio {

class OrvoInstanceChannel final : public QObject {
    Q_OBJECT
public:
    static constexpr qint64 maximumRequestBytes = 64 * 1024;
    /// How long a launch waits for an answer, or for the next word of an instance that told it to wait.
    static constexpr int answerMilliseconds = 5000;
    static constexpr int requestMilliseconds = 3000;
    /// How often an instance tells the launches it holds to go on waiting.
    static constexpr int holdingMilliseconds = 1000;
    /// How long a launch waits for an instance that is ending.
    static constexpr std::chrono::milliseconds endingWait{30000};

    /// "cadenzio-orvo.socket" in $XDG_RUNTIME_DIR when that is a folder of the
    /// user's own that nobody else may enter (mode 0700); else in the user's state
    /// folder "Cadenzio" (made owner-only). A runtime folder others can write to
    /// would let them listen in the instance's place or hold its lock.
    static QString standardSocketPath();

    /// What a launch should do.
    enum class Role {
        /// No instance runs: this one listens now (or runs alone where it can listen nowhere).
        first,
        /// The running instance took the files.
        handedOver,
        /// An instance answers the socket but did not take the files in time.
        failed,
        /// An instance that is ending did not end within the wait.
        stillEnding,
    };

    explicit OrvoInstanceChannel(QString socketPath = standardSocketPath(), QObject* parent = nullptr);
    /// Lets go of the lock: the instance has ended.
    ~OrvoInstanceChannel() override;

    /// Hands the paths to a running instance, or becomes the one that listens once
    /// no instance is ending (waiting for that at most `wait`).
    Role claim(const std::vector<std::filesystem::path>& paths, std::chrono::milliseconds wait = endingWait);
    /// Stops listening and removes the socket, so that a later launch does not
    /// wait for this one's answer; it waits for the lock, held until this object
    /// goes. The launches still waiting for their answer are told that this
    /// instance is ending, without their files taken: they wait likewise.
    void close();
    /// Leaves the lock held once this object has gone, until the process ends or
    /// runs another program: the system lets go of it then, after everything
    /// else the process did.
    void holdLockUntilTheProcessEnds() { lock_ = -1; }
    bool isListening() const { return server_.isListening(); }
    const QString& socketPath() const { return socketPath_; }

    /// While true, launches are held instead of answered (the instance decides
    /// whether to quit). Set to false, the launches held are answered and their
    /// files reported, from the event loop.
    void holdLaunches(bool hold);
    /// How many launches are held now.
    std::size_t heldLaunches() const;

    /// The request a later launch sends: the paths, one per line.
    static QByteArray request(const std::vector<std::filesystem::path>& paths);
    /// The paths of a request; lines that are not absolute paths are left out.
    static std::vector<std::filesystem::path> paths(const QByteArray& request);

signals:
    /// A later launch handed over these paths (possibly none).
    void launched(std::vector<std::filesystem::path> paths);

private:
    /// What a launch learnt from the socket.
    enum class Answer {
        /// Nobody of this user listens.
        nobody,
        taken,
        /// The instance is ending (it may have held the launch while it decided) and did not take the files.
        letGo,
        /// An instance listens but said nothing in time (or not what it should).
        silent,
    };
    struct Held {
        QPointer<QLocalSocket> socket;
        std::vector<std::filesystem::path> paths;
    };

    Answer handOver(const std::vector<std::filesystem::path>& paths);
    static Answer converse(QLocalSocket& socket, const std::vector<std::filesystem::path>& paths);
    /// True once this instance holds the lock, or when none can be made here.
    bool takeLock();
    /// Opens the lock file unless it is open; false where none can be made.
    bool openLock();
    /// Listens at the path, or under a name drawn now where the path holds no socket.
    bool listen();
    /// Writes the abstract name this instance listens under into the lock file;
    /// false when it could not be written.
    bool writeListeningName(const QByteArray& name);
    /// The abstract name the instance holding the lock listens under, when its lock
    /// file names one; none, and the lock is this one's, when nobody holds it.
    std::optional<QString> listeningName();
    void accept();
    void take(QLocalSocket& socket, const std::vector<std::filesystem::path>& paths);
    void releaseHeld();

    QString socketPath_;
    QLocalServer server_;
    /// The open lock file; -1 before it is opened.
    int lock_ = -1;
    bool holding_ = false;
    std::vector<Held> held_;
    /// Tells the held launches to go on waiting.
    QTimer keepWaiting_;
};

} // namespace cadenzio
