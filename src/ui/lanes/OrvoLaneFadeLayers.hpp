// The fade and crossfade layers of a lane's waveform area: the shading that dims
// the waveform outside the fade envelopes, the fade curves with their handles and
// length labels, the crossfade zones at the end and at the start of the song
// with their curves and length badges, the countdown before and during a
// crossfade, and the rectangle the fade editor popover hangs from. Pictures only:
// the ruler over the area does the mouse work.
//
// Computed for one draw from the row's inputs, its previews and the area's size;
// the object reads the inputs and metrics it is given and must not outlive them.
#pragma once

#include "ui/drawing/TextMetrics.hpp"
#include "ui/lanes/LaneDrawing.hpp"
#include "ui/lanes/OrvoFadeEdit.hpp"
#include "ui/lanes/OrvoLaneArea.hpp"
#include "ui/lanes/OrvoLaneRowInputs.hpp"
#include "ui/theme/DesignTokens.hpp"

#include <optional>
#include <string>

namespace cadenzio {

class OrvoLaneFadeLayers {
public:
    static constexpr int fadeCurveSegments = 32;
    static constexpr int crossfadeCurveSegments = 40;
    static constexpr double shadingOpacity = 0.72;
    static constexpr double curveOpacity = 0.9;
    static constexpr double curveWidth = 1.5;
    static constexpr double handleWidth = 8;
    static constexpr double handleHeight = 12;
    static constexpr double handleCornerRadius = 3;
    /// A fade length label stands this far beyond its fade's inner end.
    static constexpr double fadeLabelGap = 11;
    static constexpr double zoneOpacity = 0.12;
    /// The crossfade curves run this far inside the top and bottom edges.
    static constexpr double zoneCurveInset = 6;
    static constexpr double badgeGap = 2;
    /// Top of a badge: below the fade handles when there are any, else near the top edge.
    static constexpr double badgeTopBelowHandles = 14;
    static constexpr double badgeTop = 3;
    static constexpr double countdownGap = 6;
    /// The countdown to the next song shows this long before the crossfade zone.
    static constexpr double countdownLeadSeconds = 5;

    struct Overlay {
        std::optional<LanePathStroke> fadeInCurve;
        std::optional<LanePathStroke> fadeOutCurve;
        std::optional<LaneFill> fadeInHandle;
        std::optional<LaneFill> fadeOutHandle;
        std::optional<LaneLabel> fadeInLabel;
        std::optional<LaneLabel> fadeOutLabel;

        void appendTo(LaneDrawList& list) const;
    };

    struct CrossfadeZone {
        LaneFill band;
        LanePathStroke curve;
        LaneLabel badge;
        /// Only on the end zone, while the countdown runs.
        std::optional<LaneLabel> countdown;

        void appendTo(LaneDrawList& list) const;
    };

    OrvoLaneFadeLayers(const OrvoLaneRowInputs& row, const OrvoLanePreviews& previews,
                       std::optional<OrvoFadeEdit> fadeEditor, DrawSize size, const DesignTokens& tokens,
                       TextMetrics& metrics);

    /// The raised cosine gain of the fade drawing: 0 up to u = 0, 1 from u = 1.
    static double gain(double u);
    /// A fade's gain as an envelope mirrored around the centre line: the upper,
    /// then the lower curve, 33 points each; a rising one opens from the centre at
    /// x0 to the edges at x1, a falling one closes.
    static LanePath fadeCurve(double x0, double x1, double height, bool rising);
    /// The two regions outside that envelope, towards the top and the bottom edge.
    static LanePath fadeShade(double x0, double x1, double height, bool rising);
    /// A quarter sine (rising) or cosine (falling) from `top` to `bottom` over 41 points.
    static LanePath crossfadeCurve(double x0, double x1, double top, double bottom, bool rising);
    /// "%.1f s" of the length (at least 0), with a decimal comma in Czech.
    static std::string fadeTimeText(double seconds);

    const OrvoLaneArea& area() const { return area_; }

    LaneDrawList fadeShading() const;
    Overlay fadeOverlay() const;
    /// None while the lane has no crossfade from the song before.
    std::optional<CrossfadeZone> crossfadeInZone() const;
    /// None while the lane has no crossfade into the next song.
    std::optional<CrossfadeZone> crossfadeZone() const;
    /// "Ends in …" on the outgoing song's row, "Next song in …" in the last
    /// seconds before the zone of the playing song, else none.
    std::optional<std::string> countdownText() const;
    /// The handle of the fade the editor edits (the fade-in's while none is open).
    DrawRect fadeHandleRect() const;

    LaneLabel fadeTime(double seconds, bool highlighted) const;
    LaneLabel crossfadeBadge(double seconds) const;

private:
    double badgeY() const;
    CrossfadeZone zone(double x0, double x1, bool rising, double seconds) const;

    const OrvoLaneRowInputs& row_;
    OrvoLanePreviews previews_;
    std::optional<OrvoFadeEdit> fadeEditor_;
    OrvoLaneArea area_;
    DesignTokens tokens_;
    TextMetrics& metrics_;
};

} // namespace cadenzio
