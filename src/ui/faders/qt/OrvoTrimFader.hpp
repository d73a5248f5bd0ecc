// The playlist window's compact fader for the output trim of the whole playlist
// (−24 ... +12 dB): caption, readout and a small vertical desktop slider with a
// 0 dB mark; a double-click opens the large fader on the trim scale in a
// popover below it. Reports trims in dB through `onChange` and expects the
// caller to hand the stored trim back through `setDecibels`; when a report leaves
// the caller's trim as it was (a Ctrl-click at 0 dB), the thumb still shows it.
#pragma once

#include "ui/faders/TrimFaderInteraction.hpp"
#include "ui/faders/qt/FaderPopover.hpp"
#include "ui/faders/qt/VerticalSystemSlider.hpp"
#include "ui/theme/DesignTokens.hpp"

#include <QPointer>
#include <QWidget>

#include <functional>

namespace cadenzio {

class OrvoTrimFader : public QWidget {
    Q_OBJECT
public:
    static constexpr int controlWidth = 52;

    OrvoTrimFader(double decibels, std::function<void(double)> onChange, QWidget* parent = nullptr);
    ~OrvoTrimFader() override;

    void setDecibels(double decibels);
    double decibels() const { return decibels_; }
    void setTokens(const DesignTokens& tokens);

    VerticalSystemSlider* slider() const { return slider_; }
    const TrimFaderInteraction& interaction() const { return interaction_; }
    FaderPopover* popover() const { return popover_; }

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    class UnityMark;

    void layOut();
    void openLargeFader();

    double decibels_;
    std::function<void(double)> onChange_;
    DesignTokens tokens_;
    TrimFaderInteraction interaction_;
    VerticalSystemSlider* slider_;
    UnityMark* unityMark_;
    QPointer<FaderPopover> popover_;
};

} // namespace cadenzio
