// The ruler row of the show timeline: on the left, in the header column, the
// seven add-track buttons and the import button; on the right, the ruler as wide
// as the lanes, with nine time labels and, for a song with imported media, the
// bar numbers of its click, one flag per marker, the two trim tabs and the mouse
// layer that scrubs, trims, moves, edits and deletes (RulerScrubView). Trim and
// marker drags show their previews here and in the lanes.
#pragma once

#include "ui/showtimeline/ClickLaneGrid.hpp"
#include "ui/showtimeline/MarovendaRuler.hpp"

#include <QWidget>

#include <optional>
#include <vector>

namespace cadenzio {

class MarovendaTimelineView;
class RulerScrubView;
class SymbolIconButton;

class MarovendaRulerRow final : public QWidget {
    Q_OBJECT
public:
    explicit MarovendaRulerRow(MarovendaTimelineView& view);

    /// Takes the view's latest values and state.
    void refresh();
    /// Hands the moved playhead to the mouse layer.
    void playheadMoved();

    /// The seven add-track buttons, then the import button.
    const std::vector<SymbolIconButton*>& buttons() const { return buttons_; }
    /// The mouse layer over the ruler; hidden without imported media.
    RulerScrubView* scrubView() const { return scrub_; }
    /// The ruler's rectangle in the row.
    QRectF rulerRect() const;
    const std::vector<MarovendaRuler::BarNumber>& barNumbers() const { return barNumbers_; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void layOut();
    void refreshRouter();

    MarovendaTimelineView& view_;
    std::vector<SymbolIconButton*> buttons_;
    RulerScrubView* scrub_;
    std::vector<MarovendaRuler::BarNumber> barNumbers_;
    /// What the bar numbers were computed for.
    struct BarKey {
        std::optional<ClickSettings> settings;
        std::vector<SongMarker> markers;
        double durationSeconds = 0;
        double width = 0;
        friend bool operator==(const BarKey&, const BarKey&) = default;
    };
    std::optional<BarKey> barKey_;
};

} // namespace cadenzio
