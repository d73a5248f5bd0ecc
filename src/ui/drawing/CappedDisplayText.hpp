// A text from a document as a view keeps it for drawing: capped for display
// (cappedForDisplay) once for each new text, though the view is handed the
// same text again on every tick.
#pragma once

#include <string>
#include <string_view>

namespace cadenzio {

class CappedDisplayText {
public:
    /// The text capped for display; the text given last time is not capped again.
    const std::string& of(std::string_view text);
    /// The text given last, whole.
    const std::string& given() const { return whole_; }

private:
    std::string whole_;
    std::string capped_;
};

} // namespace cadenzio
