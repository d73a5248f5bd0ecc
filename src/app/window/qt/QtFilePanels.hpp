// The model's file panels as Qt file dialogs, application-modal over the
// window. The open panel offers only the allowed extensions (in either case) and
// shows its message under the files; when it may choose folders, pressing the
// confirm button with a folder selected chooses that folder, while a double-click
// still goes into it. The save panel proposes the name with the one extension,
// in the folder it is given when that exists. Both write the files' sizes and
// dates in the interface language's formats. The save panel's folder is looked
// at beside the window: on a drive that does not answer the panel stays where
// panels start, and the window goes on meanwhile.
#pragma once

#include "app/model/ports/OrvoFilePanels.hpp"

#include <QPointer>
#include <QString>
#include <QStringList>
#include <QWidget>

#include <functional>

namespace cadenzio {

class QtFilePanels final : public OrvoFilePanels {
public:
    /// Whether a folder is there; called on a thread of its own, and may take as
    /// long as the folder's drive does.
    using FolderLook = std::function<bool(const std::filesystem::path&)>;

    explicit QtFilePanels(QWidget* window = nullptr, FolderLook isFolder = isThereAsFolder)
        : window_(window), isFolder_(std::move(isFolder)) {}

    void setWindow(QWidget* window) { window_ = window; }
    std::vector<std::filesystem::path> chooseToOpen(const OpenRequest& request) override;
    std::optional<std::filesystem::path> chooseToSave(const SaveRequest& request) override;

    /// The dialog's name filter for the extensions: "*.wav *.WAV …"; empty for every file.
    static QString nameFilter(const std::vector<std::string>& extensions);
    /// Where the panels start: the user's documents folder when it exists, else the home folder.
    static QString startFolder();
    /// Whether the path is a folder, as the file system says.
    static bool isThereAsFolder(const std::filesystem::path& path);

private:
    QPointer<QWidget> window_;
    FolderLook isFolder_;
};

} // namespace cadenzio
