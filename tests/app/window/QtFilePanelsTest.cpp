// The save panel as the operator sees it: the type of file it saves is named,
// not left blank beside "Files of type:".
#include "app/window/qt/QtFilePanels.hpp"
#include "ui/support/RenderOutput.hpp"

#include <QApplication>
#include <QComboBox>
#include <QFileDialog>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>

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
                                             .fileTypeName = "Cadenzio Orvo playlist"});
    EXPECT_FALSE(chosen) << "cancelled";
    EXPECT_EQ(shownType.toStdString(), "Cadenzio Orvo playlist (*.cadenzioorvo *.CADENZIOORVO)");
}

} // namespace
} // namespace cadenzio
