// Keeps the application to one instance per user. The first instance listens on
// a local socket in the user's runtime folder (owner-only); a later launch
// connects, hands over the files on its command line as absolute paths, one per
// line, waits for the answer and ends. The running instance takes only peers of
// its own user, reads at most `maximumRequestBytes`, drops a peer that has not sent
// a whole request within `requestMilliseconds`, and reports the paths.
#pragma once

#include <QLocalServer>
#include <QObject>
#include <QString>

#include <filesystem>
#include <vector>

namespace cadenzio {

class OrvoInstanceChannel final : public QObject {
    Q_OBJECT
public:
    static constexpr qint64 maximumRequestBytes = 64 * 1024;
    static constexpr int answerMilliseconds = 5000;
    static constexpr int requestMilliseconds = 3000;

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
    };

    explicit OrvoInstanceChannel(QString socketPath = standardSocketPath(), QObject* parent = nullptr);

    /// Hands the paths to a running instance, or becomes the one that listens.
    Role claim(const std::vector<std::filesystem::path>& paths);
    /// Stops listening and removes the socket, so that a later launch becomes the
    /// first instance instead of waiting for this one's answer.
    void close();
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
    void accept();

    QString socketPath_;
    QLocalServer server_;
};

} // namespace cadenzio
