/*
 * Keeps copies of the lane editor and the tokens and hands both to paintTrackAutomationLane at
 * each paint. The setters only store, size and schedule.
 */
#include "ui/timeline/qt/TrackAutomationLaneEditorView.hpp"

#include "ui/drawing/DrawGeometry.hpp"
#include "ui/timeline/qt/TrackAutomationLanePainter.hpp"

#include <QPainter>

#include <cmath>

namespace cadenzio {

TrackAutomationLaneEditorView::TrackAutomationLaneEditorView(QWidget* parent) : QWidget(parent) {
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_NoSystemBackground);
}

void TrackAutomationLaneEditorView::setEditor(const TrackAutomationLaneEditor& editor) {
    editor_ = editor;
    // Whole pixels that hold the lane; the drawing keeps the lane's exact size.
    resize(wholePoints(std::ceil(editor.laneSize.width)), wholePoints(std::ceil(editor.laneSize.height)));
    // Needed besides resize(), which does nothing when the size stays the same, as when only a
    // point has moved.
    update();
}

void TrackAutomationLaneEditorView::setTokens(const DesignTokens& tokens) {
    if (tokens == tokens_) return;
    tokens_ = tokens;
    update();
}

void TrackAutomationLaneEditorView::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    paintTrackAutomationLane(painter, editor_, tokens_);
}

} // namespace cadenzio
