// The file panels as the operator sees them: the type of file the save panel
// saves is named, not left blank beside "Files of type:", the save panel opens in
// the folder it is given, and the panels' own labels, buttons, places and columns
// speak the window's language.
#include "app/window/qt/QtFilePanels.hpp"
#include "app/window/MainViewTestSupport.hpp"
#include "app/window/WindowTestSupport.hpp"
#include "app/window/qt/OrvoMainWindow.hpp"
#include "support/ScratchFolder.hpp"
#include "ui/support/RenderOutput.hpp"

#include <QAbstractItemModel>
#include <QApplication>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileDialog>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTimer>
#include <QTreeView>

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <optional>
#include <utility>

namespace cadenzio {
namespace {

/// Runs `look` on the file dialog once it is up, then cancels it.
void whenShown(std::function<void(QFileDialog&)> look) {
    auto* poll = new QTimer;
    QObject::connect(poll, &QTimer::timeout, poll, [poll, look] {
        auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        if (!dialog || !dialog->isVisible()) return;
        poll->deleteLater();
        look(*dialog);
        dialog->reject();
    });
    poll->start(10);
}

TEST(QtFilePanels, TheSavePanelNamesTheTypeOfFileItSaves) {
    QtFilePanels panels;
    QString shownType;
    whenShown([&](QFileDialog& dialog) {
        auto* types = dialog.findChild<QComboBox*>(QStringLiteral("fileTypeCombo"));
        ASSERT_NE(types, nullptr);
        shownType = types->currentText();
        test::saveRender(dialog.grab().toImage(), "save-panel-file-type");
    });
    const auto chosen = panels.chooseToSave({.title = "Save playlist",
                                             .prompt = "Save",
                                             .proposedName = "Tour",
                                             .fileExtension = "cadenzioorvo",
                                             .fileTypeName = "Cadenzio Orvo playlist",
                                             .folder = std::nullopt});
    EXPECT_FALSE(chosen) << "cancelled";
    EXPECT_EQ(shownType.toStdString(), "Cadenzio Orvo playlist (*.cadenzioorvo *.CADENZIOORVO)");
}

TEST(QtFilePanels, TheSavePanelOpensInTheFolderItIsGivenElseWherePanelsStart) {
    const testing::ScratchFolder folder;
    const QString given = QString::fromStdString(folder.path().string());
    const std::pair<std::optional<std::filesystem::path>, QString> cases[] = {
        {folder.path(), given}, {std::nullopt, QtFilePanels::startFolder()}};
    for (const auto& [requested, expected] : cases) {
        QtFilePanels panels;
        QString shown;
        whenShown([&](QFileDialog& dialog) { shown = dialog.directory().absolutePath(); });
        panels.chooseToSave({.title = "Save playlist",
                             .prompt = "Save",
                             .proposedName = "Tour",
                             .fileExtension = "cadenzioorvo",
                             .fileTypeName = "Cadenzio Orvo playlist",
                             .folder = requested});
        EXPECT_EQ(shown.toStdString(), QDir(expected).absolutePath().toStdString());
    }
}

/// What the open panel shows of Qt's own: its labels, its cancel button, its first
/// place and the header of its first column.
std::vector<std::string> ownTextsOfTheOpenPanel(QtFilePanels& panels, const std::string& render) {
    std::vector<std::string> texts;
    whenShown([&](QFileDialog& dialog) {
        for (const char* label : {"lookInLabel", "fileNameLabel", "fileTypeLabel"}) {
            auto* shown = dialog.findChild<QLabel*>(QString::fromUtf8(label));
            texts.push_back(shown ? shown->text().toStdString() : std::string());
        }
        auto* buttons = dialog.findChild<QDialogButtonBox*>(QStringLiteral("buttonBox"));
        texts.push_back(buttons ? buttons->button(QDialogButtonBox::Cancel)->text().toStdString() : std::string());
        auto* places = dialog.findChild<QAbstractItemView*>(QStringLiteral("sidebar"));
        texts.push_back(places ? places->model()->index(0, 0).data().toString().toStdString() : std::string());
        auto* details = dialog.findChild<QTreeView*>(QStringLiteral("treeView"));
        texts.push_back(details ? details->model()->headerData(0, Qt::Horizontal).toString().toStdString()
                                : std::string());
        test::saveRender(dialog.grab().toImage(), render);
    });
    panels.chooseToOpen({.title = "Add songs",
                         .prompt = "Add",
                         .allowsMultipleSelection = true,
                         .message = {},
                         .allowedExtensions = {}});
    return texts;
}

TEST(QtFilePanels, ThePanelsOwnTextsSpeakTheWindowsLanguage) {
    const test::InterfaceLanguage restored(AppLanguage::english);
    test::OfflineModel offline(test::OfflineModel::Options{.seconds = {1}});
    OrvoMainWindow window(*offline.changes, std::nullopt, {});
    QtFilePanels panels(&window);
    const std::vector<std::string> english = {
        "Look in:", "File &name:", "Files of type:", "Cancel", "Computer", "Name"};
    EXPECT_EQ(ownTextsOfTheOpenPanel(panels, "open-panel-en"), english);

    offline.model().setLanguage(AppLanguage::czech);
    EXPECT_EQ(
        ownTextsOfTheOpenPanel(panels, "open-panel-cs"),
        (std::vector<std::string>{"Hledat v:", "Název &souboru:", "Soubory typu:", "Zrušit", "Počítač", "Název"}));

    offline.model().setLanguage(AppLanguage::english);
    EXPECT_EQ(ownTextsOfTheOpenPanel(panels, "open-panel-en"), english);
}

} // namespace
} // namespace cadenzio
