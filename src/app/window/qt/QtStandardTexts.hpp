// The texts of Qt's own widgets in the interface language: the labels, buttons,
// places and columns of the file panels, the menus of text fields. Qt's
// translations of them are installed while the interface is in a language other
// than English and removed when it is English again; widgets that are up take
// the new texts at once. Without the translations on the system the texts stay
// English.
#pragma once

#include "core/localization/AppLanguage.hpp"

#include <QTranslator>

namespace cadenzio {

class QtStandardTexts final {
public:
    QtStandardTexts() = default;
    ~QtStandardTexts();
    QtStandardTexts(const QtStandardTexts&) = delete;
    QtStandardTexts& operator=(const QtStandardTexts&) = delete;

    /// Installs Qt's translations for the language, or removes them for English.
    void follow(AppLanguage language);

private:
    void remove();

    QTranslator translator_;
    bool installed_ = false;
};

} // namespace cadenzio
