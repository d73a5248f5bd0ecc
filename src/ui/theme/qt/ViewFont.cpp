/*
 * Asks for a face by name and adds a style hint, which guides Qt to a similar face when that one
 * is not installed.
 */
#include "ui/theme/qt/ViewFont.hpp"

#include <algorithm>
#include <cmath>

namespace cadenzio {

QFont viewFont(double size, QFont::Weight weight, FontDesign design, bool italic) {
    QFont font(design == FontDesign::monospaced ? QStringLiteral("DejaVu Sans Mono") : QStringLiteral("DejaVu Sans"));
    font.setStyleHint(design == FontDesign::monospaced ? QFont::Monospace : QFont::SansSerif);
    // Qt needs a whole pixel size above 0: 12.5 becomes 13, and 0.3 becomes 1.
    font.setPixelSize(std::max(1, static_cast<int>(std::lround(size))));
    font.setWeight(weight);
    font.setItalic(italic);
    return font;
}

} // namespace cadenzio
