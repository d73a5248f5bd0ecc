// Where the view tests leave their renders, so that a person can look at them:
// $CADENZIO_RENDER_DIR, or "renders" in the test's working folder.
#pragma once

#include <QColor>
#include <QImage>

#include <string>

namespace cadenzio::test {

/// Writes the image as "<name>.png" and returns the path written.
std::string saveRender(const QImage& image, const std::string& name);

/// True when every channel of the two colours differs by at most `tolerance` (0...255).
bool colorsClose(QColor actual, QColor expected, int tolerance = 3);

} // namespace cadenzio::test
