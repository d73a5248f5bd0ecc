// The desktop integration as the install script leaves it in a user's XDG data
// folder: an entry the freedesktop validator accepts and that starts the given
// executable, the icon, and the playlist file type, which GIO then recognises by
// its extension and, without one, by the package's first bytes.
#include "app/model/support/ModelRig.hpp"
#include "core/library/OrvoLibrary.hpp"
#include "core/showfiles/ShowBundleIO.hpp"
#include "core/showfiles/ShowPackage.hpp"
#include "support/ChildProcess.hpp"
#include "support/ScratchFolder.hpp"
#include "ui/support/RenderOutput.hpp"

#include <QImage>
#include <QPainter>
#include <QSvgRenderer>

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

namespace cadenzio {
namespace {

namespace fs = std::filesystem;
using testing::ChildProcess;

std::string read(const fs::path& file) {
    std::ifstream in(file);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

TEST(DesktopEntry, InstallsAnEntryAnIconAndThePlaylistTypeThatGioRecognises) {
    testing::ScratchFolder scratch;
    const fs::path data = scratch.path() / "data";
    const std::string environment = "XDG_DATA_HOME=" + data.string();
    ChildProcess install(
        {"env", environment, "bash", CADENZIO_SOURCE_DIR "/scripts/install-desktop-entry", CADENZIO_ORVO_EXECUTABLE});
    ASSERT_EQ(install.wait(std::chrono::seconds(60)), 0);

    const fs::path entry = data / "applications" / "cadenzio-orvo.desktop";
    ChildProcess validate({"desktop-file-validate", entry.string()}, scratch.path() / "validation.txt");
    EXPECT_EQ(validate.wait(), 0) << read(scratch.path() / "validation.txt");
    const std::string executable = fs::canonical(CADENZIO_ORVO_EXECUTABLE).string();
    EXPECT_NE(read(entry).find("Exec=\"" + executable + "\" %F\n"), std::string::npos) << read(entry);
    EXPECT_NE(read(entry).find("MimeType=application/x-cadenzio-orvo-playlist;"), std::string::npos);

    const fs::path icon = data / "icons" / "hicolor" / "scalable" / "apps" / "cadenzio-orvo.svg";
    QSvgRenderer renderer(QString::fromStdString(icon.string()));
    ASSERT_TRUE(renderer.isValid());
    QImage picture(256, 256, QImage::Format_ARGB32_Premultiplied);
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    renderer.render(&painter);
    painter.end();
    test::saveRender(picture, "application-icon");

    // A real playlist file, once with its extension and once without.
    const fs::path folder = scratch.path() / "playlist";
    ShowDocument document = OrvoLibrary::newDocument("Typed");
    testing::ModelRig::addSong(document, folder, "Song", 1);
    ShowBundleIO::save(document, folder);
    const fs::path file = scratch.path() / "Show.CadenzioOrvo";
    ShowPackage::pack(folder, file, ShowPackageKind::orvoPlaylist);
    const fs::path bare = scratch.path() / "show-without-extension";
    fs::copy_file(file, bare);
    for (const fs::path& typed : {file, bare}) {
        const fs::path answer = scratch.path() / "type.txt";
        ChildProcess gio({"env", environment, "gio", "info", "-a", "standard::content-type", typed.string()}, answer);
        ASSERT_EQ(gio.wait(), 0);
        EXPECT_NE(read(answer).find("standard::content-type: application/x-cadenzio-orvo-playlist"), std::string::npos)
            << typed << ": " << read(answer);
    }
}

} // namespace
} // namespace cadenzio
