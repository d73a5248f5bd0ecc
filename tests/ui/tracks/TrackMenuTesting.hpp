// Menus of the track controls as lines of text, so that a test compares a whole
// menu at once: "✓ title" for a checked item, "title" for an item, "(title)" for
// a line that cannot be chosen (greyed item, header or hint), "—" for a divider.
// Works on the entries a control computes and on the Qt menu it opens; items
// are chosen with a real click on the open menu.
#pragma once

#include "core/localization/Localization.hpp"
#include "ui/tracks/TrackMenuEntry.hpp"

#include <QAction>
#include <QMenu>
#include <QTest>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace cadenzio::test {

inline std::vector<std::string> menuLines(const std::vector<TrackMenuEntry>& entries) {
    std::vector<std::string> lines;
    for (const TrackMenuEntry& entry : entries) {
        switch (entry.kind) {
        case TrackMenuEntry::Kind::divider: lines.push_back("\u2014"); break;
        case TrackMenuEntry::Kind::header:
        case TrackMenuEntry::Kind::hint: lines.push_back("(" + entry.title + ")"); break;
        case TrackMenuEntry::Kind::item:
            lines.push_back(!entry.enabled  ? "(" + entry.title + ")"
                            : entry.checked ? "\u2713 " + entry.title
                                            : entry.title);
            break;
        }
    }
    return lines;
}

inline std::vector<std::string> menuLines(const QMenu& menu) {
    std::vector<std::string> lines;
    for (const QAction* action : menu.actions()) {
        const std::string title = action->text().toStdString();
        if (action->isSeparator())
            lines.push_back("\u2014");
        else if (!action->isEnabled())
            lines.push_back("(" + title + ")");
        else
            lines.push_back(action->isChecked() ? "\u2713 " + title : title);
    }
    return lines;
}

/// Clicks the item with the title in the open menu; false when there is none.
inline bool chooseMenuItem(QMenu* menu, const std::string& title) {
    if (!menu || !menu->isVisible()) return false;
    for (QAction* action : menu->actions()) {
        if (action->isSeparator() || action->text().toStdString() != title) continue;
        QTest::mouseClick(menu, Qt::LeftButton, Qt::NoModifier, menu->actionGeometry(action).center());
        return true;
    }
    return false;
}

/// Switches the interface language for the scope.
class InterfaceLanguage {
public:
    explicit InterfaceLanguage(AppLanguage language) { Loc::setLanguageForTesting(language); }
    ~InterfaceLanguage() { Loc::setLanguageForTesting(AppLanguage::english); }
    InterfaceLanguage(const InterfaceLanguage&) = delete;
    InterfaceLanguage& operator=(const InterfaceLanguage&) = delete;
};

} // namespace cadenzio::test
