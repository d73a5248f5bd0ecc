/*
 * Builds the application's main window: its palette, its menus and the view that fills it. The
 * constructor sets these up before it listens to the model; afterwards a theme or language change
 * replaces the whole view on a later turn of the event loop. The open settings panel is kept here,
 * so it passes from the old view to the new one. Requests to quit, from the menu, the close button
 * or the view, go out through hooks that may be empty, and the window itself closes only once
 * closeAllowed_ is set.
 */
#include "app/window/qt/OrvoMainWindow.hpp"

#include "app/window/OrvoHelpStart.hpp"
#include "app/window/qt/OrvoAboutBox.hpp"
#include "app/window/qt/OrvoMainView.hpp"
#include "core/localization/Localization.hpp"
#include "core/product/AppVersion.hpp"
#include "core/transport/TransportCommand.hpp"
#include "ui/theme/DesignTokens.hpp"
#include "ui/theme/qt/QtColor.hpp"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QMenuBar>
#include <QPalette>
#include <QTimer>
#include <QWindow>

#include <utility>

namespace cadenzio {

namespace {

/// How long a window that is not on the screen holds back what waits for its first paint.
constexpr int kFirstPaintPatienceMs = 1000;

/// The palette of the standard widgets (menus, dialogs, file panels) in the theme.
QPalette paletteOf(const DesignTokens& tokens) {
    QPalette palette;
    const QColor text = toQColor(tokens.textPrimary());
    palette.setColor(QPalette::Window, toQColor(tokens.background()));
    palette.setColor(QPalette::WindowText, text);
    palette.setColor(QPalette::Base, toQColor(tokens.surface()));
    palette.setColor(QPalette::AlternateBase, toQColor(tokens.surfaceElevated()));
    palette.setColor(QPalette::Text, text);
    palette.setColor(QPalette::Button, toQColor(tokens.surfaceElevated()));
    palette.setColor(QPalette::ButtonText, text);
    palette.setColor(QPalette::ToolTipBase, toQColor(tokens.surfaceElevated()));
    palette.setColor(QPalette::ToolTipText, text);
    palette.setColor(QPalette::PlaceholderText, toQColor(tokens.textSecondary()));
    palette.setColor(QPalette::Highlight, toQColor(tokens.accent()));
    palette.setColor(QPalette::HighlightedText, toQColor(tokens.textOnAccent()));
    palette.setColor(QPalette::Link, toQColor(tokens.accent()));
    palette.setColor(QPalette::Mid, toQColor(tokens.separator()));
    // The calls above name no colour group and so set Disabled as well; this loop has to come
    // after them, or they would overwrite it.
    const QColor disabled = toQColor(tokens.textSecondary());
    for (QPalette::ColorRole role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
        palette.setColor(QPalette::Disabled, role, disabled);
    return palette;
}

} // namespace

// `changes` is held by reference and must outlive the window, as the destructor still uses it. The
// signals are connected last, so no change is handled before the menus and the view exist.
OrvoMainWindow::OrvoMainWindow(OrvoModelSignals& changes, std::optional<OrvoSettingsPanel> settingsPanel, Hooks hooks,
                               QWidget* parent)
    : QMainWindow(parent), changes_(changes), settingsPanel_(settingsPanel), hooks_(std::move(hooks)) {
    setObjectName("mainWindow");
    setWindowTitle(title());
    setMinimumSize(minimumWidth, minimumHeight);
    applyPalette();
    standardTexts_.follow(model().language());
    buildMenus();
    buildContent();
    connect(&changes_, &OrvoModelSignals::modelChanged, this, &OrvoMainWindow::modelChanged);
    connect(&changes_, &OrvoModelSignals::updaterChanged, this, [this] { refreshUpdateItem(); });
}

// Disconnects before the members go: the base class deletes the child widgets only after that, and
// a signal sent then would reach a window already half destroyed.
OrvoMainWindow::~OrvoMainWindow() { disconnect(&changes_, nullptr, this, nullptr); }

QString OrvoMainWindow::title() {
    // Not passed through L(), so the title is the same in every language.
    return QStringLiteral("Cadenzio Orvo ") + QString::fromUtf8(AppVersion::orvoMarketing);
}

OrvoMainView* OrvoMainWindow::mainView() const { return view_; }

OrvoAboutBox* OrvoMainWindow::aboutBox() const { return aboutBox_; }

// Finds an item by the object name addCommand gave it, not by its translated title; null when no
// item has that name.
QAction* OrvoMainWindow::command(const QString& name) const { return menuBar()->findChild<QAction*>(name); }

// The palette and the menus change at once, the view later. Other properties are left to the view,
// which follows the model itself.
void OrvoMainWindow::modelChanged(OrvoModel::Property property) {
    if (property != OrvoModel::Property::theme && property != OrvoModel::Property::language) return;
    if (property == OrvoModel::Property::theme) applyPalette();
    if (property == OrvoModel::Property::language) {
        standardTexts_.follow(model().language());
        buildMenus();
    }
    // The change may come from a control inside the content: it goes once the change is through.
    QTimer::singleShot(0, this, [this] { buildContent(); });
}

// Runs at start and after each theme or language change. The old view is only hidden and marked
// for deletion, since its code may still be on the call stack; its panel is read first, so open
// settings stay open.
void OrvoMainWindow::buildContent() {
    OrvoMainView* previous = view_;
    if (previous) {
        settingsPanel_ = previous->settingsPanel();
        previous->hide();
        previous->deleteLater();
    }
    auto* view = new OrvoMainView(changes_, settingsPanel_, OrvoHelpStart::fromProcess());
    connect(view, &OrvoMainView::settingsPanelChanged, this,
            [this](std::optional<OrvoSettingsPanel> panel) { settingsPanel_ = panel; });
    connect(view, &OrvoMainView::quitWithoutWaitingRequested, this, [this] {
        if (hooks_.quitWithoutWaiting) hooks_.quitWithoutWaiting();
    });
    // The old view stays the central widget's owner until it is deleted: take it back first.
    if (previous) takeCentralWidget();
    setCentralWidget(view);
    // Shown at once, not on the layout's later turn: the window never shows an empty frame.
    if (isVisible()) view->show();
    view_ = view;
    // Reports a replaced view. At construction the window is not visible yet, and showEvent
    // reports the first view instead.
    if (isVisible() && hooks_.contentShown) hooks_.contentShown();
}

// The application palette reaches dialogs and other windows; the second call sets the window's
// own, which its child widgets inherit.
void OrvoMainWindow::applyPalette() {
    const DesignTokens tokens(model().theme());
    QApplication::setPalette(paletteOf(tokens));
    setPalette(paletteOf(tokens));
}

// `title` is the key that L() translates, `name` the fixed one for command(). Empty `keys` leave
// the item without a shortcut.
QAction* OrvoMainWindow::addCommand(QMenu& menu, const char* name, const char* title, const QKeySequence& keys,
                                    std::function<void()> action) {
    QAction* item = menu.addAction(QString::fromStdString(L(title)));
    item->setObjectName(QString::fromLatin1(name));
    if (!keys.isEmpty()) item->setShortcut(keys);
    connect(item, &QAction::triggered, this, [action = std::move(action)] { action(); });
    return item;
}

void OrvoMainWindow::buildMenus() {
    QMenuBar* bar = menuBar();
    // actions() returns a copy of the list, so removing items does not disturb the loop.
    for (QAction* old : bar->actions()) {
        bar->removeAction(old);
        if (QMenu* menu = old->menu()) {
            // deleteLater leaves the menu alive for now. Still a child of the bar, it would let
            // command() find an old item under the same name as a new one.
            menu->setParent(nullptr);
            menu->deleteLater();
        }
    }
    // The actions' [&owner] binds to the model itself, not to this local name, so it holds after
    // the function returns as long as the model lives.
    OrvoModel& owner = model();
    // Shared by Close Window and Quit: closing the window means asking to quit.
    const auto quit = [this] {
        if (hooks_.requestQuit) hooks_.requestQuit();
    };

    QMenu* file = bar->addMenu(QString::fromStdString(L("File")));
    addCommand(*file, "newPlaylist", "New Playlist", QKeySequence(Qt::CTRL | Qt::Key_N),
               [&owner] { owner.newPlaylist(); });
    addCommand(*file, "openPlaylist", "Open Playlist…", QKeySequence(Qt::CTRL | Qt::Key_O),
               [&owner] { owner.promptOpenPlaylist(); });
    addCommand(*file, "addSongs", "Add songs…", QKeySequence(Qt::CTRL | Qt::Key_I), [&owner] { owner.promptImport(); });
    file->addSeparator();
    addCommand(*file, "save", "Save", QKeySequence(Qt::CTRL | Qt::Key_S), [&owner] { owner.save(); });
    addCommand(*file, "saveAs", "Save As…", QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_S),
               [&owner] { owner.promptSaveAs(); });
    addCommand(*file, "closeWindow", "Close Window", QKeySequence(Qt::CTRL | Qt::Key_W), quit);
    file->addSeparator();
    addCommand(*file, "settings", "Settings…", QKeySequence(Qt::CTRL | Qt::Key_Comma), [this] {
        // view_ is read when the item is triggered, so the item reaches the current view even
        // after a rebuild.
        if (view_) view_->setSettingsPanel(OrvoSettingsPanel::audio);
    });
    file->addSeparator();
    addCommand(*file, "quit", "Quit", QKeySequence(Qt::CTRL | Qt::Key_Q), quit);

    QMenu* transport = bar->addMenu(QString::fromStdString(L("Transport")));
    addCommand(*transport, "playPause", "Play / Pause", {}, [&owner] { owner.togglePlayPause(); });
    // Goes straight to the engine as a command, where the neighbouring items call the model.
    addCommand(*transport, "stop", "Stop", QKeySequence(Qt::CTRL | Qt::Key_Period),
               [&owner] { owner.engine().submit(TransportCommand::Stop{}); });
    addCommand(*transport, "fadeOut", "Fade Out", QKeySequence(Qt::CTRL | Qt::Key_F), [&owner] { owner.fadeOut(); });
    addCommand(*transport, "stopAfter", "Stop After This Song", {}, [&owner] { owner.toggleStopAfterCurrent(); });
    addCommand(*transport, "previousSong", "Previous Song", {}, [&owner] { owner.previous(); });
    addCommand(*transport, "nextSong", "Next Song", {}, [&owner] { owner.next(); });
    transport->addSeparator();
    // The argument is a step through the list: 1 goes down, -1 goes up.
    addCommand(*transport, "chooseBelow", "Choose Next Song Below", {}, [&owner] { owner.movePreselection(1); });
    addCommand(*transport, "chooseAbove", "Choose Next Song Above", {}, [&owner] { owner.movePreselection(-1); });
    addCommand(*transport, "goToChosen", "Go to the Chosen Song", {}, [&owner] { owner.jumpToPreselection(); });

    QMenu* help = bar->addMenu(QString::fromStdString(L("Help")));
    addCommand(*help, "help", "Cadenzio Orvo Help", QKeySequence(Qt::Key_F1), [this] {
        if (view_) view_->setShowsHelp(true);
    });
    addCommand(*help, "reportProblem", "Report a problem…", {}, [&owner] { owner.setShowsReportSheet(true); });
    OrvoUpdater& updater = changes_.updater();
    // Asks the updater again, as the item's state is only as fresh as the last refresh.
    updateItem_ = addCommand(*help, "checkForUpdates", "Check for Updates…", {}, [&updater] {
        if (updater.controller() && !updater.isBusy()) updater.checkForUpdates();
    });
    // A rebuilt item starts visible and enabled; without this it would stay so until the next
    // updaterChanged.
    refreshUpdateItem();
    help->addSeparator();
    addCommand(*help, "about", "About Cadenzio Orvo", {}, [this] { showAboutBox(); });
}

// A box that is still open is brought to the front instead of making a second one. Closing deletes
// it, so aboutBox_ has to read null afterwards.
void OrvoMainWindow::showAboutBox() {
    if (!aboutBox_) {
        aboutBox_ = new OrvoAboutBox(DesignTokens(model().theme()), BundleInfo::main(), this);
        aboutBox_->setAttribute(Qt::WA_DeleteOnClose);
    }
    aboutBox_->show();
    aboutBox_->raise();
    aboutBox_->activateWindow();
}

// Without a controller the item is hidden; with one it is greyed while the updater is busy or
// cannot check.
void OrvoMainWindow::refreshUpdateItem() {
    if (!updateItem_) return;
    const OrvoUpdater& updater = changes_.updater();
    updateItem_->setVisible(updater.controller() != nullptr);
    updateItem_->setEnabled(updater.canCheckForUpdates() && !updater.isBusy());
}

void OrvoMainWindow::closeEvent(QCloseEvent* event) {
    if (closeAllowed_) {
        event->accept();
        return;
    }
    // The close button asks to quit like the menu does; the answer may be to stay.
    event->ignore();
    // Deferred so that the hook, which may ask a question or close the window, does not run inside
    // this close event.
    QTimer::singleShot(0, this, [this] {
        if (hooks_.requestQuit) hooks_.requestQuit();
    });
}

// Can run many times. watchesFirstPaint_ keeps the filter and the timer to one set, while
// contentShown is called on each show. The filter needs windowHandle(), which is null until the
// native window exists.
void OrvoMainWindow::showEvent(QShowEvent* event) {
    QMainWindow::showEvent(event);
    if (hooks_.firstPainted && !watchesFirstPaint_ && windowHandle()) {
        // The content is painted while the exposure is handled; what waits for it
        // comes on the next turn of the event loop.
        watchesFirstPaint_ = true;
        windowHandle()->installEventFilter(this);
        // The fallback for a window that is not exposed, such as one started minimized: after 1000
        // ms the report goes out anyway.
        QTimer::singleShot(kFirstPaintPatienceMs, this, [this] { reportFirstPaint(); });
    }
    if (hooks_.contentShown) hooks_.contentShown();
}

bool OrvoMainWindow::eventFilter(QObject* watched, QEvent* event) {
    // An Expose event also arrives when a window becomes hidden, hence the isExposed() test.
    if (watched == windowHandle() && event->type() == QEvent::Expose && windowHandle()->isExposed()) {
        windowHandle()->removeEventFilter(this);
        QTimer::singleShot(0, this, [this] {
            // The paint waits in the display connection until the event loop
            // would sleep: it goes to the display before what waits for it.
            QGuiApplication::sync();
            reportFirstPaint();
        });
    }
    // The exposure is passed on, not swallowed, or the content would not be painted.
    return QMainWindow::eventFilter(watched, event);
}

void OrvoMainWindow::reportFirstPaint() {
    // Both the exposure and the timer end here. The hook is emptied before it is called, so
    // whichever comes second finds nothing to call.
    if (auto firstPainted = std::exchange(hooks_.firstPainted, {})) firstPainted();
}

} // namespace cadenzio
