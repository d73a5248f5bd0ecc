/*
 * Keeps the last text beside its capped form, so an unchanged text costs one comparison.
 */
#include "ui/drawing/CappedDisplayText.hpp"

#include "core/text/DisplayTextCap.hpp"

namespace cadenzio {

const std::string& CappedDisplayText::of(std::string_view text) {
    if (text != whole_) {
        capped_ = cappedForDisplay(text);
        whole_ = text;
    }
    return capped_;
}

} // namespace cadenzio
