// Helpers of the window's view tests: the interface in Czech for a while, the
// combinations of theme and language every view is rendered in, a widget laid
// out at its size and shown, and the menu a pull-down button opened.
#pragma once

#include "app/window/qt/MenuButton.hpp"
#include "core/localization/Localization.hpp"
#include "ui/theme/AppTheme.hpp"

#include <QApplication>
#include <QMenu>
#include <QTest>
#include <QWidget>

#include <string>
#include <vector>

namespace cadenzio::test {

/// Runs with the interface in the language and puts English back.
struct InterfaceLanguage {
    explicit InterfaceLanguage(AppLanguage language) { Loc::setLanguageForTesting(language); }
    ~InterfaceLanguage() { Loc::setLanguageForTesting(AppLanguage::english); }
    InterfaceLanguage(const InterfaceLanguage&) = delete;
    InterfaceLanguage& operator=(const InterfaceLanguage&) = delete;
};

struct LookCase {
    AppTheme theme;
    AppLanguage language;
    /// "dark-en", "light-cs" …
    std::string suffix() const { return std::string(rawValue(theme)) + "-" + std::string(language.rawValue()); }
};

inline std::vector<LookCase> allLooks() {
    return {{AppTheme::dark, AppLanguage::english},
            {AppTheme::light, AppLanguage::english},
            {AppTheme::dark, AppLanguage::czech},
            {AppTheme::light, AppLanguage::czech}};
}

/// Shows the widget at the size and lets the layouts settle.
inline void showAt(QWidget& widget, QSize size) {
    widget.resize(size);
    widget.show();
    QApplication::processEvents();
}

/// Clicks the button and returns the menu it opened (null when none opened).
inline QMenu* openMenu(MenuButton& button) {
    QTest::mouseClick(&button, Qt::LeftButton, Qt::NoModifier, button.rect().center());
    QApplication::processEvents();
    return button.openMenu();
}

/// Clicks the entry of the open menu whose text is `text`; false when there is none.
inline bool chooseEntry(QMenu& menu, const std::string& text) {
    for (QAction* action : menu.actions()) {
        if (action->text() != QString::fromStdString(text)) continue;
        QTest::mouseClick(&menu, Qt::LeftButton, Qt::NoModifier, menu.actionGeometry(action).center());
        QApplication::processEvents();
        return true;
    }
    return false;
}

} // namespace cadenzio::test
