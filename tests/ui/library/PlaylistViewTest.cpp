/*
 * Tests the playlist widget from the outside: what it paints, what its accessible names say and
 * which callback a click runs. One fixture with a playing row and a chosen next row feeds both
 * tests. The first renders each theme in English and Czech and samples a pixel; the second sends
 * mouse clicks, then replaces the values of the live view. The interface language is shared state,
 * so a guard object switches it and sets English again.
 */
#include "ui/library/qt/PlaylistView.hpp"

#include "core/localization/Localization.hpp"
#include "ui/setlist/SetlistFixtures.hpp"
#include "ui/support/PixelProbes.hpp"
#include "ui/support/RenderOutput.hpp"
#include "ui/support/ViewProbe.hpp"

#include <QAbstractButton>
#include <QApplication>
#include <QTest>

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace cadenzio {
namespace {

using test::itemFor;
using test::opaque;
using test::songWithMedia;

// Keeps the interface in Czech while the object lives. The destructor sets English rather than the
// language found before, so guards must not be nested.
struct CzechInterface {
    CzechInterface() { Loc::setLanguageForTesting(AppLanguage::czech); }
    ~CzechInterface() { Loc::setLanguageForTesting(AppLanguage::english); }
};

// All songs are present, so rows and items share positions: Waltz plays in row 1 and the
// long-titled Finale in row 2 is the chosen next song.
PlaylistListValues values() {
    const std::vector<Song> songs{songWithMedia(1, "Opening", 60), songWithMedia(2, "Waltz", 60),
                                  songWithMedia(3, "Finale with a long title that does not fit", 60),
                                  songWithMedia(4, "Bows", 60)};
    Playlist playlist;
    playlist.name = "Evening";
    playlist.advanceMode = PlaylistAdvanceMode::automatic;
    playlist.loops = true;
    for (std::size_t k = 0; k < songs.size(); ++k) playlist.items.push_back(itemFor(static_cast<int>(k), songs[k]));
    PlaylistListValues v;
    v.playlist = playlist;
    v.songs = songs;
    v.currentIndex = 1;
    v.nextIndex = 2;
    v.canPreselectNext = true;
    v.isNextPreselected = true;
    return v;
}

TEST(PlaylistView, RendersBothThemesAndLanguages) {
    for (const bool czech : {false, true}) {
        // Declared before the view, so Czech is active while the view is built and painted, and
        // the view is gone before English returns at the end of the pass.
        std::optional<CzechInterface> language;
        if (czech) language.emplace();
        for (const AppTheme theme : allAppThemes) {
            SCOPED_TRACE(std::string(rawValue(theme)) + (czech ? " cs" : " en"));
            const DesignTokens tokens(theme);
            PlaylistView view({}, values());
            view.setTokens(tokens);
            view.resize(320, 260);
            view.show();
            QApplication::processEvents();
            const QImage image = test::renderWidget(view, opaque(tokens.background()));
            test::saveRender(image,
                             std::string("playlist-list-") + std::string(rawValue(theme)) + (czech ? "-cs" : "-en"));
            EXPECT_EQ(view.modeLabelText().toStdString(), czech ? Loc::translate("Full", AppLanguage::czech) : "Full");
            // The row playing now is tinted with the accent over the panel.
            QAbstractButton* current = view.row(1);
            // Two pixels below the row's top edge, to sample the tint and not the title. The point
            // is mapped because the image covers the whole view.
            const QPoint inside = current->mapTo(&view, QPoint(current->width() / 2, 2));
            EXPECT_TRUE(test::colorsClose(image.pixelColor(inside),
                                          test::over(opaque(tokens.surface()), tokens.accent().withOpacity(0.12)), 3));
            EXPECT_EQ(view.pin(2)->accessibleName().toStdString(),
                      Loc::translate("Cancel the next-song choice", czech ? AppLanguage::czech : AppLanguage::english));
            EXPECT_EQ(view.pin(1), nullptr) << "the current row shows no pin";
        }
    }
}

TEST(PlaylistView, ARowClickGoesToTheSongAndAPinClickOnlyChoosesIt) {
    std::vector<std::string> calls;
    // The pin callback comes first, the row callback second. Both write to calls, which is
    // declared earlier and so outlives the view.
    PlaylistView view({[&](std::int64_t k) { calls.push_back("pin " + std::to_string(k)); },
                       [&](std::int64_t k) { calls.push_back("go " + std::to_string(k)); }},
                      values());
    view.resize(320, 260);
    view.show();
    QApplication::processEvents();
    // Aims 20 pixels from the left edge to hit the row itself. The pin click below gives no point,
    // so Qt clicks the pin's centre.
    QTest::mouseClick(view.row(3), Qt::LeftButton, {}, QPoint(20, view.row(3)->height() / 2));
    QTest::mouseClick(view.pin(3), Qt::LeftButton);
    // Exactly two entries: a pin click must not also reach the row and add "go 3".
    EXPECT_EQ(calls, (std::vector<std::string>{"go 3", "pin 3"}));

    PlaylistListValues noPins = values();
    // The next song is still flagged as chosen, yet without pins its text must read "next" and not
    // "next (chosen)".
    noPins.canPreselectNext = false;
    view.setValues(noPins);
    EXPECT_EQ(view.pin(0), nullptr);
    EXPECT_EQ(view.content().rows[2].nextText, "next");
}

} // namespace
} // namespace cadenzio
