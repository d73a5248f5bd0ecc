#include "app/window/qt/QtStandardTexts.hpp"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QString>

namespace cadenzio {

namespace {

/// A locale speaking the language: the system's when it does, so that the user's
/// own formats stay.
QLocale localeSpeaking(const QString& code) {
    const QLocale speaking(code);
    return QLocale::system().language() == speaking.language() ? QLocale::system() : speaking;
}

} // namespace

QtStandardTexts::~QtStandardTexts() {
    remove();
    QLocale::setDefault(previousDefault_);
}

void QtStandardTexts::follow(AppLanguage language) {
    remove();
    const std::string_view raw = language.rawValue();
    const QString code = QString::fromUtf8(raw.data(), qsizetype(raw.size()));
    // A file panel reads the default locale on a thread of its own: the language
    // changes only in the settings, never while a panel, which is modal, is up.
    QLocale::setDefault(localeSpeaking(code));
    if (language == AppLanguage::english) return;
    // The widgets' texts are all in Qt's base module.
    const QString name = QStringLiteral("qtbase_") + code;
    if (!translator_.load(name, QLibraryInfo::path(QLibraryInfo::TranslationsPath))) return;
    installed_ = QCoreApplication::installTranslator(&translator_);
}

void QtStandardTexts::remove() {
    if (!installed_) return;
    QCoreApplication::removeTranslator(&translator_);
    installed_ = false;
}

} // namespace cadenzio
