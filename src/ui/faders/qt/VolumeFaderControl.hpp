// The compact horizontal gain fader of lane rows, strips and headers: the
// desktop slider on the fader law with a unity mark at three quarters of its
// width and an optional readout; a double-click (watched while the pointer is
// over the control) puts back the gain from before the first click and opens the
// large fader in a popover beside it; a middle click on the slider sets unity.
// Reports every gain the user sets through `onChange` and expects the caller to
// hand the stored gain back.
#pragma once

#include "ui/faders/FaderDoubleClickWatcher.hpp"
#include "ui/faders/VolumeFaderInteraction.hpp"
#include "ui/faders/qt/FaderPopover.hpp"
#include "ui/faders/qt/SystemSlider.hpp"
#include "ui/theme/DesignTokens.hpp"

#include <QPointer>
#include <QWidget>

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace cadenzio {

class VolumeFaderControl : public QWidget {
    Q_OBJECT
public:
    struct Options {
        double linearGain = 1;
        std::function<void(double)> onChange;
        double sliderWidth = 88;
        bool showDecibelLabel = true;
        VolumeFaderLayout layout = VolumeFaderLayout::stacked;
        std::string largeFaderTitle;
        std::optional<bool> isMuted;
        std::function<void()> onToggleMute;
        /// Levels for the large fader's meter, read when it opens.
        std::function<std::vector<double>()> meterLevels = [] { return std::vector<double>{}; };
    };

    explicit VolumeFaderControl(Options options, QWidget* parent = nullptr);
    ~VolumeFaderControl() override;

    void setLinearGain(double linearGain);
    double linearGain() const { return options_.linearGain; }
    void setMuted(std::optional<bool> isMuted);
    void setTokens(const DesignTokens& tokens);

    const VolumeFaderInteraction& interaction() const { return interaction_; }
    SystemSlider* slider() const { return slider_; }
    /// The readout of the stacked layout; null in the row layout or without a readout.
    QWidget* readoutLabel() const;
    /// The open large-fader popover, or null.
    FaderPopover* popover() const { return popover_; }

    QSize sizeHint() const override;

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    /// The slider leaves a middle click to its parent.
    void mousePressEvent(QMouseEvent* event) override;

private:
    class Overlay;
    class Readout;

    void layOut();
    void showState();
    void openLargeFader();

    Options options_;
    DesignTokens tokens_;
    VolumeFaderInteraction interaction_;
    FaderDoubleClickWatcher watcher_;
    SystemSlider* slider_;
    Overlay* overlay_;
    Readout* readoutLabel_ = nullptr;
    QPointer<FaderPopover> popover_;
};

} // namespace cadenzio
