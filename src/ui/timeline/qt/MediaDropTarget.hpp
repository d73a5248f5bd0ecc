// Makes a timeline lane widget take dropped files while its MediaDropModifier is
// enabled. Only local regular files are offered as dropped items: a drag of a
// folder, a device, a missing file or a remote address is refused (the lane is
// never highlighted for it and its drop is not taken). An accepted drag hovering
// over the lane is reported, and a drop hands the files to the modifier.
#pragma once

#include "ui/timeline/MediaDropModifier.hpp"

#include <QObject>

#include <vector>

class QMimeData;
class QWidget;

namespace cadenzio {

class MediaDropTarget final : public QObject {
    Q_OBJECT
public:
    /// Watches the lane's drag events; the lane owns the target.
    explicit MediaDropTarget(QWidget* lane);

    /// Takes the caller's latest values and callbacks.
    void setModifier(MediaDropModifier modifier);
    const MediaDropModifier& modifier() const { return modifier_; }

    /// The dragged items that are local regular files, in the drag's order.
    static std::vector<DropItemProvider> providers(const QMimeData& data);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void setTargeted(bool targeted);

    QWidget* lane_;
    MediaDropModifier modifier_;
    bool targeted_ = false;
};

} // namespace cadenzio
