/*
 * Finds a single-colour SVG icon for a symbol name and renders it as a tinted image. A symbol is
 * first mapped to an icon name, then looked up in a cache, then among the built-in icons, and last
 * in the icon theme's folders on disk. Painting renders an image at the resolution of the target
 * and draws that, so both public drawing paths share the same tinting. Loaded renderers are kept
 * for the life of the program; rendered images are not kept here.
 */
#include "ui/help/qt/HelpSymbolPainter.hpp"

#include "core/help/HelpSymbolIcons.hpp"

#include <QPainter>
#include <QSvgRenderer>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <sstream>
#include <string>

namespace cadenzio {
namespace {

// The project's own single-colour icons, on the theme's 16 × 16 grid, for symbols
// the icon theme has no icon for.
constexpr std::pair<std::string_view, std::string_view> projectIcons[] = {
    {"cadenzio-fade-out-symbolic",
     R"(<svg xmlns="http://www.w3.org/2000/svg" width="16" height="16" viewBox="0 0 16 16">)"
     R"(<path d="M1.8 1.5v12.7h12.7" fill="none" stroke="#2e3436" stroke-width="1.6" stroke-linecap="round"/>)"
     R"(<path d="M4.2 3.8l3.4 4.1 2.2-1.4 3.9 5" fill="none" stroke="#2e3436" stroke-width="1.6" )"
     R"(stroke-linecap="round" stroke-linejoin="round"/></svg>)"},
    {"cadenzio-checkmark-circle-symbolic",
     R"(<svg xmlns="http://www.w3.org/2000/svg" width="16" height="16" viewBox="0 0 16 16">)"
     R"(<circle cx="8" cy="8" r="6.7" fill="none" stroke="#2e3436" stroke-width="1.5"/>)"
     R"(<path d="M4.9 8.2l2.1 2.1 4.1-4.6" fill="none" stroke="#2e3436" stroke-width="1.6" )"
     R"(stroke-linecap="round" stroke-linejoin="round"/></svg>)"},
    {"cadenzio-link-symbolic",
     R"(<svg xmlns="http://www.w3.org/2000/svg" width="16" height="16" viewBox="0 0 16 16">)"
     R"svg(<g transform="rotate(-45 8 8)" fill="none" stroke="#2e3436" stroke-width="1.6">)svg"
     R"(<rect x="0.8" y="5.2" width="8" height="5.6" rx="2.8"/><rect x="7.2" y="5.2" width="8" height="5.6" rx="2.8"/>)"
     R"(</g></svg>)"},
    {"cadenzio-pause-rectangle-symbolic",
     R"(<svg xmlns="http://www.w3.org/2000/svg" width="16" height="16" viewBox="0 0 16 16">)"
     R"(<rect x="1" y="3" width="14" height="10" rx="2" fill="none" stroke="#2e3436" stroke-width="1.5"/>)"
     R"(<rect x="5.5" y="5.5" width="1.8" height="5" fill="#2e3436"/>)"
     R"(<rect x="8.7" y="5.5" width="1.8" height="5" fill="#2e3436"/></svg>)"},
    {"cadenzio-plus-circle-symbolic",
     R"(<svg xmlns="http://www.w3.org/2000/svg" width="16" height="16" viewBox="0 0 16 16">)"
     R"(<circle cx="8" cy="8" r="6.7" fill="none" stroke="#2e3436" stroke-width="1.5"/>)"
     R"(<path d="M8 4.6v6.8M4.6 8h6.8" stroke="#2e3436" stroke-width="1.5"/></svg>)"},
    {"cadenzio-plus-circle-fill-symbolic",
     R"(<svg xmlns="http://www.w3.org/2000/svg" width="16" height="16" viewBox="0 0 16 16">)"
     R"(<path fill="#2e3436" fill-rule="evenodd" d="M8 0.8a7.2 7.2 0 1 0 0 14.4a7.2 7.2 0 1 0 0-14.4z)"
     R"(M7.25 4.6h1.5v2.65h2.65v1.5H8.75v2.65h-1.5V8.75H4.6v-1.5h2.65z"/></svg>)"},
    {"cadenzio-metronome-symbolic",
     R"(<svg xmlns="http://www.w3.org/2000/svg" width="16" height="16" viewBox="0 0 16 16">)"
     R"(<path d="M6.2 1.5h3.6l3.4 13h-10.4z" fill="none" stroke="#2e3436" stroke-width="1.6" stroke-linejoin="round"/>)"
     R"(<rect x="3.4" y="10.5" width="9.2" height="4" fill="#2e3436"/>)"
     R"(<path d="M8 11.5l4.2-8.5" stroke="#2e3436" stroke-width="1.5" stroke-linecap="round"/>)"
     R"(<circle cx="10.4" cy="6.6" r="1.5" fill="#2e3436"/></svg>)"},
    {"cadenzio-piano-keys-symbolic",
     R"(<svg xmlns="http://www.w3.org/2000/svg" width="16" height="16" viewBox="0 0 16 16">)"
     R"(<rect x="1.3" y="2.3" width="13.4" height="11.4" rx="1.5" fill="none" stroke="#2e3436" stroke-width="1.6"/>)"
     R"(<path d="M5.6 2.5v11M10.4 2.5v11" stroke="#2e3436" stroke-width="1.2"/>)"
     R"(<rect x="4.2" y="2.5" width="2.8" height="6.5" fill="#2e3436"/>)"
     R"(<rect x="9" y="2.5" width="2.8" height="6.5" fill="#2e3436"/></svg>)"},
    {"cadenzio-questionmark-circle-symbolic",
     R"(<svg xmlns="http://www.w3.org/2000/svg" width="16" height="16" viewBox="0 0 16 16">)"
     R"(<circle cx="8" cy="8" r="6.7" fill="none" stroke="#2e3436" stroke-width="1.5"/>)"
     R"(<path fill="#2e3436" d=")"
     R"(M5.34 6.67A2.7 2.7 0 1 1 9.55 8.41L8.75 9.2V9.9H7.25V8.5L8.75 7.27A1.3 1.3 0 1 0 6.72 6.43z)"
     R"(M7.05 11.7a0.95 0.95 0 1 0 1.9 0a0.95 0.95 0 1 0 -1.9 0z"/></svg>)"},
    {"cadenzio-questionmark-circle-fill-symbolic",
     R"(<svg xmlns="http://www.w3.org/2000/svg" width="16" height="16" viewBox="0 0 16 16">)"
     R"(<path fill="#2e3436" fill-rule="evenodd" d="M0.6 8a7.4 7.4 0 1 0 14.8 0a7.4 7.4 0 1 0 -14.8 0z)"
     R"(M5.34 6.67A2.7 2.7 0 1 1 9.55 8.41L8.75 9.2V9.9H7.25V8.5L8.75 7.27A1.3 1.3 0 1 0 6.72 6.43z)"
     R"(M7.05 11.7a0.95 0.95 0 1 0 1.9 0a0.95 0.95 0 1 0 -1.9 0z"/></svg>)"},
    {"cadenzio-sliders-symbolic",
     R"(<svg xmlns="http://www.w3.org/2000/svg" width="16" height="16" viewBox="0 0 16 16">)"
     R"(<path d="M1 3.5h14M1 8h14M1 12.5h14" stroke="#2e3436" stroke-width="1.4" stroke-linecap="round"/>)"
     R"(<circle cx="10.5" cy="3.5" r="2" fill="#2e3436"/><circle cx="4.5" cy="8" r="2" fill="#2e3436"/>)"
     R"(<circle cx="8.5" cy="12.5" r="2" fill="#2e3436"/></svg>)"},
    {"cadenzio-sparkle-symbolic",
     R"(<svg xmlns="http://www.w3.org/2000/svg" width="16" height="16" viewBox="0 0 16 16">)"
     R"(<path d="M8 0.8q0.9 6.3 7.2 7.2q-6.3 0.9-7.2 7.2q-0.9-6.3-7.2-7.2q6.3-0.9 7.2-7.2z" fill="#2e3436"/></svg>)"},
    {"cadenzio-stop-circle-symbolic",
     R"(<svg xmlns="http://www.w3.org/2000/svg" width="16" height="16" viewBox="0 0 16 16">)"
     R"(<circle cx="8" cy="8" r="6.6" fill="none" stroke="#2e3436" stroke-width="1.5"/>)"
     R"(<rect x="5.5" y="5.5" width="5" height="5" rx="0.8" fill="#2e3436"/></svg>)"},
    {"cadenzio-stop-circle-fill-symbolic",
     R"(<svg xmlns="http://www.w3.org/2000/svg" width="16" height="16" viewBox="0 0 16 16">)"
     R"(<path d="M8 0.8a7.2 7.2 0 1 0 0 14.4a7.2 7.2 0 1 0 0-14.4zM5.5 6.3v3.4q0 .8.8.8h3.4q.8 0 .8-.8v-3.4)"
     R"(q0-.8-.8-.8h-3.4q-.8 0-.8.8z" fill="#2e3436" fill-rule="evenodd"/></svg>)"},
    {"cadenzio-infinity-symbolic",
     R"(<svg xmlns="http://www.w3.org/2000/svg" width="16" height="16" viewBox="0 0 16 16">)"
     R"(<path d="M8 8C6.6 5.9 5.4 4.8 4 4.8A3.2 3.2 0 0 0 4 11.2C5.4 11.2 6.6 10.1 8 8)"
     R"(C9.4 5.9 10.6 4.8 12 4.8A3.2 3.2 0 0 1 12 11.2C10.6 11.2 9.4 10.1 8 8z" fill="none" stroke="#2e3436" )"
     R"(stroke-width="1.6" stroke-linejoin="round"/></svg>)"},
    {"cadenzio-bolt-fill-symbolic",
     R"(<svg xmlns="http://www.w3.org/2000/svg" width="16" height="16" viewBox="0 0 16 16">)"
     R"(<path d="M9.8 0.6L2.6 9.3h4.9l-1.3 6.1 7.2-8.7H8.5z" fill="#2e3436" stroke="#2e3436" stroke-width="0.6" )"
     R"(stroke-linejoin="round"/></svg>)"},
    {"cadenzio-line-3-horizontal-symbolic",
     R"(<svg xmlns="http://www.w3.org/2000/svg" width="16" height="16" viewBox="0 0 16 16">)"
     R"(<path d="M2 3.5h12M2 8h12M2 12.5h12" stroke="#2e3436" stroke-width="1.6" stroke-linecap="round"/></svg>)"},
    {"cadenzio-play-circle-symbolic",
     R"(<svg xmlns="http://www.w3.org/2000/svg" width="16" height="16" viewBox="0 0 16 16">)"
     R"(<circle cx="8" cy="8" r="6.7" fill="none" stroke="#2e3436" stroke-width="1.5"/>)"
     R"(<path d="M6.2 4.8v6.4l5.2-3.2z" fill="#2e3436"/></svg>)"},
    {"cadenzio-play-circle-fill-symbolic",
     R"(<svg xmlns="http://www.w3.org/2000/svg" width="16" height="16" viewBox="0 0 16 16">)"
     R"(<path d="M8 0.8a7.2 7.2 0 1 0 0 14.4a7.2 7.2 0 1 0 0-14.4zM6.2 4.8v6.4l5.2-3.2z" fill="#2e3436" )"
     R"(fill-rule="evenodd"/></svg>)"},
    {"cadenzio-text-badge-plus-symbolic",
     R"(<svg xmlns="http://www.w3.org/2000/svg" width="16" height="16" viewBox="0 0 16 16">)"
     R"(<path d="M1.5 4h6M1.5 8.5h13M1.5 13h10" stroke="#2e3436" stroke-width="1.5" stroke-linecap="round"/>)"
     R"(<path d="M12.3 0.9v5.2M9.7 3.5h5.2" stroke="#2e3436" stroke-width="1.5" stroke-linecap="round"/></svg>)"},
    {"cadenzio-ruler-symbolic",
     R"(<svg xmlns="http://www.w3.org/2000/svg" width="16" height="16" viewBox="0 0 16 16">)"
     R"(<rect x="0.8" y="4.3" width="14.4" height="7.4" rx="1.2" fill="none" stroke="#2e3436" stroke-width="1.6"/>)"
     R"(<path d="M4 4.5v3.5M6.5 4.5v2M9 4.5v3.5M11.5 4.5v2" stroke="#2e3436" stroke-width="1.3"/></svg>)"},
};

/// The icon theme's folders of scalable icons, most important first.
std::vector<std::filesystem::path> themeFolders() {
    std::string dataDirs = "/usr/local/share:/usr/share";
    // An unset and an empty variable both leave the default folders in place.
    if (const char* value = std::getenv("XDG_DATA_DIRS"); value && *value) dataDirs = value;
    // The system's own folder last, also when the environment names others only.
    dataDirs += ":/usr/share";
    std::vector<std::filesystem::path> folders;
    std::stringstream stream(dataDirs);
    for (std::string dir; std::getline(stream, dir, ':');) {
        if (dir.empty()) continue;
        std::filesystem::path folder = std::filesystem::path(dir) / "icons" / "Adwaita" / "scalable";
        // Keeps the first place of a folder named twice: "/opt/share:/usr/share" becomes
        // "/opt/share:/usr/share:/usr/share" above and yields two folders, not three. Comparing
        // the finished paths also catches a trailing slash, since "/usr/share/" and "/usr/share"
        // lead to the same icon folder.
        if (std::find(folders.begin(), folders.end(), folder) == folders.end()) folders.push_back(std::move(folder));
    }
    return folders;
}

/// The theme's file of an icon, in whichever of its categories it lies.
std::optional<std::filesystem::path> themeIconFile(std::string_view iconName) {
    const std::string fileName = std::string(iconName) + ".svg";
    for (const std::filesystem::path& folder : themeFolders()) {
        // With an error code, opening a folder that doesn't exist gives an empty range instead of
        // an exception, so the search goes on to the next data folder.
        std::error_code error;
        for (const auto& category : std::filesystem::directory_iterator(folder, error)) {
            std::filesystem::path file = category.path() / fileName;
            // The first match ends the search, so an icon in an earlier data folder hides one of
            // the same name in a later folder. A category without the icon simply fails this test.
            if (std::filesystem::is_regular_file(file, error)) return file;
        }
    }
    return std::nullopt;
}

/// The renderer of an icon by its name, loaded once; null when there is none. Views
/// paint on the main thread only, so the loaded icons need no lock.
QSvgRenderer* renderer(std::string_view iconName) {
    // The transparent comparator lets the map be searched with a string_view without building a
    // string. Entries are never removed, and each renderer lives on the heap, so the raw pointers
    // handed out stay valid while the map grows.
    static std::map<std::string, std::unique_ptr<QSvgRenderer>, std::less<>> loaded;
    // A stored null counts as found too. An icon that is missing or broken is therefore searched
    // for on disk only once, and one installed later is not picked up until the program restarts.
    if (const auto found = loaded.find(iconName); found != loaded.end()) return found->second.get();

    std::unique_ptr<QSvgRenderer> svg;
    // Built-in icons come before the theme, so a theme file with the same name as one of them is
    // not used.
    for (const auto& [name, data] : projectIcons) {
        if (name == iconName) svg = std::make_unique<QSvgRenderer>(QByteArray(data.data(), qsizetype(data.size())));
    }
    if (!svg) {
        if (const auto file = themeIconFile(iconName)) {
            svg = std::make_unique<QSvgRenderer>(QString::fromStdString(file->string()));
        }
    }
    // Data that isn't a usable SVG is treated like a missing icon, so callers need to test only
    // for null. This comes after both sources, so a broken built-in icon does not fall back to the
    // theme.
    if (svg && !svg->isValid()) svg.reset();
    // The pointer is taken before the move below, which leaves the local unique_ptr empty.
    QSvgRenderer* result = svg.get();
    loaded.emplace(std::string(iconName), std::move(svg));
    return result;
}

// Joins the two lookups: a symbol without an icon name and an icon name without a loadable icon
// both end as null. Symbols that map to the same icon name share one renderer. The cache keeps
// ownership, so callers must not delete the result.
QSvgRenderer* symbolRenderer(std::string_view symbol) {
    const auto iconName = HelpSymbolIcons::themeIconName(symbol);
    return iconName ? renderer(*iconName) : nullptr;
}

} // namespace

// Answers by actually loading the icon, so a true result means it can be rendered, and the next
// request for the same symbol comes from the cache.
bool HelpSymbolPainter::has(std::string_view symbol) { return symbolRenderer(symbol) != nullptr; }

// Renders the icon in its own colours onto a transparent image, then replaces those colours with
// the requested one. The pixel size is rounded up so no part of the logical size is cut off: 13
// wide at ratio 1.25 is 16.25 and gives 17 pixels. Each side has at least 1 pixel, so even an
// empty size gives a valid image.
QImage HelpSymbolPainter::image(std::string_view symbol, QSizeF size, const QColor& color, qreal devicePixelRatio) {
    const QSize pixels(std::max(1, static_cast<int>(std::ceil(size.width() * devicePixelRatio))),
                       std::max(1, static_cast<int>(std::ceil(size.height() * devicePixelRatio))));
    QImage image(pixels, QImage::Format_ARGB32_Premultiplied);
    // A new QImage holds uninitialised pixels, and both the unknown-symbol result and the tinting
    // below rely on clear ones.
    image.fill(Qt::transparent);
    // Set before the painter is opened, so that the drawing below works in logical units: at ratio
    // 2, a 16 × 16 rectangle covers 32 × 32 pixels.
    image.setDevicePixelRatio(devicePixelRatio);
    QSvgRenderer* svg = symbolRenderer(symbol);
    if (!svg) return image;
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    svg->render(&painter, QRectF(QPointF(0, 0), size));
    // SourceIn keeps the new colour only as far as the pixels already there are opaque. A fully
    // covered pixel takes the colour as it is, a half-covered edge pixel takes it at half
    // strength, and an empty one stays clear. Only the icon's opacity matters, not its own
    // colours, and the order is essential: the icon has to be drawn first.
    painter.setCompositionMode(QPainter::CompositionMode_SourceIn);
    painter.fillRect(QRectF(QPointF(0, 0), size), color);
    return image;
}

void HelpSymbolPainter::paint(QPainter& painter, const QRectF& square, std::string_view symbol, const QColor& color) {
    // An empty square or unknown symbol leaves the painter untouched and saves rendering a blank
    // image.
    if (square.isEmpty() || !has(symbol)) return;
    // Image pixels per logical unit: the device's ratio times the painter's zoom. The zoom is the
    // length of the transformed horizontal unit vector, so rotation alone doesn't change it: a
    // quarter turn has m11 = 0 and m12 = 1, which still gives 1. With ratio 2 and zoom 1.5 the
    // scale is 3, so a square 20 wide is rendered 60 pixels wide. Both factors are at least 1, so
    // a painter that is zoomed out still gets an image at full logical size, and a painter without
    // a device counts as ratio 1.
    const qreal scale = std::max(1.0, painter.device() ? painter.device()->devicePixelRatioF() : 1.0) *
                        std::max(1.0, std::hypot(painter.transform().m11(), painter.transform().m12()));
    // The whole image is fitted to the square, so the scale affects sharpness but not the size on
    // screen.
    painter.drawImage(square, image(symbol, square.size(), color, scale));
}

} // namespace cadenzio
