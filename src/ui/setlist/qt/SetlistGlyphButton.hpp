// The small buttons of a setlist tile: the circular chips over its corners
// (delete, next song, pause length, skip) and the bare glyph buttons of its body
// (the text button, the shared badge). Each paints what its content says and
// carries its tooltip and accessible name.
#pragma once

#include "ui/setlist/SetlistTileContent.hpp"

#include <QAbstractButton>

#include <optional>

namespace cadenzio {

class SetlistGlyphButton final : public QAbstractButton {
    Q_OBJECT
public:
    explicit SetlistGlyphButton(QWidget* parent = nullptr);

    void setChip(const SetlistChip& chip);
    void setBodyButton(const SetlistBodyButton& button, double opacity);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void setTexts(const std::string& tooltip, const std::string& accessibilityLabel);

    SetlistGlyph glyph_;
    /// The chip's disc; none for a bare glyph.
    std::optional<RgbaColor> background_;
    std::optional<RgbaColor> ring_;
    double opacity_ = 1;
};

} // namespace cadenzio
