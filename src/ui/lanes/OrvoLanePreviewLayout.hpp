// The waveform area of a lane row for one draw: every layer it paints, in
// stacking order from the waveform at the bottom to the length label on top.
// The fade and crossfade layers come from OrvoLaneFadeLayers; the ruler that
// takes the mouse lies between the playhead and the stop-after mark but draws
// nothing. Every layer uses the times in effect, so a drag's preview shows in
// all of them at once. The file name gives way to every other label, badge and
// handle, and to the chip of a song that cannot play: it stands where it is let
// be whole, else is cut to the widest room left.
//
// The object reads the inputs and metrics it is given and must not outlive them.
#pragma once

#include "ui/drawing/TextMetrics.hpp"
#include "ui/lanes/LaneDrawing.hpp"
#include "ui/lanes/OrvoLaneFadeLayers.hpp"
#include "ui/lanes/TimelineTrimMarkersOverlay.hpp"

#include <optional>
#include <string>
#include <vector>

namespace cadenzio {

class OrvoLanePreviewLayout {
public:
    static constexpr double peaksOpacity = 0.4;
    static constexpr double rmsOpacity = 0.95;
    static constexpr double handleWidth = 8;
    static constexpr double handleHeight = 12;
    static constexpr double playheadWidth = 2;
    static constexpr double outgoingPlayheadOpacity = 0.6;
    static constexpr double stopLineWidth = 2;
    static constexpr double stopBadgeSide = 13;
    static constexpr double stopSquareSide = 6;
    static constexpr double labelInset = 4;
    static constexpr double labelOpacity = 0.8;
    /// A trim start below this shows as 0:00 while it is not dragged.
    static constexpr double trimStartShownFrom = 0.05;

    struct Waveform {
        /// None with fewer than two values.
        std::optional<LaneEnvelopeFill> peaks;
        std::optional<LaneEnvelopeFill> rms;
    };

    struct TrimHandles {
        LaneFill start;
        LaneFill end;
    };

    struct StopAfterMark {
        LaneFill line;
        LaneFill badge;
        LaneFill square;
    };

    /// A text shown cut, as it reads in full, and where it stands.
    struct WholeText {
        DrawRect area;
        std::string text;
    };

    OrvoLanePreviewLayout(const OrvoLaneRowInputs& row, const OrvoLanePreviews& previews,
                          std::optional<OrvoFadeEdit> fadeEditor, DrawSize size, const DesignTokens& tokens,
                          TextMetrics& metrics);

    /// The closed outline of one envelope over the size; empty with fewer than two values.
    static LanePath envelope(const LaneEnvelope& values, DrawSize size);
    /// Minutes and whole seconds, "%d:%02d" (125.9 s reads 2:05) in every language.
    static std::string timeText(double seconds);
    /// Minutes, seconds and tenths, "%d:%02d.%d" (65.37 s reads 1:05.3), with a decimal comma in Czech.
    static std::string tenthsText(double seconds);

    const OrvoLaneArea& area() const { return fades_.area(); }
    const OrvoLaneFadeLayers& fades() const { return fades_; }

    Waveform waveform() const;
    TimelineTrimMarkersOverlay trimMarkers() const;
    TrimHandles trimHandles() const;
    /// The outgoing song's line during a crossfade, else none.
    std::optional<LaneFill> outgoingPlayhead() const;
    /// The current song's line, else none.
    std::optional<LaneFill> playhead() const;
    std::optional<StopAfterMark> stopAfterMark() const;
    /// None without a file name, or without room for even a cut one.
    std::optional<LaneLabel> fileNameLabel() const;
    /// The file name in full over its label while the label shows it cut; else none.
    std::optional<WholeText> fileNameWholeText() const;
    LaneLabel trimStartLabel() const;
    LaneLabel lengthLabel() const;

    /// Every layer in stacking order.
    LaneDrawList drawList() const;

private:
    /// The layers the file name keeps clear of.
    struct Neighbours {
        TrimHandles trimHandles;
        std::optional<OrvoLaneFadeLayers::CrossfadeZone> crossfadeInZone;
        std::optional<OrvoLaneFadeLayers::CrossfadeZone> crossfadeZone;
        std::optional<StopAfterMark> stopAfterMark;
        OrvoLaneFadeLayers::Overlay fadeOverlay;
        LaneLabel trimStartLabel;
        LaneLabel lengthLabel;
        /// Where the chip of a song that cannot play covers the area, drawn over every layer.
        std::optional<DrawRect> issueChip;

        std::vector<DrawRect> boxes() const;
    };

    Neighbours neighbours() const;
    std::optional<LaneLabel> fileNameLabel(const Neighbours& neighbours) const;
    LaneFill playheadLine(double seconds, double opacity) const;
    LaneLabel bottomLabel(std::string text, DrawFont::Weight weight, RgbaColor color) const;

    const OrvoLaneRowInputs& row_;
    OrvoLanePreviews previews_;
    DesignTokens tokens_;
    TextMetrics& metrics_;
    OrvoLaneFadeLayers fades_;
};

} // namespace cadenzio
