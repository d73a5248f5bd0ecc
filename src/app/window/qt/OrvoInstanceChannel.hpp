// Keeps the application to one instance per user. The first instance listens on
// a local socket in the user's runtime folder (owner-only); a later launch
// connects, hands over the files on its command line as absolute paths, one per
// line, waits for the answer and ends. The running instance takes only peers of
// its own user, reads at most `maximumRequestBytes`, drops a peer that has not sent
// a whole request within `requestMilliseconds`, and reports the paths.
//
// Beside the socket, a lock file is held from before the instance listens until
// its process has ended; an instance that is ending no longer listens but still
// holds it. A later launch that finds nobody listening waits for the lock, so
// that it never works on the same folders as an instance that is still ending.
#pragma once

#include <QLocalServer>
#include <QObject>
#include <QString>

#include <chrono>
#include <filesystem>
#include <vector>

namespace cadenzio {

class OrvoInstanceChannel final : public QObject {
    Q_OBJECT
public:
    static constexpr qint64 maximumRequestBytes = 64 * 1024;
    static constexpr int answerMilliseconds = 5000;
    static constexpr int requestMilliseconds = 3000;
    /// How long a launch waits for an instance that is ending.
    static constexpr std::chrono::milliseconds endingWait{30000};

    /// "cadenzio-orvo.socket" in $XDG_RUNTIME_DIR, else in the user's state folder
    /// "Cadenzio" (made owner-only).
    static QString standardSocketPath();

    /// What a launch should do.
    enum class Role {
        /// No instance runs: this one listens now (or runs alone where no socket can be made).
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
    /// wait for this one's answer; it waits for the lock, held until this object goes.
    void close();
    /// Leaves the lock held once this object has gone, until the process ends or
    /// runs another program: the system lets go of it then, after everything
    /// else the process did.
    void holdLockUntilTheProcessEnds() { lock_ = -1; }
    bool isListening() const { return server_.isListening(); }
    const QString& socketPath() const { return socketPath_; }

    /// The request a later launch sends: the paths, one per line.
    static QByteArray request(const std::vector<std::filesystem::path>& paths);
    /// The paths of a request; lines that are not absolute paths are left out.
    static std::vector<std::filesystem::path> paths(const QByteArray& request);

signals:
    /// A later launch handed over these paths (possibly none).
    void launched(std::vector<std::filesystem::path> paths);

private:
    bool handOver(const std::vector<std::filesystem::path>& paths, bool& answered);
    /// True once this instance holds the lock, or when none can be made here.
    bool takeLock();
    void accept();

    QString socketPath_;
    QLocalServer server_;
    /// The open lock file; -1 before it is opened.
    int lock_ = -1;
};

} // namespace cadenzio
