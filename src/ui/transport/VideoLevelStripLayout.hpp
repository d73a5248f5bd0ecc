// The narrow strip that sets the brightness of the video picture, as drawn: a
// fade button on top (a half-filled circle over the fade's length, lit in the
// accent colour while a fade runs), the vertical brightness slider, and the
// brightness as a number 0 ... 100 at the bottom.
#pragma once

#include "ui/drawing/DrawItem.hpp"
#include "ui/drawing/TextMetrics.hpp"
#include "ui/theme/DesignTokens.hpp"

#include <string>

namespace cadenzio {

class VideoLevelStripLayout {
public:
    /// The strip's width.
    static constexpr double width = 42;
    static constexpr double spacing = 5;
    static constexpr double thumbHeight = 14;
    static constexpr double buttonCornerRadius = 6;
    static constexpr double buttonVerticalPadding = 3;
    static constexpr double symbolFontSize = 11;

    /// "%.1f s" of the fade's length: "4.0 s".
    static std::string fadeText(double fadeSeconds);
    /// The brightness × 100, rounded half away from zero, not clamped ("120" for
    /// 1.2); a level that is not finite shows what the slider shows for it.
    static std::string levelText(double level);

    static VideoLevelStripLayout make(double height, double level, double fadeSeconds, bool isFading,
                                      const DesignTokens& tokens, TextMetrics& metrics);

    const DrawRect& fadeButton() const { return fadeButton_; }
    /// The fade button's look in its own coordinates.
    const DrawList& fadeButtonLook() const { return fadeButtonLook_; }
    const DrawRect& slider() const { return slider_; }
    const DrawRect& number() const { return number_; }
    /// The number.
    const DrawList& items() const { return items_; }

private:
    DrawRect fadeButton_, slider_, number_;
    DrawList fadeButtonLook_;
    DrawList items_;
};

} // namespace cadenzio
