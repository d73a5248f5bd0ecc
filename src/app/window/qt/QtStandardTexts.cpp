#include "app/window/qt/QtStandardTexts.hpp"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QString>

namespace cadenzio {

QtStandardTexts::~QtStandardTexts() { remove(); }

void QtStandardTexts::follow(AppLanguage language) {
    remove();
    if (language == AppLanguage::english) return;
    // The widgets' texts are all in Qt's base module.
    const std::string_view code = language.rawValue();
    const QString name = QStringLiteral("qtbase_") + QString::fromUtf8(code.data(), qsizetype(code.size()));
    if (!translator_.load(name, QLibraryInfo::path(QLibraryInfo::TranslationsPath))) return;
    installed_ = QCoreApplication::installTranslator(&translator_);
}

void QtStandardTexts::remove() {
    if (!installed_) return;
    QCoreApplication::removeTranslator(&translator_);
    installed_ = false;
}

} // namespace cadenzio
