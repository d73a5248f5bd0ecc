/*
 * Checks how a media path is sorted into audio, video or MIDI by its extension, and which tracks
 * each kind may feed. Detection is first pinned by a table of paths; then the extension lists are
 * fed back through the same detection, so that the two cannot drift apart. The last test crosses
 * the three kinds with every track kind the program lists, and takes a pairing as incompatible
 * unless its own table names it.
 */
#include "core/import/ImportedMediaKind.hpp"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace cadenzio {
namespace {

// What counts is the text after the last dot of the last path component. "Live.Set.2024.wav" is
// therefore audio, while "a.wav.txt" and "/x/folder.wav/take" give nothing.
TEST(ImportedMediaKind, DetectsKindByExtensionInAnyCase) {
    const std::optional<ImportedMediaKind> none;
    const struct {
        std::string_view path;
        std::optional<ImportedMediaKind> kind;
    } cases[] = {
        {"/x/Song.WAV", ImportedMediaKind::audio},
        {"song.Mp3", ImportedMediaKind::audio},
        {"a.aiff", ImportedMediaKind::audio},
        {"a.aif", ImportedMediaKind::audio},
        {"a.caf", ImportedMediaKind::audio},
        {"a.FLAC", ImportedMediaKind::audio},
        {"a.m4a", ImportedMediaKind::audio},
        {"Live.Set.2024.wav", ImportedMediaKind::audio},
        {"clip.MOV", ImportedMediaKind::video},
        {"a.mp4", ImportedMediaKind::video},
        {"a.m4v", ImportedMediaKind::video},
        {"a.mkv", ImportedMediaKind::video},
        {"a.avi", ImportedMediaKind::video},
        {"a.webm", ImportedMediaKind::video},
        {"groove.SMF", ImportedMediaKind::midi},
        {"a.mid", ImportedMediaKind::midi},
        {"a.midi", ImportedMediaKind::midi},
        {"notes.txt", none},
        {"readme", none},
        {"take.ogg", none},
        {".wav", none}, // a hidden name without extension
        {"take.", none},
        {"wav", none},
        {"/x/folder.wav/take", none},
        {"a.wav.txt", none},
    };
    for (const auto& c : cases) EXPECT_EQ(ImportedMediaKind::detect(c.path), c.kind) << c.path;
}

TEST(ImportedMediaKind, ListsTheExtensionsItTakesForEachKind) {
    for (const ImportedMediaKind kind : {ImportedMediaKind::audio, ImportedMediaKind::video, ImportedMediaKind::midi}) {
        const std::vector<std::string_view> extensions = ImportedMediaKind::extensions(kind);
        EXPECT_FALSE(extensions.empty());
        // The lists hold extensions without a dot, so "song." supplies it. This direction alone
        // would miss an extension that is detected but not listed.
        for (const std::string_view extension : extensions)
            EXPECT_EQ(ImportedMediaKind::detect("song." + std::string(extension)), kind) << extension;
    }
    // Vector equality makes the order part of the check, so a new audio extension has to be added
    // here in its place.
    EXPECT_EQ(ImportedMediaKind::extensions(ImportedMediaKind::audio),
              (std::vector<std::string_view>{"wav", "aiff", "aif", "caf", "flac", "mp3", "m4a"}));
}

TEST(ImportedMediaKind, FeedsOnlyTracksOfItsOwnKind) {
    // Every pairing not listed here is incompatible: no media fits LTC, MTC or click tracks.
    const std::pair<ImportedMediaKind, TrackKind> compatible[] = {
        {ImportedMediaKind::audio, TrackKind::audioMono},
        {ImportedMediaKind::audio, TrackKind::audioStereo},
        {ImportedMediaKind::video, TrackKind::video},
        {ImportedMediaKind::midi, TrackKind::midi},
    };
    for (const ImportedMediaKind media :
         {ImportedMediaKind::audio, ImportedMediaKind::video, ImportedMediaKind::midi}) {
        // A track kind added later joins the loop by itself and is expected to be incompatible
        // until the table above lists it. The media kinds are written out by hand and need a new
        // entry.
        for (const TrackKind track : TrackKind::allCases()) {
            bool expected = false;
            for (const auto& [m, t] : compatible) expected = expected || (m == media && t == track);
            EXPECT_EQ(media.isCompatible(track), expected)
                << "media " << static_cast<int>(media) << ", track " << track.rawValue();
        }
    }
}

} // namespace
} // namespace cadenzio
