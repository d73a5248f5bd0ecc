// Which fade of a song a fade editor popover edits. Its identity is the fade
// itself, so the fade-in and the fade-out popover are distinct items.
#pragma once

namespace cadenzio {

struct OrvoFadeEdit {
    bool isFadeIn = true;

    bool id() const { return isFadeIn; }

    friend bool operator==(const OrvoFadeEdit&, const OrvoFadeEdit&) = default;
};

} // namespace cadenzio
