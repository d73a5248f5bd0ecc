// The file panels' rows with their sizes and dates in the formats of the default
// locale, which speaks the interface language. Qt's file model formats them in
// the system's, which may speak another ("100 bytes" in a Czech panel).
#pragma once

#include <QIdentityProxyModel>

namespace cadenzio {

class QtFilePanelDetails final : public QIdentityProxyModel {
public:
    using QIdentityProxyModel::QIdentityProxyModel;

    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
};

} // namespace cadenzio
