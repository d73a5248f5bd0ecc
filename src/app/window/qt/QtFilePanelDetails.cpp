#include "app/window/qt/QtFilePanelDetails.hpp"

#include <QFileSystemModel>
#include <QLocale>

namespace cadenzio {

namespace {

// The file model's columns: name, size, type, date modified.
constexpr int sizeColumn = 1;
constexpr int dateColumn = 3;

} // namespace

QVariant QtFilePanelDetails::data(const QModelIndex& index, int role) const {
    const auto* files = qobject_cast<const QFileSystemModel*>(sourceModel());
    if (!files || role != Qt::DisplayRole) return QIdentityProxyModel::data(index, role);
    const QModelIndex file = mapToSource(index);
    // A folder's size stays blank.
    if (index.column() == sizeColumn && !files->isDir(file)) return QLocale().formattedDataSize(files->size(file));
    if (index.column() == dateColumn) return QLocale().toString(files->lastModified(file), QLocale::ShortFormat);
    return QIdentityProxyModel::data(index, role);
}

} // namespace cadenzio
