// The show edition's group mixer: a 228-pt row with one channel strip per output
// group of the current song, dashed empty slots that fill the width when there
// are few groups, and a narrow add button at the end. It shares its width among
// up to 16 strips, scrolls sideways when the strips do not fit (and brings a
// newly added group into view), and removes a group after a confirmation.
// Holds no model object: it is given the groups and plain values, asks its host
// for per-group values through the query closures each time it is evaluated
// (`setOptions`, `refresh`), and reports every action with the group's id. A
// strip whose values did not change is left alone.
#pragma once

#include "core/foundation/Uuid.hpp"
#include "core/model/TrackGroup.hpp"
#include "ui/mixer/MixerRowLayout.hpp"
#include "ui/mixer/MixerRowRemoval.hpp"
#include "ui/mixer/MixerRowScrollFollow.hpp"
#include "ui/mixer/qt/GroupStripCell.hpp"
#include "ui/theme/DesignTokens.hpp"

#include <QMenu>
#include <QMessageBox>
#include <QPointer>
#include <QPropertyAnimation>
#include <QWidget>

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class QAbstractButton;
class QScrollArea;

namespace cadenzio {

class MixerStripRowView : public QWidget {
    Q_OBJECT
public:
    struct Options {
        /// The song whose groups are shown; part of every strip's identity.
        std::optional<Uuid> songID;
        /// In display order.
        std::vector<TrackGroup> groups;
        std::optional<Uuid> selectedGroupID;
        std::function<int(const Uuid&)> memberCount;
        /// Meter position 0 ... 1 of one channel of a group.
        std::function<double(const Uuid&, GroupMeterChannel)> meterTravel;
        std::function<bool(const Uuid&, GroupMeterChannel)> meterIsClipping;
        std::function<void(const Uuid&)> onSelectGroup;
        /// The trimmed new name.
        std::function<void(const Uuid&, const std::string&)> onRenameGroup;
        /// The new linear gain.
        std::function<void(const Uuid&, double)> onVolumeChange;
        /// The new pan, −1 ... +1.
        std::function<void(const Uuid&, double)> onPanChange;
        std::function<void(const Uuid&, bool)> onMuteChange;
        std::function<void(const Uuid&, GroupOutputLayout)> onOutputLayoutChange;
        std::function<void()> onAddGroup;
        /// Whether the add button is shown.
        bool canAddGroup = false;
        /// Whether a group may be removed now (it has no tracks).
        std::function<bool(const Uuid&)> canRemoveGroup;
        /// Removal of a group was confirmed.
        std::function<void(const Uuid&)> onRemoveGroup;
    };

    explicit MixerStripRowView(Options options, QWidget* parent = nullptr);
    ~MixerStripRowView() override;

    /// New inputs; the row is evaluated again.
    void setOptions(Options options);
    /// Evaluates the row again with the same inputs, asking the query closures anew.
    void refresh();
    void setTokens(const DesignTokens& tokens);

    const Options& options() const { return options_; }
    const MixerRowLayout& layout() const { return layout_; }
    /// The strip of the group at position i.
    GroupStripCell* strip(int i) const;
    /// The identity of the strip at position i: the song's id (or "none"), "-", the group's id.
    std::string stripIdentity(int i) const;
    QAbstractButton* addButton() const;
    QScrollArea* scrollArea() const { return scrollArea_; }
    /// The context menu while it is open, else null.
    QMenu* contextMenu() const { return contextMenu_; }
    /// The removal confirmation while it is open, else null.
    QMessageBox* removalDialog() const { return removalDialog_; }
    const MixerRowRemoval& removal() const { return removal_; }
    /// The scroll to the trailing edge while it runs, else null.
    QPropertyAnimation* scrollAnimation() const { return scrollAnimation_; }

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    /// A vertical wheel scrolls the row sideways.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    class Content;
    class AddButton;

    void evaluate();
    void openContextMenu(const Uuid& groupID, QPoint globalPosition);
    void openRemovalDialog();
    void scrollToEnd();

    Options options_;
    std::shared_ptr<GroupStripCallbacks> callbacks_;
    DesignTokens tokens_;
    MixerRowLayout layout_;
    MixerRowRemoval removal_;
    MixerRowScrollFollow scrollFollow_;
    QScrollArea* scrollArea_;
    Content* content_;
    AddButton* addButton_;
    std::vector<GroupStripCell*> strips_;
    std::map<std::string, GroupStripCell*> stripsByIdentity_;
    QPointer<QMenu> contextMenu_;
    QPointer<QMessageBox> removalDialog_;
    QPointer<QPropertyAnimation> scrollAnimation_;
};

} // namespace cadenzio
