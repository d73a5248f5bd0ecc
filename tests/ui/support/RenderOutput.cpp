/*
 * Writes the tests' renders to disk as PNG files and compares colours channel by channel.
 */
#include "ui/support/RenderOutput.hpp"

#include <cstdlib>
#include <filesystem>
#include <stdexcept>

namespace cadenzio::test {

std::string saveRender(const QImage& image, const std::string& name) {
    const char* folder = std::getenv("CADENZIO_RENDER_DIR");
    // An empty variable counts as unset.
    std::filesystem::path dir = folder && *folder ? std::filesystem::path(folder) : std::filesystem::path("renders");
    std::filesystem::create_directories(dir);
    auto path = (dir / (name + ".png")).string();
    // save() reports failure only by its result, so the exception keeps a lost render from passing
    // unnoticed.
    if (!image.save(QString::fromStdString(path), "PNG")) throw std::runtime_error("Could not write " + path);
    return path;
}

bool colorsClose(QColor actual, QColor expected, int tolerance) {
    // Alpha counts too: a translucent pixel does not match an opaque one of the same red, green
    // and blue.
    return std::abs(actual.red() - expected.red()) <= tolerance &&
           std::abs(actual.green() - expected.green()) <= tolerance &&
           std::abs(actual.blue() - expected.blue()) <= tolerance &&
           std::abs(actual.alpha() - expected.alpha()) <= tolerance;
}

} // namespace cadenzio::test
