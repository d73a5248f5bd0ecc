/*
 * Walks the entries in order and adds a separator or an action for each, then leaves the menu
 * hidden for the caller or pops it up. Showing it does not wait for a choice; the chosen entry's
 * callback runs later from the action's signal.
 */
#include "ui/tracks/qt/TrackMenuPopup.hpp"

#include "ui/theme/qt/TokenPalette.hpp"
#include "ui/theme/qt/ViewFont.hpp"

#include <QKeySequence>
#include <QMenu>

namespace cadenzio {

QMenu* makeTrackMenu(const std::vector<TrackMenuEntry>& entries, const DesignTokens& tokens, QWidget* parent) {
    auto* menu = new QMenu(parent);
    QPalette palette = tokenPalette(tokens);
    // Greyed lines are drawn flat, without the style's etched shadow.
    palette.setColor(QPalette::Disabled, QPalette::Light, Qt::transparent);
    menu->setPalette(palette);
    for (const TrackMenuEntry& entry : entries) {
        // The continue statements move on to the next entry, so only items reach the code below
        // the switch.
        switch (entry.kind) {
        case TrackMenuEntry::Kind::divider: menu->addSeparator(); continue;
        case TrackMenuEntry::Kind::header:
        case TrackMenuEntry::Kind::hint: {
            QAction* line = menu->addAction(QString::fromStdString(entry.title));
            line->setEnabled(false);
            if (entry.kind == TrackMenuEntry::Kind::hint) line->setFont(viewFont(TextStyle::caption));
            continue;
        }
        case TrackMenuEntry::Kind::item: break;
        }
        QAction* action = menu->addAction(QString::fromStdString(entry.title));
        // Only the current choice is checkable, so that the others show no empty box.
        action->setCheckable(entry.checked);
        action->setChecked(entry.checked);
        action->setEnabled(entry.enabled);
        if (!entry.shortcut.empty()) action->setShortcut(QKeySequence(QString::fromStdString(entry.shortcut)));
        // The callback is copied, so the entries need not outlive this call. An entry without one
        // can be chosen but runs nothing.
        QObject::connect(action, &QAction::triggered, menu, [run = entry.action] {
            if (run) run();
        });
    }
    return menu;
}

QMenu* popUpTrackMenu(const std::vector<TrackMenuEntry>& entries, const DesignTokens& tokens, QWidget* parent,
                      const QPoint& globalPosition) {
    QMenu* menu = makeTrackMenu(entries, tokens, parent);
    // The returned pointer is valid only until the menu closes and is deleted.
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->popup(globalPosition);
    return menu;
}

} // namespace cadenzio
