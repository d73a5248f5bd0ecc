/*
 * Answers a lane's drag events in its place as an event filter. The dragged files are listed
 * afresh for each enter, move and drop, and the modifier judges them; its callbacks hear of
 * highlight changes and of the drop.
 */
#include "ui/timeline/qt/MediaDropTarget.hpp"

#include <QDropEvent>
#include <QMimeData>
#include <QUrl>
#include <QWidget>

#include <filesystem>

namespace cadenzio {

MediaDropTarget::MediaDropTarget(QWidget* lane) : QObject(lane), lane_(lane) { lane->installEventFilter(this); }

void MediaDropTarget::setModifier(MediaDropModifier modifier) {
    modifier_ = std::move(modifier);
    lane_->setAcceptDrops(modifier_.isEnabled);
    // The flag is cleared directly, so disabling makes no setTargeted call.
    if (!modifier_.isEnabled) targeted_ = false;
}

std::vector<DropItemProvider> MediaDropTarget::providers(const QMimeData& data) {
    std::vector<DropItemProvider> items;
    for (const QUrl& url : data.urls()) {
        if (!url.isLocalFile()) continue;
        const std::filesystem::path file = url.toLocalFile().toStdString();
        std::error_code error;
        // With the error code a failed lookup returns false instead of throwing, and the item is
        // skipped.
        if (!std::filesystem::is_regular_file(file, error)) continue;
        items.emplace_back(file, url.toString(QUrl::FullyEncoded).toStdString());
    }
    return items;
}

void MediaDropTarget::setTargeted(bool targeted) {
    // Moves arrive in quick succession; only a change is reported.
    if (targeted == targeted_) return;
    targeted_ = targeted;
    if (modifier_.setTargeted) modifier_.setTargeted(targeted);
}

bool MediaDropTarget::eventFilter(QObject* watched, QEvent* event) {
    if (watched != lane_ || !modifier_.isEnabled) return false;
    switch (event->type()) {
    case QEvent::DragEnter:
    case QEvent::DragMove: {
        // QDragEnterEvent derives from QDragMoveEvent, so one cast serves both.
        auto* drag = static_cast<QDragMoveEvent*>(event);
        if (modifier_.accepts(providers(*drag->mimeData()))) {
            drag->acceptProposedAction();
            setTargeted(true);
        } else {
            drag->ignore();
            setTargeted(false);
        }
        return true;
    }
    case QEvent::DragLeave: setTargeted(false); return true;
    case QEvent::Drop: {
        auto* drop = static_cast<QDropEvent*>(event);
        // Qt sends no leave event after a drop, so the highlight must end here, before onDrop
        // runs.
        setTargeted(false);
        const std::vector<DropItemProvider> items = providers(*drop->mimeData());
        if (modifier_.accepts(items) && modifier_.onDrop && modifier_.onDrop(items))
            drop->acceptProposedAction();
        else
            drop->ignore();
        return true;
    }
    default: return false;
    }
}

} // namespace cadenzio
