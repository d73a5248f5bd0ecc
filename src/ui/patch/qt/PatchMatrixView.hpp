// The crossbar on which output groups are patched to the sound card's outputs:
// a row per group channel, a column per output, a square per crossing. A click
// on a square reports the group's new channel list through `onSetOutputs`; the
// grid shows the change once the host passes the groups back. Outputs that
// carry several group channels are marked orange. With `onRenameGroup` the row
// labels hold a name field for each group.
#pragma once

#include "core/foundation/Uuid.hpp"
#include "core/model/GroupOutputLayout.hpp"
#include "core/model/TrackGroup.hpp"
#include "ui/patch/PatchMatrixLayout.hpp"
#include "ui/theme/DesignTokens.hpp"

#include <QWidget>

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

class QScrollArea;

namespace cadenzio {

class GroupNameField;

class PatchMatrixView : public QWidget {
    Q_OBJECT
public:
    using RenameGroup = std::function<void(const Uuid& groupID, const std::string& name)>;
    using SetOutputs =
        std::function<void(const Uuid& groupID, const std::vector<int>& channels, GroupOutputLayout layout)>;

    struct Values {
        std::vector<TrackGroup> groups;
        int patchChannelCount = 2;
        std::vector<std::string> channelNames;
        std::vector<double> outputLevels;
    };

    /// Without `onRenameGroup` the group names are not editable.
    PatchMatrixView(RenameGroup onRenameGroup, SetOutputs onSetOutputs, QWidget* parent = nullptr);

    void setValues(Values values);
    void setTokens(const DesignTokens& tokens);

    const PatchMatrixLayout& layout() const { return layout_; }
    const std::optional<PatchMatrixCell>& hover() const { return hover_; }
    /// The canvas of the column headers (top) and squares (below them).
    QWidget* gridCanvas() const;
    /// The channel name a column header shows: the port's own name, cut at its
    /// start to the height of the name band, so that its end stays readable.
    QString shownChannelName(int column) const;
    /// The canvas point of a grid point.
    QPoint canvasPoint(ViewPoint gridPoint) const;
    /// The name field of a group, or null.
    GroupNameField* nameField(const Uuid& groupID) const;

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    class Canvas;
    class Labels;

    void setHover(std::optional<PatchMatrixCell> hover);
    void rebuildNameFields();
    void layOut();
    double bottomPadding() const;

    RenameGroup onRenameGroup_;
    SetOutputs onSetOutputs_;
    Values values_;
    PatchMatrixLayout layout_;
    DesignTokens tokens_;
    std::optional<PatchMatrixCell> hover_;

    QScrollArea* scroll_;
    QWidget* content_;
    Labels* labels_;
    QScrollArea* gridScroll_;
    Canvas* canvas_;
    std::map<Uuid, GroupNameField*> nameFields_;
};

} // namespace cadenzio
