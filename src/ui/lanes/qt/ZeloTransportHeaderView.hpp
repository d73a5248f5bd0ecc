// The transport header of the playlist window: the playlist's name and the
// current song's title, the song clock (and the playlist clock while the
// remaining playlist time is given), the transport buttons and, without that
// time, the playlist-total box. It takes the largest of its layouts that fits
// its width, keeps no state of its own and reports every click through a
// callback of its inputs without changing anything itself. The header is one
// picture; a button without a look of its own lies over every clickable part,
// carrying its tooltip, its enabled state and its accessible name. The song's
// title, which may be cut, and every other cut text of the title column read in
// full in their tooltips. The texts from the document (the song's title, tag
// line and issue, the playlist's name) are capped for display as they arrive:
// the header lays them out on every tick.
#pragma once

#include "ui/drawing/CappedDisplayText.hpp"
#include "ui/drawing/DrawListChanges.hpp"
#include "ui/drawing/qt/QtTextMetrics.hpp"
#include "ui/lanes/ZeloTransportHeaderInputs.hpp"
#include "ui/lanes/ZeloTransportHeaderLayout.hpp"
#include "ui/theme/DesignTokens.hpp"

#include <QWidget>

#include <map>
#include <vector>

class QAbstractButton;

namespace cadenzio {

class ZeloTransportHeaderView final : public QWidget {
    Q_OBJECT

public:
    using Variant = ZeloTransportHeaderVariant;
    using Control = ZeloTransportHeaderLayout::Control;
    static constexpr const auto& variants = ZeloTransportHeaderLayout::variants;

    explicit ZeloTransportHeaderView(QWidget* parent = nullptr);
    ~ZeloTransportHeaderView() override;

    void setInputs(ZeloTransportHeaderInputs inputs);
    const ZeloTransportHeaderInputs& inputs() const { return inputs_; }
    void setTokens(const DesignTokens& tokens);

    /// The layout of the current inputs at the current size.
    ZeloTransportHeaderLayout layout();
    /// The button over a control; hidden while the layout does not show it.
    QAbstractButton* button(Control control) const;
    /// The header's own tooltip at a point: the whole text over the song's title or
    /// over a cut text, else none.
    QString toolTipAt(QPointF point);

    QSize sizeHint() const override;

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    class ControlButton;

    /// Places the buttons and repaints where the picture changed.
    void refresh();
    /// Where a picture of these shapes and texts differs from the one shown; none: everywhere.
    DrawListChanges::Places changes(const std::vector<ZeloTransportHeaderLayout::Shape>& shapes, const DrawList& texts);
    void clicked(Control control);

    ZeloTransportHeaderInputs inputs_;
    CappedDisplayText songTitle_;
    CappedDisplayText songTagLine_;
    CappedDisplayText songIssue_;
    CappedDisplayText songBeingPrepared_;
    CappedDisplayText playlistName_;
    DesignTokens tokens_;
    mutable QtTextMetrics metrics_;
    std::map<Control, ControlButton*> buttons_;
    /// What the header shows, or is about to once it has been repainted.
    std::vector<ZeloTransportHeaderLayout::Shape> shownShapes_;
    DrawList shownTexts_;
    QSize shownSizeHint_;
};

} // namespace cadenzio
