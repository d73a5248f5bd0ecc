#include "app/window/qt/QtFilePanels.hpp"

#include "app/window/qt/QtFilePanelDetails.hpp"
#include "core/io/XdgFolders.hpp"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QLabel>
#include <QTimer>

#include <atomic>
#include <memory>
#include <system_error>
#include <thread>

namespace cadenzio {

namespace {

/// An open dialog whose confirm button also takes a selected folder.
class OpenDialog final : public QFileDialog {
public:
    OpenDialog(QWidget* parent, bool choosesFolders) : QFileDialog(parent), choosesFolders_(choosesFolders) {}

    void accept() override {
        const QStringList chosen = selectedFiles();
        if (choosesFolders_ && chosen.size() == 1) {
            const QFileInfo info(chosen.front());
            // The folder being shown is only chosen when it is selected by name.
            if (info.isDir() && QDir(info.absoluteFilePath()) != directory()) {
                QDialog::accept();
                return;
            }
        }
        QFileDialog::accept();
    }

private:
    bool choosesFolders_;
};

std::filesystem::path pathOf(const QString& file) { return std::filesystem::path(file.toStdString()); }

/// Takes the dialog into the folder once a look at it on a thread of its own
/// finds it there, unless the operator went elsewhere meanwhile. A look that does
/// not end (a drive that does not answer) leaves the dialog where it started; its
/// thread holds nothing of the dialog's and ends with the process at the latest.
void enterOnceFound(QFileDialog& dialog, const std::filesystem::path& folder,
                    const QtFilePanels::FolderLook& isFolder) {
    enum Found { looking, there, notThere };
    const auto found = std::make_shared<std::atomic<int>>(looking);
    std::thread([found, folder, isFolder] { found->store(isFolder(folder) ? there : notThere); }).detach();
    const QString start = dialog.directory().absolutePath();
    auto* poll = new QTimer(&dialog);
    QObject::connect(poll, &QTimer::timeout, &dialog, [&dialog, poll, found, folder, start] {
        const int state = found->load();
        if (state == looking) {
            // A healthy drive answers before the dialog's first paint; a slow one is asked less often.
            poll->setInterval(20);
            return;
        }
        poll->deleteLater();
        if (state == there && dialog.directory().absolutePath() == start)
            dialog.setDirectory(QString::fromStdString(folder.string()));
    });
    poll->start(0);
}

} // namespace

QString QtFilePanels::nameFilter(const std::vector<std::string>& extensions) {
    QStringList patterns;
    for (const std::string& extension : extensions) {
        const QString text = QString::fromStdString(extension);
        patterns << QStringLiteral("*.") + text.toLower();
        if (text.toUpper() != text.toLower()) patterns << QStringLiteral("*.") + text.toUpper();
    }
    return patterns.join(QLatin1Char(' '));
}

bool QtFilePanels::isThereAsFolder(const std::filesystem::path& path) {
    std::error_code error;
    return std::filesystem::is_directory(path, error);
}

QString QtFilePanels::startFolder() {
    const QString documents = QString::fromStdString(XdgFolders::documentsFolder().string());
    return QFileInfo(documents).isDir() ? documents : QDir::homePath();
}

std::vector<std::filesystem::path> QtFilePanels::chooseToOpen(const OpenRequest& request) {
    OpenDialog dialog(window_, request.choosesFolders);
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setProxyModel(new QtFilePanelDetails(&dialog));
    dialog.setWindowModality(Qt::ApplicationModal);
    dialog.setWindowTitle(QString::fromStdString(request.title));
    dialog.setLabelText(QFileDialog::Accept, QString::fromStdString(request.prompt));
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(request.allowsMultipleSelection ? QFileDialog::ExistingFiles : QFileDialog::ExistingFile);
    dialog.setDirectory(startFolder());
    if (const QString filter = nameFilter(request.allowedExtensions); !filter.isEmpty()) dialog.setNameFilter(filter);
    if (!request.message.empty()) {
        auto* message = new QLabel(QString::fromStdString(request.message), &dialog);
        message->setWordWrap(true);
        if (auto* grid = qobject_cast<QGridLayout*>(dialog.layout()))
            grid->addWidget(message, grid->rowCount(), 0, 1, grid->columnCount());
    }
    if (dialog.exec() != QDialog::Accepted) return {};
    std::vector<std::filesystem::path> chosen;
    for (const QString& file : dialog.selectedFiles()) chosen.push_back(pathOf(file));
    if (!request.allowsMultipleSelection && chosen.size() > 1) chosen.resize(1);
    return chosen;
}

std::optional<std::filesystem::path> QtFilePanels::chooseToSave(const SaveRequest& request) {
    QFileDialog dialog(window_);
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setProxyModel(new QtFilePanelDetails(&dialog));
    dialog.setWindowModality(Qt::ApplicationModal);
    dialog.setWindowTitle(QString::fromStdString(request.title));
    dialog.setLabelText(QFileDialog::Accept, QString::fromStdString(request.prompt));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setDirectory(startFolder());
    if (request.folder) enterOnceFound(dialog, *request.folder, isFolder_);
    if (!request.fileExtension.empty()) {
        const QString patterns = nameFilter({request.fileExtension});
        // "Cadenzio Orvo playlist (*.cadenzioorvo …)": the dialog names the type by the words before the patterns.
        dialog.setNameFilter(request.fileTypeName.empty() ? patterns
                                                          : QString::fromStdString(request.fileTypeName) +
                                                                QStringLiteral(" (") + patterns + QStringLiteral(")"));
        dialog.setDefaultSuffix(QString::fromStdString(request.fileExtension));
    }
    QString proposed = QString::fromStdString(request.proposedName);
    if (!request.fileExtension.empty()) proposed += QStringLiteral(".") + QString::fromStdString(request.fileExtension);
    dialog.selectFile(proposed);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return std::nullopt;
    return pathOf(dialog.selectedFiles().front());
}

} // namespace cadenzio
