#include "ui/lanes/qt/OrvoDroppedFileProviders.hpp"

#include <QFile>
#include <QMimeData>
#include <QThreadPool>
#include <QUrl>

#include <filesystem>
#include <system_error>

namespace cadenzio {

namespace {

/// The path of a local regular file or folder (links followed); none for anything else.
std::optional<std::filesystem::path> fileOrFolder(const QUrl& url) {
    if (!url.isLocalFile()) return std::nullopt;
    const QByteArray name = QFile::encodeName(url.toLocalFile());
    if (name.isEmpty()) return std::nullopt;
    std::filesystem::path path(name.toStdString());
    std::error_code error;
    const std::filesystem::file_status status = std::filesystem::status(path, error);
    if (error || !(std::filesystem::is_regular_file(status) || std::filesystem::is_directory(status)))
        return std::nullopt;
    return path;
}

} // namespace

std::vector<OrvoDroppedFiles::Provider> droppedFileProviders(const QMimeData& data) {
    std::vector<OrvoDroppedFiles::Provider> providers;
    for (const QUrl& url : data.urls()) {
        providers.push_back([url](OrvoDroppedFiles::Answer answer) {
            // Looking at the file may block (a sleeping disk, a network mount): off the main thread.
            QThreadPool::globalInstance()->start([url, answer = std::move(answer)] { answer(fileOrFolder(url)); });
        });
    }
    return providers;
}

} // namespace cadenzio
