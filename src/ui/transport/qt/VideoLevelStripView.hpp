// The narrow vertical strip with which the operator sets the brightness of the
// video picture and fades it in or out: a fade button, the brightness slider
// and the brightness as a number. A pure view: the host applies each change
// (and runs the fade) and passes the new values back.
#pragma once

#include "ui/drawing/qt/QtTextMetrics.hpp"
#include "ui/theme/DesignTokens.hpp"
#include "ui/transport/VideoLevelStripLayout.hpp"

#include <QWidget>

#include <functional>

namespace cadenzio {

class DrawListButton;
class VerticalLevelSlider;

class VideoLevelStripView : public QWidget {
    Q_OBJECT
public:
    struct Values {
        /// Picture brightness, 0 (dark) ... 1 (full).
        double level = 1;
        /// Length of a full fade in seconds, shown on the fade button.
        double fadeSeconds = 0;
        /// A fade runs: the fade button is lit.
        bool isFading = false;
    };

    VideoLevelStripView(Values values, std::function<void(double)> onLevelChange, std::function<void()> onToggleFade,
                        QWidget* parent = nullptr);

    void setValues(Values values);
    void setTokens(const DesignTokens& tokens);

    const VideoLevelStripLayout& layout() const { return layout_; }
    DrawListButton* fadeButton() const { return fadeButton_; }
    VerticalLevelSlider* slider() const { return slider_; }

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void apply();

    Values values_;
    std::function<void()> onToggleFade_;
    DesignTokens tokens_;
    QtTextMetrics metrics_;
    VideoLevelStripLayout layout_;
    DrawListButton* fadeButton_;
    VerticalLevelSlider* slider_;
};

} // namespace cadenzio
