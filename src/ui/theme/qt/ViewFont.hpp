// The fonts of the views: the system's sans-serif face, or its monospaced face
// for figures, sized in logical pixels (1 pt = 1 px) and named by the text
// styles the views use.
#pragma once

#include "ui/drawing/TextStyle.hpp"

#include <QFont>

namespace cadenzio {

enum class FontDesign { standard, monospaced };

/// The system font at `size` pixels.
QFont viewFont(double size, QFont::Weight weight = QFont::Normal, FontDesign design = FontDesign::standard,
               bool italic = false);

} // namespace cadenzio
