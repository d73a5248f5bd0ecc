// The application's one window: titled "Cadenzio Orvo <version>", never smaller
// than 1100 × 560, with the main view as its content and the menu bar of the
// edition's commands. Every menu command is one model operation (Stop goes to the
// engine directly); Settings… opens the Audio panel, the help item (F1) the help
// panel, and "About Cadenzio Orvo" the window with the version.
//
// The content is built anew whenever the theme or the language changes: the main
// view starts afresh (clock modes, help panel) while the open settings panel,
// held here, stays open. The menus follow the language, the standard widgets
// (menus, dialogs, file panels) the theme and the language, and the "Check for
// Updates…" item the update driver.
//
// Every way of closing the window (its close button, Close Window, Quit) asks the
// application to quit; the window closes only when the application's answer lets it.
// While a save writes the playlist file every command stays offered: the model
// refuses, with a word, those that would change the playlist or its file. The
// saving badge's offer to quit without waiting goes to the application as well.
#pragma once

#include "app/window/OrvoSettingsPanel.hpp"
#include "app/window/qt/OrvoModelSignals.hpp"
#include "app/window/qt/QtStandardTexts.hpp"

#include <QMainWindow>
#include <QPointer>

#include <functional>
#include <optional>

class QAction;
class QMenu;

namespace cadenzio {

class OrvoAboutBox;
class OrvoMainView;

class OrvoMainWindow final : public QMainWindow {
    Q_OBJECT
public:
    static constexpr int minimumWidth = 1100;
    static constexpr int minimumHeight = 560;

    struct Hooks {
        /// A request to quit; the window closes when the application quits.
        std::function<void()> requestQuit;
        /// The saving badge's "Quit Without Waiting": the quit waits for a save no more.
        std::function<void()> quitWithoutWaiting;
        /// The content was shown (at first and after every rebuild).
        std::function<void()> contentShown;
        /// The window's first paint is done; called once. A window that is not on
        /// the screen a second after it was shown calls it then.
        std::function<void()> firstPainted;
    };

    /// `changes` must outlive the window.
    OrvoMainWindow(OrvoModelSignals& changes, std::optional<OrvoSettingsPanel> settingsPanel, Hooks hooks,
                   QWidget* parent = nullptr);
    ~OrvoMainWindow() override;

    /// "Cadenzio Orvo " and the marketing version.
    static QString title();

    OrvoMainView* mainView() const;
    std::optional<OrvoSettingsPanel> settingsPanel() const { return settingsPanel_; }
    /// The menu command whose object name is given ("newPlaylist", "stop" …); null when absent.
    QAction* command(const QString& name) const;
    /// The "About Cadenzio Orvo" window while it is open, else null.
    OrvoAboutBox* aboutBox() const;
    /// Lets the window close: called once the application has decided to quit.
    void allowClose() { closeAllowed_ = true; }

protected:
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    OrvoModel& model() const { return changes_.model(); }
    void modelChanged(OrvoModel::Property property);
    void buildContent();
    void buildMenus();
    void refreshUpdateItem();
    void showAboutBox();
    void applyPalette();
    void reportFirstPaint();
    QAction* addCommand(QMenu& menu, const char* name, const char* title, const QKeySequence& keys,
                        std::function<void()> action);

    OrvoModelSignals& changes_;
    std::optional<OrvoSettingsPanel> settingsPanel_;
    Hooks hooks_;
    QtStandardTexts standardTexts_;
    QPointer<OrvoMainView> view_;
    QPointer<QAction> updateItem_;
    QPointer<OrvoAboutBox> aboutBox_;
    bool closeAllowed_ = false;
    bool watchesFirstPaint_ = false;
};

} // namespace cadenzio
