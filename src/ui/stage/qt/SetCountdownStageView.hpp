// The full-screen set countdown for a monitor the band can see: draws one display
// state at the time of day it is given. It has no timer: the caller hands it a new
// state or a new `now` whenever something shown changes, and at least every 0.4 s
// for warning clocks to blink. It reports nothing and answers no input but the
// lyrics reader's scrolling. What it shows comes from SetCountdownStageLayout.
#pragma once

#include "core/foundation/Date.hpp"
#include "core/stage/SetCountdownDisplayState.hpp"
#include "ui/drawing/qt/QtTextMetrics.hpp"
#include "ui/stage/SetCountdownStageLayout.hpp"
#include "ui/theme/DesignTokens.hpp"

#include <QWidget>

namespace cadenzio {

class LyricsReaderView;

class SetCountdownStageView final : public QWidget {
    // No Q_OBJECT: it uses nothing of the meta-object system, and moc cannot
    // read the <chrono> that the date and slot types bring in.
public:
    explicit SetCountdownStageView(QWidget* parent = nullptr);

    void setState(const SetCountdownDisplayState& state);
    /// The time of day shown on the wall clock and the phase of the warning blink.
    void setNow(Date now);
    void setTokens(const DesignTokens& tokens);

    const SetCountdownStageLayout& layout() const { return layout_; }
    /// The lyrics reader of the text arrangements; none in the times arrangement.
    LyricsReaderView* reader() const { return reader_; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void relayout();

    SetCountdownDisplayState state_;
    Date now_;
    DesignTokens tokens_;
    QtTextMetrics metrics_;
    SetCountdownStageLayout layout_;
    LyricsReaderView* reader_ = nullptr;
    QWidget* overlay_ = nullptr;
};

} // namespace cadenzio
