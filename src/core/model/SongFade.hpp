// The fade rules of a song's play region: the raised-cosine gain law, the rounding
// of fade lengths and how a fade-in and a fade-out fit into a region. Pure
// functions; the gain is evaluated on the render thread and allocates nothing.
#pragma once

namespace cadenzio {

struct SongFade {
    /// Fade-in and fade-out lengths in seconds.
    struct Lengths {
        double fadeIn = 0;
        double fadeOut = 0;
        friend bool operator==(const Lengths&, const Lengths&) = default;
    };

    /// A fade length rounded to 0.1 s, halves away from zero; negative or not a number gives 0.
    static double rounded(double seconds);

    /// Gain of a fade at a progress: 0 up to progress 0 (and for a progress that is
    /// not a number), 1 from progress 1, a raised-cosine curve in between.
    static double gain(double progress);

    /// The fades fitted to a region: the fade-in first, the fade-out into what is
    /// left, so the two never add up to more than the region.
    static Lengths effective(double fadeIn, double fadeOut, double regionSeconds);
};

} // namespace cadenzio
