// Qt's translations of its base module. Qt looks up the types the file panels
// give folders, links and drives under its file icon provider, while catalogs
// may still hold them under the file dialog, where they were before: a text the
// catalog lacks under the icon provider is taken from the file dialog's.
#pragma once

#include <QTranslator>

namespace cadenzio {

class QtBaseTranslator final : public QTranslator {
public:
    QString translate(const char* context, const char* sourceText, const char* disambiguation = nullptr,
                      int n = -1) const override;
};

} // namespace cadenzio
