// The large, precise fader: title, readout, a 300 pt fader with its scale, an
// optional post-fader meter, and the −1 dB, +1 dB, 0 dB, "−∞" and Mute buttons.
// Operated by dragging, by the Up and Down Arrow keys and by the buttons; it
// reports every new linear gain through `onChange` and expects the caller to
// hand the stored gain back through `setLinearGain`.
#pragma once

#include "ui/faders/FaderScale.hpp"
#include "ui/faders/LargeVolumeFader.hpp"
#include "ui/theme/DesignTokens.hpp"

#include <QWidget>

#include <functional>
#include <optional>
#include <string>
#include <vector>

class QPushButton;

namespace cadenzio {

class LargeVolumeFaderPanel : public QWidget {
    Q_OBJECT
public:
    struct Options {
        /// No heading line when empty.
        std::string title;
        double linearGain = 1;
        std::function<void(double)> onChange;
        /// No value: no Mute button; true: the readout and the Mute label in the danger colour.
        std::optional<bool> isMuted;
        std::function<void()> onToggleMute;
        /// One meter position per post-fader meter bar; empty: no meter.
        std::vector<double> meterLevels;
        FaderScale scale = FaderScale::volume();
    };

    explicit LargeVolumeFaderPanel(Options options, QWidget* parent = nullptr);

    void setLinearGain(double linearGain);
    void setMuted(std::optional<bool> isMuted);
    void setMeterLevels(std::vector<double> levels);
    void setTokens(const DesignTokens& tokens);

    const LargeVolumeFader& fader() const { return fader_; }
    /// The row's geometry origin within the panel, for tests that aim at the handle.
    QPoint faderRowOrigin() const;
    /// The tooltip at a point of the panel: the post-fader meter's over the meters, else none.
    QString toolTipAt(QPointF point) const;

    QSize sizeHint() const override;

protected:
    bool event(QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    QPushButton* addButton(const std::string& title, std::function<void()> action);
    void layOut();
    void refreshButtons();
    void paintHeader(QPainter& painter, const QRectF& frame);
    void paintRow(QPainter& painter);

    Options options_;
    LargeVolumeFader fader_;
    DesignTokens tokens_;
    double linearGain_;
    std::optional<double> dragStartY_;
    QPushButton* minusButton_ = nullptr;
    QPushButton* plusButton_ = nullptr;
    QPushButton* unityButton_ = nullptr;
    QPushButton* silenceButton_ = nullptr;
    QPushButton* muteButton_ = nullptr;
};

} // namespace cadenzio
