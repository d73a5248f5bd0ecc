// The stage's lyrics reader: the lyrics of the current song, large, in a vertical
// scroll view. While it follows playback it keeps the line at the playback
// position 28 % down from the top: at once when it comes on screen, and with a
// 0.4 s ease-in-ease-out glide each time that line changes. It reports nothing;
// the caller hands it new content as playback moves. What it shows comes from
// LyricsReaderLayout.
#pragma once

#include "ui/drawing/qt/QtTextMetrics.hpp"
#include "ui/lyrics/LyricsReaderContent.hpp"
#include "ui/lyrics/LyricsReaderLayout.hpp"
#include "ui/theme/DesignTokens.hpp"

#include <QAbstractScrollArea>

#include <cstdint>
#include <optional>

class QVariantAnimation;

namespace cadenzio {

class LyricsReaderView final : public QAbstractScrollArea {
    Q_OBJECT

public:
    /// Length of the glide to a new line, in milliseconds.
    static constexpr int scrollAnimationMilliseconds = 400;

    explicit LyricsReaderView(QWidget* parent = nullptr);

    void setContent(const LyricsReaderContent& content);
    void setTokens(const DesignTokens& tokens);

    const LyricsReaderLayout& layout() const { return layout_; }
    /// The current scroll offset in points from the top of the content.
    int scrollOffset() const;
    /// Whether a glide to a new line is under way.
    bool isGliding() const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void relayout();
    void followPlayback();
    void scrollTo(double offset, bool animated);
    void applyTokens();

    LyricsReaderContent content_;
    DesignTokens tokens_;
    QtTextMetrics metrics_;
    LyricsReaderLayout layout_;
    QVariantAnimation* animation_ = nullptr;
    /// The scroll index last scrolled to; none until the reader has been on screen.
    std::optional<std::int64_t> lastScrollIndex_;
};

} // namespace cadenzio
