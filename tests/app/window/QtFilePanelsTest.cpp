// The file panels as the operator sees them: the type of file the save panel
// saves is named, not left blank beside "Files of type:", the save panel opens in
// the folder it is given, and the panels' own labels, buttons, places and columns
// speak the window's language, as do the types, sizes and dates of the files.
#include "app/window/qt/QtFilePanels.hpp"
#include "app/window/MainViewTestSupport.hpp"
#include "app/window/WindowTestSupport.hpp"
#include "app/window/qt/OrvoMainWindow.hpp"
#include "support/ScratchFolder.hpp"
#include "ui/support/RenderOutput.hpp"

#include <QAbstractItemModel>
#include <QApplication>
#include <QComboBox>
#include <QDateTime>
#include <QDialogButtonBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTimer>
#include <QTreeView>

#include <atomic>
#include <chrono>
#include <thread>

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <optional>
#include <utility>

namespace cadenzio {
namespace {

/// Runs `look` on the file dialog once it is up, then cancels it.
void whenShown(std::function<void(QFileDialog&)> look) {
    // Made on the heap because this function returns before the dialog exists. The panel call that
    // follows blocks in the dialog's own event loop, where the timer fires, so whenShown has to be
    // called before the panel is opened.
    auto* poll = new QTimer;
    // `look` is copied into the slot, but whatever it holds by reference must live until the panel
    // call returns.
    QObject::connect(poll, &QTimer::timeout, poll, [poll, look] {
        // Null while no modal widget is up or when it is no file dialog. The timer then simply
        // tries again 10 ms later.
        auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        if (!dialog || !dialog->isVisible()) return;
        // deleteLater and not delete, because this code runs inside the timer's own signal.
        poll->deleteLater();
        look(*dialog);
        // Lets the blocked panel call return with nothing chosen. It is reached even when an
        // ASSERT in `look` fails, since that returns from `look` alone.
        dialog->reject();
    });
    poll->start(10);
}

TEST(QtFilePanels, TheSavePanelNamesTheTypeOfFileItSaves) {
    QtFilePanels panels;
    QString shownType;
    whenShown([&](QFileDialog& dialog) {
        // This is the object name inside Qt's own file dialog. A native dialog of the system has
        // no such child, and the search would give null.
        auto* types = dialog.findChild<QComboBox*>(QStringLiteral("fileTypeCombo"));
        ASSERT_NE(types, nullptr);
        shownType = types->currentText();
        test::saveRender(dialog.grab().toImage(), "save-panel-file-type");
    });
    // Blocks until whenShown cancels the dialog, so shownType is filled in by the time the checks
    // run.
    const auto chosen = panels.chooseToSave({.title = "Save playlist",
                                             .prompt = "Save",
                                             .proposedName = "Tour",
                                             .fileExtension = "cadenzioorvo",
                                             .fileTypeName = "Cadenzio Orvo playlist",
                                             .folder = std::nullopt});
    EXPECT_FALSE(chosen) << "cancelled";
    // The extension is listed in lower and in upper case, so files written either way match where
    // the file system tells them apart.
    EXPECT_EQ(shownType.toStdString(), "Cadenzio Orvo playlist (*.cadenzioorvo *.CADENZIOORVO)");
}

TEST(QtFilePanels, TheSavePanelOpensInTheFolderItIsGivenElseWherePanelsStart) {
    const testing::ScratchFolder folder;
    const QString given = QString::fromStdString(folder.path().string());
    // Three requests: a folder that exists, one under it that was not created, and none. The last
    // two have to end in the same start folder.
    const std::pair<std::optional<std::filesystem::path>, QString> cases[] = {
        {folder.path(), given},
        {folder / "gone", QtFilePanels::startFolder()},
        {std::nullopt, QtFilePanels::startFolder()}};
    for (const auto& [requested, expected] : cases) {
        // New panels for each case, so that nothing kept from an earlier dialog can decide where
        // this one opens.
        QtFilePanels panels;
        QString shown, name;
        whenShown([&](QFileDialog& dialog) {
            // The folder is looked at beside the window, before the dialog's first paint on a healthy drive.
            test::eventually([&] { return dialog.directory().absolutePath() == QDir(expected).absolutePath(); },
                             std::chrono::seconds(60));
            // Copied out while the dialog is up and compared after the call. If the wait above ran
            // out, the wrong folder shows up in that comparison.
            shown = dialog.directory().absolutePath();
            name = dialog.selectedFiles().value(0);
        });
        panels.chooseToSave({.title = "Save playlist",
                             .prompt = "Save",
                             .proposedName = "Tour",
                             .fileExtension = "cadenzioorvo",
                             .fileTypeName = "Cadenzio Orvo playlist",
                             .folder = requested});
        EXPECT_EQ(shown.toStdString(), QDir(expected).absolutePath().toStdString());
        // The proposed name is "Tour", and the panel has put the extension after it.
        EXPECT_EQ(QFileInfo(name).fileName().toStdString(), "Tour.cadenzioorvo");
    }
}

TEST(QtFilePanels, TheSavePanelOnADriveThatDoesNotAnswerOpensWherePanelsStartAndTheWindowGoesOn) {
    // The look at the folder waits for the drive until the test lets it answer.
    const testing::ScratchFolder folder;
    // Atomic, because the look at the folder waits for it on another thread while the dialog's
    // callback sets it. Declared before the panels, whose function refers to it, so it outlives
    // them.
    std::atomic<bool> answers = false;
    QtFilePanels panels(nullptr, [&](const std::filesystem::path& path) {
        while (!answers) std::this_thread::sleep_for(std::chrono::milliseconds(1));
        // Once released, the real check runs, so the answer is the true one and merely late.
        return QtFilePanels::isThereAsFolder(path);
    });
    // Beats are counted on the event loop's thread, so the number rises only while that loop
    // turns.
    QTimer heartbeat;
    int beats = 0;
    QObject::connect(&heartbeat, &QTimer::timeout, [&] { ++beats; });
    heartbeat.start(10);
    QString whileHeld, onceAnswered;
    whenShown([&](QFileDialog& dialog) {
        // Counting from here, at least six more beats are needed, about 60 ms at 10 ms each, all
        // of them with the drive still holding back its answer.
        const int shownAt = beats;
        EXPECT_TRUE(test::eventually([&] { return beats > shownAt + 5; }, std::chrono::seconds(60)))
            << "the event loop stood still";
        // Read before the drive is let go. Afterwards the dialog may move into the requested
        // folder at a moment of its own.
        whileHeld = dialog.directory().absolutePath();
        answers = true;
        // Waits for the dialog to leave the start folder by itself, with nobody touching it.
        test::eventually([&] { return dialog.directory().absolutePath() != whileHeld; }, std::chrono::seconds(60));
        onceAnswered = dialog.directory().absolutePath();
    });
    panels.chooseToSave({.title = "Save playlist",
                         .prompt = "Save",
                         .proposedName = "Tour",
                         .fileExtension = "cadenzioorvo",
                         .fileTypeName = "Cadenzio Orvo playlist",
                         .folder = folder.path()});
    EXPECT_EQ(whileHeld.toStdString(), QDir(QtFilePanels::startFolder()).absolutePath().toStdString());
    EXPECT_EQ(onceAnswered.toStdString(), folder.path().string()) << "not taken into the folder once it answered";
}

/// What the open panel shows of Qt's own: its labels, its cancel button, its first
/// place and the header of its first column.
std::vector<std::string> ownTextsOfTheOpenPanel(QtFilePanels& panels, const std::string& render) {
    std::vector<std::string> texts;
    whenShown([&](QFileDialog& dialog) {
        // A widget that is not found adds an empty string, so the later texts keep their places
        // and the comparison shows which one is missing.
        for (const char* label : {"lookInLabel", "fileNameLabel", "fileTypeLabel"}) {
            auto* shown = dialog.findChild<QLabel*>(QString::fromUtf8(label));
            texts.push_back(shown ? shown->text().toStdString() : std::string());
        }
        auto* buttons = dialog.findChild<QDialogButtonBox*>(QStringLiteral("buttonBox"));
        texts.push_back(buttons ? buttons->button(QDialogButtonBox::Cancel)->text().toStdString() : std::string());
        auto* places = dialog.findChild<QAbstractItemView*>(QStringLiteral("sidebar"));
        // Row 0 of the side list, the first place it offers.
        texts.push_back(places ? places->model()->index(0, 0).data().toString().toStdString() : std::string());
        auto* details = dialog.findChild<QTreeView*>(QStringLiteral("treeView"));
        texts.push_back(details ? details->model()->headerData(0, Qt::Horizontal).toString().toStdString()
                                : std::string());
        test::saveRender(dialog.grab().toImage(), render);
    });
    // Returns once the callback has cancelled the dialog, so `texts` is complete when it is handed
    // back.
    panels.chooseToOpen({.title = "Add songs",
                         .prompt = "Add",
                         .allowsMultipleSelection = true,
                         .message = {},
                         .allowedExtensions = {}});
    return texts;
}

TEST(QtFilePanels, ThePanelsOwnTextsSpeakTheWindowsLanguage) {
    // Declared first and so destroyed last, after the window and the model whose language the test
    // changes.
    const test::InterfaceLanguage restored(AppLanguage::english);
    test::OfflineModel offline(test::OfflineModel::Options{.seconds = {1}});
    OrvoMainWindow window(*offline.changes, std::nullopt, {});
    QtFilePanels panels(&window);
    // In the order the texts are collected: three labels, the cancel button, the first place, the
    // first column. The ampersand is Qt's mark for the shortcut letter and is part of the label's
    // stored text.
    const std::vector<std::string> english = {
        "Look in:", "File &name:", "Files of type:", "Cancel", "Computer", "Name"};
    EXPECT_EQ(ownTextsOfTheOpenPanel(panels, "open-panel-en"), english);

    // The same panels object is used again, so the texts must follow the language at the time a
    // dialog opens and not the one the panels were made in.
    offline.model().setLanguage(AppLanguage::czech);
    EXPECT_EQ(
        ownTextsOfTheOpenPanel(panels, "open-panel-cs"),
        (std::vector<std::string>{"Hledat v:", "Název &souboru:", "Soubory typu:", "Zrušit", "Počítač", "Název"}));

    offline.model().setLanguage(AppLanguage::english);
    // Back to English, to show that the Czech texts do not stay behind.
    EXPECT_EQ(ownTextsOfTheOpenPanel(panels, "open-panel-en"), english);
}

/// The columns of the panels' detail view after the name.
enum DetailColumn { sizeColumn = 1, typeColumn = 2, dateColumn = 3 };

/// What the save panel shows in the rows of the folder "Songs" and of the file
/// "take.zzzq" in `folder`: the folder's type, then the file's type, size and date.
std::vector<std::string> detailsInTheSavePanel(QtFilePanels& panels, const std::filesystem::path& folder,
                                               const std::string& render) {
    std::vector<std::string> details;
    whenShown([&](QFileDialog& dialog) {
        auto* view = dialog.findChild<QTreeView*>(QStringLiteral("treeView"));
        // A failure here leaves `details` empty, which is why the callers' helper has to cope with
        // an empty list.
        ASSERT_NE(view, nullptr);
        const QAbstractItemModel& rows = *view->model();
        // Qt learns the files' details on a thread of its own.
        const auto cell = [&](const QString& name, int column) {
            // Asked for on each call, because the rows arrive while the test waits. A row is found
            // by the name it shows, so the sort order does not matter.
            const QModelIndex root = view->rootIndex();
            for (int row = 0; row < rows.rowCount(root); ++row)
                if (rows.index(row, 0, root).data().toString() == name)
                    return rows.index(row, column, root).data().toString();
            // A row that is not there yet gives the same empty text as a type not yet known, so
            // the wait below covers both.
            return QString();
        };
        const bool known = test::eventually([&] {
            return !cell(QStringLiteral("Songs"), typeColumn).isEmpty() &&
                   !cell(QStringLiteral("take.zzzq"), typeColumn).isEmpty();
        });
        ASSERT_TRUE(known) << "the panel never named the rows' types";
        // The date comes last so that the English comparison can drop it from the end.
        const std::pair<const char*, int> shown[] = {
            {"Songs", typeColumn}, {"take.zzzq", typeColumn}, {"take.zzzq", sizeColumn}, {"take.zzzq", dateColumn}};
        for (const auto& [name, column] : shown) details.push_back(cell(QString::fromUtf8(name), column).toStdString());
        test::saveRender(dialog.grab().toImage(), render);
    });
    // No extension is named, so the list is not narrowed to one type and take.zzzq appears in it.
    panels.chooseToSave({.title = "Export",
                         .prompt = "Export",
                         .proposedName = "Tour",
                         .fileExtension = {},
                         .fileTypeName = {},
                         .folder = folder});
    return details;
}

TEST(QtFilePanels, ThePanelsNameTheFilesTypesSizesAndDatesInTheWindowsLanguage) {
    const testing::ScratchFolder folder;
    std::filesystem::create_directory(folder / "Songs");
    // A hundred bytes of no type the system knows.
    QFile take(QString::fromStdString((folder / "take.zzzq").string()));
    ASSERT_TRUE(take.open(QIODevice::WriteOnly));
    // Flushed before the time is set: bytes still in the buffer would be written later and move
    // the modification time to now.
    ASSERT_TRUE(take.write(QByteArray(100, '\0')) == 100 && take.flush());
    ASSERT_TRUE(take.setFileTime(QDateTime(QDate(2024, 1, 2), QTime(15, 4)), QFileDevice::FileModificationTime));
    take.close();

    const test::InterfaceLanguage restored(AppLanguage::english);
    test::OfflineModel offline(test::OfflineModel::Options{.seconds = {1}});
    OrvoMainWindow window(*offline.changes, std::nullopt, {});
    QtFilePanels panels(&window);
    // English dates come in the system's format when the system speaks English.
    const auto withoutDate = [](std::vector<std::string> details) {
        // pop_back on an empty vector is undefined, and the list is empty when the panel did not
        // show its rows.
        if (!details.empty()) details.pop_back();
        return details;
    };
    const std::vector<std::string> english = {"Folder", "unknown", "100 bytes"};
    EXPECT_EQ(withoutDate(detailsInTheSavePanel(panels, folder.path(), "save-panel-details-en")), english);

    offline.model().setLanguage(AppLanguage::czech);
    // Here the date is compared too: 2 January 2024, 15:04, as set on the file, reads "02.01.24
    // 15:04" in the Czech panel.
    EXPECT_EQ(detailsInTheSavePanel(panels, folder.path(), "save-panel-details-cs"),
              (std::vector<std::string>{"Složka", "neznámý", "100 bajty", "02.01.24 15:04"}));

    offline.model().setLanguage(AppLanguage::english);
    EXPECT_EQ(withoutDate(detailsInTheSavePanel(panels, folder.path(), "save-panel-details-en")), english);
}

} // namespace
} // namespace cadenzio
