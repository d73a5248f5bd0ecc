/*
 * Turns the stored inputs, tokens and widget size into a layout, and that layout into invisible
 * buttons and one painted picture. New inputs, new tokens and a resize all go through refresh(),
 * which places the buttons, reports a changed size hint and asks for a repaint where the picture
 * differs from the remembered one. Painting builds the layout again and remembers what it draws. A
 * click travels from its button through clicked() to a callback in the inputs.
 */
#include "ui/lanes/qt/ZeloTransportHeaderView.hpp"

#include "ui/controls/qt/PointToolTip.hpp"
#include "ui/drawing/DrawGeometry.hpp"
#include "ui/drawing/qt/DrawListRepaint.hpp"
#include "ui/lanes/qt/ZeloTransportHeaderPainter.hpp"

#include <QAbstractButton>
#include <QHelpEvent>
#include <QPainter>

#include <cmath>
#include <limits>

namespace cadenzio {

/// A clickable part of the header; the header paints its look.
class ZeloTransportHeaderView::ControlButton final : public QAbstractButton {
public:
    using QAbstractButton::QAbstractButton;

protected:
    void paintEvent(QPaintEvent*) override {}
};

namespace {

// The constructor makes one button for each control listed here; button() looks them up with at(),
// which throws for a control left out.
constexpr ZeloTransportHeaderLayout::Control allControls[] = {
    ZeloTransportHeaderLayout::Control::previous,      ZeloTransportHeaderLayout::Control::playPause,
    ZeloTransportHeaderLayout::Control::stop,          ZeloTransportHeaderLayout::Control::fadeOut,
    ZeloTransportHeaderLayout::Control::stopAfterSong, ZeloTransportHeaderLayout::Control::next,
    ZeloTransportHeaderLayout::Control::click,         ZeloTransportHeaderLayout::Control::songClock,
    ZeloTransportHeaderLayout::Control::playlistClock, ZeloTransportHeaderLayout::Control::playlistTotal,
};

} // namespace

ZeloTransportHeaderView::ZeloTransportHeaderView(QWidget* parent) : QWidget(parent) {
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    for (const Control control : allControls) {
        // The header owns the button as its parent; the map holds a plain pointer for lookup.
        // Buttons are made once, and refresh() only moves, shows and hides them.
        auto* button = new ControlButton(this);
        // A click on the header leaves the keyboard focus where it was.
        button->setFocusPolicy(Qt::NoFocus);
        button->hide();
        connect(button, &QAbstractButton::clicked, this, [this, control] { clicked(control); });
        buttons_.emplace(control, button);
    }
    refresh();
}

ZeloTransportHeaderView::~ZeloTransportHeaderView() = default;

// Each text passes through its own capping member before it is stored, so inputs() returns the
// capped texts and not those handed in.
void ZeloTransportHeaderView::setInputs(ZeloTransportHeaderInputs inputs) {
    inputs.songTitle = songTitle_.of(inputs.songTitle);
    inputs.songTagLine = songTagLine_.of(inputs.songTagLine);
    inputs.songIssue = songIssue_.of(inputs.songIssue);
    inputs.songBeingPrepared = songBeingPrepared_.of(inputs.songBeingPrepared);
    inputs.playlistName = playlistName_.of(inputs.playlistName);
    inputs_ = std::move(inputs);
    refresh();
}

void ZeloTransportHeaderView::setTokens(const DesignTokens& tokens) {
    tokens_ = tokens;
    refresh();
    // refresh() asks only for the places where shapes or texts differ; this covers the whole
    // header whatever that comparison finds.
    update();
}

ZeloTransportHeaderLayout ZeloTransportHeaderView::layout() {
    return ZeloTransportHeaderLayout(inputs_, {static_cast<double>(width()), static_cast<double>(height())}, tokens_,
                                     metrics_);
}

QAbstractButton* ZeloTransportHeaderView::button(Control control) const { return buttons_.at(control); }

// Measured at unlimited width, so the hint depends on the inputs and tokens but not on the present
// size; a header squeezed narrow still asks for its full width.
QSize ZeloTransportHeaderView::sizeHint() const {
    const ZeloTransportHeaderLayout widest(inputs_, {std::numeric_limits<double>::infinity(), 0}, tokens_, metrics_);
    // Rounded up, so that the full-size layout fits the width asked for.
    return {wholePoints(std::ceil(widest.idealWidths().front())), wholePoints(std::ceil(widest.idealHeight()))};
}

void ZeloTransportHeaderView::refresh() {
    const ZeloTransportHeaderLayout current = layout();
    for (const auto& [control, button] : buttons_) {
        const ZeloTransportHeaderLayout::Button* placed = current.button(control);
        button->setVisible(placed != nullptr);
        // A hidden button keeps its old place and texts until the layout shows it again.
        if (!placed) continue;
        const DrawRect& rect = placed->rect;
        // Grows outwards to whole points, so that no clickable edge is lost: a span from 10.4 to
        // 30.6 becomes 10 to 31.
        button->setGeometry(QRectF(rect.x, rect.y, rect.width, rect.height).toAlignedRect());
        button->setEnabled(placed->enabled);
        button->setToolTip(QString::fromStdString(placed->tooltip));
        button->setAccessibleName(
            QString::fromStdString(placed->accessibleName.empty() ? placed->tooltip : placed->accessibleName));
    }
    // The layout around the header asks again only when the header would take another size.
    if (const QSize hint = sizeHint(); hint != shownSizeHint_) {
        shownSizeHint_ = hint;
        updateGeometry();
    }
    std::vector<ZeloTransportHeaderLayout::Shape> shapes = current.shapes();
    // The comparison reads shownShapes_ and shownTexts_ as the old picture, so it has to come
    // before they are replaced below.
    repaintChanges(*this, changes(shapes, current.texts()));
    shownShapes_ = std::move(shapes);
    shownTexts_ = current.texts();
}

// Shapes are compared by index, so a different number of them gives up on single places and
// returns none, as does a text comparison without a result.
DrawListChanges::Places ZeloTransportHeaderView::changes(const std::vector<ZeloTransportHeaderLayout::Shape>& shapes,
                                                         const DrawList& texts) {
    if (shapes.size() != shownShapes_.size()) return std::nullopt;
    DrawListChanges::Places places = DrawListChanges::of(shownTexts_, texts, metrics_);
    if (!places) return std::nullopt;
    for (std::size_t i = 0; i < shapes.size(); ++i) {
        const ZeloTransportHeaderLayout::Shape& shown = shownShapes_[i];
        if (shapes[i] == shown) continue;
        // Both the old and the new place are needed: a plate that moves from x 10 to x 50 has to
        // be erased at 10 and drawn at 50.
        for (const ZeloTransportHeaderLayout::Shape* shape : {&shown, &shapes[i]}) {
            if (shape->plate) places->push_back(shape->plate->rect);
            if (shape->symbol) places->push_back(shape->symbol->rect);
        }
    }
    return places;
}

void ZeloTransportHeaderView::clicked(Control control) {
    // A copy, so that the caller may hand the header new inputs from inside the callback.
    std::function<void()> callback;
    switch (control) {
    case Control::previous: callback = inputs_.onPreviousSong; break;
    case Control::playPause: callback = inputs_.onPlayPause; break;
    case Control::stop: callback = inputs_.onStop; break;
    case Control::fadeOut: callback = inputs_.onFadeOut; break;
    case Control::stopAfterSong:
        // Without this input there is no action to take, and the callback stays empty.
        if (inputs_.stopAfterSong) callback = inputs_.stopAfterSong->action;
        break;
    case Control::next: callback = inputs_.onNextSong; break;
    case Control::click: callback = inputs_.onToggleClick; break;
    case Control::songClock: callback = inputs_.onToggleClockMode; break;
    case Control::playlistClock: callback = inputs_.onTogglePlaylistClockMode; break;
    case Control::playlistTotal: callback = inputs_.onPlaylistTotalDuration; break;
    }
    // Calling an empty std::function throws, so a click whose callback was not given does nothing.
    if (callback) callback();
}

QString ZeloTransportHeaderView::toolTipAt(QPointF point) {
    const ZeloTransportHeaderLayout current = layout();
    // The first area that contains the point wins, in the layout's order.
    for (const ZeloTransportHeaderLayout::WholeText& whole : current.wholeTexts())
        if (QRectF(whole.area.x, whole.area.y, whole.area.width, whole.area.height).contains(point))
            return QString::fromStdString(whole.text);
    return {};
}

// Answers tooltip requests itself because the text depends on the point, which the single tooltip
// of a QWidget cannot express. Other events go to the base class.
bool ZeloTransportHeaderView::event(QEvent* event) {
    if (event->type() != QEvent::ToolTip) return QWidget::event(event);
    auto* help = static_cast<QHelpEvent*>(event);
    showPointToolTip(*this, *help, toolTipAt(help->pos()));
    return true;
}

void ZeloTransportHeaderView::paintEvent(QPaintEvent*) {
    const ZeloTransportHeaderLayout current = layout();
    // Remembered here as well, so that the next refresh() compares against the picture really
    // drawn.
    shownShapes_ = current.shapes();
    shownTexts_ = current.texts();
    QPainter painter(this);
    paintTransportHeader(painter, current);
}

void ZeloTransportHeaderView::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // The widget already has its new size when this event arrives, so the layout is chosen and the
    // buttons are placed for that size.
    refresh();
}

} // namespace cadenzio
