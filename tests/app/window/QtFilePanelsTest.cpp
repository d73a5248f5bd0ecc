// The save panel as the operator sees it: the type of file it saves is named,
// not left blank beside "Files of type:", and it opens in the folder it is given.
#include "app/window/qt/QtFilePanels.hpp"
#include "support/ScratchFolder.hpp"
#include "ui/support/RenderOutput.hpp"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFileDialog>
#include <QTimer>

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

} // namespace
} // namespace cadenzio
