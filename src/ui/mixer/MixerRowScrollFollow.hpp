// When the mixer row scrolls its end into view: each time the number of groups
// grows while the row scrolls, so that a new group's strip (or the add button)
// shows; never on the first layout of a scrolling row (also when the group that
// was just added is what made it scroll) and never when groups go.
#pragma once

#include <optional>

namespace cadenzio {

class MixerRowScrollFollow {
public:
    /// The row was laid out; true when it should scroll to its trailing end.
    bool shouldScrollToEnd(bool scrolls, int groupCount) {
        if (!scrolls) {
            shownCount_.reset();
            return false;
        }
        const bool grew = shownCount_ && groupCount > *shownCount_;
        shownCount_ = groupCount;
        return grew;
    }

private:
    /// The group count the scrolling row last showed; none while it does not scroll.
    std::optional<int> shownCount_;
};

} // namespace cadenzio
