// The texts of Qt's own widgets in the interface language: the labels, buttons,
// places and columns of the file panels, the menus of text fields. Qt's
// translations of them are installed while the interface is in a language other
// than English and removed when it is English again; widgets that are up take
// the new texts at once. Without the translations on the system the texts stay
// English. The default locale speaks the interface language as well: Qt names
// the types of files in its language and the file panels write sizes and dates
// in its formats.
#pragma once

#include "app/window/qt/QtBaseTranslator.hpp"
#include "core/localization/AppLanguage.hpp"

#include <QLocale>

namespace cadenzio {

class QtStandardTexts final {
public:
    QtStandardTexts() = default;
    ~QtStandardTexts();
    QtStandardTexts(const QtStandardTexts&) = delete;
    QtStandardTexts& operator=(const QtStandardTexts&) = delete;

    /// Installs Qt's translations for the language, or removes them for English,
    /// and makes the default locale speak the language.
    void follow(AppLanguage language);

private:
    void remove();

    QtBaseTranslator translator_;
    bool installed_ = false;
    /// The default locale before the texts followed a language, given back at the end.
    QLocale previousDefault_;
};

} // namespace cadenzio
