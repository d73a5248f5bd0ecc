/*
 * Checks how a batch of offered files becomes tracks or songs, and how the outcome is told to the
 * user. A plan splits the candidates into planned tracks and skipped files with a reason, using
 * only the kind, the channel count and the places left in the song. The messages, the summary and
 * the sorting of names also depend on the interface language, which is global state; tests that
 * switch it do so through a guard that sets English again.
 */
#include "core/import/MediaImportPlanner.hpp"
#include "core/localization/Localization.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace cadenzio {
namespace {

using Reason = ImportSkipReason;
constexpr auto kMono = TrackKind::audioMono;
constexpr auto kStereo = TrackKind::audioStereo;

// An empty channel count stands for audio that could not be read, and the plan treats a count of 0
// the same way.
ImportCandidate audio(std::string name, std::optional<std::int64_t> channels) {
    return {std::move(name), ImportedMediaKind::audio, channels, 10};
}
// The channel count stays empty here, which does not stop a MIDI file from being planned: only
// audio is judged by its channels.
ImportCandidate ofKind(std::string name, std::optional<ImportedMediaKind> kind) {
    return {std::move(name), kind, std::nullopt, 10};
}

/// Restores English after a test that switches the language.
struct InLanguage {
    explicit InLanguage(AppLanguage language) { Loc::setLanguageForTesting(language); }
    // Goes back to English, not to the language set before, so these guards do not nest. Tests
    // that set no language count on English being in force.
    ~InLanguage() { Loc::setLanguageForTesting(AppLanguage::english); }
};

// A file's own fault is judged before the track limit, so a surround file offered to a full song
// is still reported for its channels. Tracks and skips each keep the order of the candidates.
TEST(MediaImportPlanner, PlansTracksAndSkipsByKindChannelsAndTheTrackLimit) {
    const std::vector<ImportCandidate> mixed = {
        ofKind("notes.txt", std::nullopt),
        ofKind("clip.mov", ImportedMediaKind::video),
        ofKind("groove.mid", ImportedMediaKind::midi),
        audio("lost.wav", std::nullopt),
        audio("empty.wav", 0),
        audio("Vocal.Take.2.wav", 1),
        audio("Keys.flac", 2),
        audio("Surround.wav", 6),
    };
    // Skipped files are named without their last extension, as planned tracks are.
    const std::vector<SkippedImport> mixedSkips = {
        {"notes", Reason::unsupportedFormat()},   {"clip", Reason::videoNotSupportedInBatch()},
        {"lost", Reason::unreadable()},           {"empty", Reason::unreadable()},
        {"Surround", Reason::tooManyChannels(6)},
    };
    const std::vector<ImportCandidate> threeMono = {audio("a.wav", 1), audio("b.wav", 1), audio("c.wav", 1)};
    const struct {
        std::string_view title;
        std::vector<ImportCandidate> candidates;
        // The tracks the song already has. The limit is 64, so 63 leaves one place and 100 leaves
        // none, rather than a negative number of places.
        std::int64_t existing;
        // The number in a planned track is its position in the candidate list, skipped files
        // included: "Vocal.Take.2" is the second track planned but carries 5.
        ImportPlan expected;
    } cases[] = {
        {"every outcome in an empty song",
         mixed,
         0,
         {{{2, "groove", TrackKind::midi}, {5, "Vocal.Take.2", kMono}, {6, "Keys", kStereo}}, mixedSkips}},
        {"a full song: other reasons stay, only would-be tracks hit the limit",
         mixed,
         64,
         {{},
          {{"notes", Reason::unsupportedFormat()},
           {"clip", Reason::videoNotSupportedInBatch()},
           {"groove", Reason::trackLimitReached()},
           {"lost", Reason::unreadable()},
           {"empty", Reason::unreadable()},
           {"Vocal.Take.2", Reason::trackLimitReached()},
           {"Keys", Reason::trackLimitReached()},
           {"Surround", Reason::tooManyChannels(6)}}}},
        {"one place left",
         threeMono,
         63,
         {{{0, "a", kMono}}, {{"b", Reason::trackLimitReached()}, {"c", Reason::trackLimitReached()}}}},
        {"skipped files take no place",
         {audio("bad.wav", 3), audio("a.wav", 1), audio("b.wav", 2)},
         63,
         {{{1, "a", kMono}}, {{"bad", Reason::tooManyChannels(3)}, {"b", Reason::trackLimitReached()}}}},
        {"more than full",
         threeMono,
         100,
         {{},
          {{"a", Reason::trackLimitReached()},
           {"b", Reason::trackLimitReached()},
           {"c", Reason::trackLimitReached()}}}},
        {"nothing offered", {}, 0, {}},
    };
    for (const auto& c : cases) EXPECT_EQ(MediaImportPlanner::plan(c.candidates, c.existing), c.expected) << c.title;
}

TEST(MediaImportPlanner, PlansOneSongPerFileWithoutATrackLimit) {
    std::vector<ImportCandidate> candidates;
    // Even numbers get one channel and odd ones two, which the loop below expects as mono and
    // stereo.
    for (int i = 0; i < 100; ++i) candidates.push_back(audio("Song " + std::to_string(i) + ".wav", 1 + i % 2));
    candidates.push_back(ofKind("clip.mov", ImportedMediaKind::video));
    candidates.push_back(ofKind("groove.mid", ImportedMediaKind::midi));

    const ImportPlan plan = MediaImportPlanner::planSongs(candidates);
    // 100 audio files and one MIDI file, well past the 64 tracks a single song may hold. The test
    // stops here on a mismatch, because the lines below index into the list.
    ASSERT_EQ(plan.tracks.size(), 101u);
    for (std::size_t i = 0; i < 100; ++i) {
        EXPECT_EQ(plan.tracks[i], (PlannedTrack{i, "Song " + std::to_string(i), i % 2 ? kStereo : kMono}));
    }
    // The video at position 100 is skipped but still counted, so the MIDI file sits at index 100
    // of the plan and refers to candidate 101.
    EXPECT_EQ(plan.tracks[100], (PlannedTrack{101, "groove", TrackKind::midi}));
    EXPECT_EQ(plan.skipped, (std::vector<SkippedImport>{{"clip", Reason::videoNotSupportedInBatch()}}));
}

TEST(ImportSkipReason, MessagesInEnglishAndCzech) {
    const struct {
        Reason reason;
        std::string_view english;
        std::string_view czech;
    } cases[] = {
        {Reason::tooManyChannels(6), "6 channels – only mono and stereo are supported for now",
         "Kanály: 6 – zatím jsou podporovány jen mono a stereo"},
        {Reason::unsupportedFormat(), "unsupported format", "nepodporovaný formát"},
        {Reason::unreadable(), "the file cannot be read", "soubor nelze přečíst"},
        {Reason::trackLimitReached(), "the song already has the maximum number of tracks",
         "skladba už má maximální počet stop"},
        {Reason::videoNotSupportedInBatch(), "video is imported through a video track",
         "video se importuje přes video stopu"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.reason.message(), c.english);
        // Set only after the English check and undone at the end of each pass, so the next row
        // starts in English again. The same reason object then answers in Czech: the text is
        // chosen when message() is called, not when the reason is made.
        InLanguage czech(AppLanguage::czech);
        EXPECT_EQ(c.reason.message(), c.czech);
    }
}

// Eight skipped files are listed in full with no closing line; with ten, the first eight are
// listed and the last line counts the other 2.
TEST(MediaImportPlanner, SummaryListsEightSkippedFilesAndCountsTheRest) {
    const auto skips = [](std::size_t count) {
        std::vector<SkippedImport> list;
        for (std::size_t i = 0; i < count; ++i) list.push_back({"f" + std::to_string(i), Reason::unsupportedFormat()});
        return list;
    };
    // Builds the expected list by hand: lines(1, "unsupported format") gives a line break and then
    // "• f0 – unsupported format".
    const auto lines = [](std::size_t count, std::string_view reason) {
        std::string text;
        for (std::size_t i = 0; i < count; ++i) text += "\n• f" + std::to_string(i) + " – " + std::string(reason);
        return text;
    };
    const struct {
        AppLanguage language;
        std::int64_t imported;
        // The caller passes the unit already worded in the right language; the summary puts it in
        // unchanged.
        std::string_view unit;
        std::size_t skipped;
        std::string expected;
    } cases[] = {
        {AppLanguage::english, 3, "tracks", 0, "Imported: 3 tracks."},
        {AppLanguage::english, 0, "songs", 1, "Imported: 0 songs. Skipped 1:" + lines(1, "unsupported format")},
        {AppLanguage::english, 2, "tracks", 8, "Imported: 2 tracks. Skipped 8:" + lines(8, "unsupported format")},
        {AppLanguage::english, 2, "tracks", 10,
         "Imported: 2 tracks. Skipped 10:" + lines(8, "unsupported format") + "\n• … and 2 more"},
        {AppLanguage::czech, 3, "stopy", 0, "Importováno: 3 (stopy)."},
        {AppLanguage::czech, 2, "stopy", 10,
         "Importováno: 2 (stopy). Vynecháno 10:" + lines(8, "nepodporovaný formát") + "\n• … a dalších 2"},
    };
    for (const auto& c : cases) {
        InLanguage language(c.language);
        EXPECT_EQ(MediaImportPlanner::summary(c.imported, c.unit, skips(c.skipped)), c.expected);
    }
}

// Runs of digits compare by their value, so "Track 2" and "Track 02b" both come before "Track 10",
// which plain text order would put ahead of "Track 2".
TEST(MediaImportPlanner, SortsNamesNaturallyByTheInterfaceLanguage) {
    const struct {
        AppLanguage language;
        std::vector<std::string> names;
        std::vector<std::string> expected;
    } cases[] = {
        {AppLanguage::english,
         {"Track 10.wav", "track 1.wav", "Track 2.wav", "Track 02b.wav"},
         {"track 1.wav", "Track 2.wav", "Track 02b.wav", "Track 10.wav"}},
        // Names differing only in case compare equal and keep their order.
        {AppLanguage::english, {"b.wav", "a.wav", "B.wav"}, {"a.wav", "b.wav", "B.wav"}},
        {AppLanguage::english, {"B.wav", "a.wav", "b.wav"}, {"a.wav", "B.wav", "b.wav"}},
        // An accented letter sorts with its base letter, not after "z".
        {AppLanguage::english,
         {"Zebra.wav", "Éclair.wav", "apple.wav", "Eclair.wav"},
         {"apple.wav", "Eclair.wav", "Éclair.wav", "Zebra.wav"}},
        {AppLanguage::english,
         {"Dům.wav", "Čas.wav", "Cesta.wav", "Hora.wav", "Chata.wav"},
         {"Čas.wav", "Cesta.wav", "Chata.wav", "Dům.wav", "Hora.wav"}},
        // Czech: "č" is a letter of its own after "c", and "ch" comes after "h".
        {AppLanguage::czech,
         {"Dům.wav", "Čas.wav", "Cesta.wav", "Hora.wav", "Chata.wav"},
         {"Cesta.wav", "Čas.wav", "Dům.wav", "Hora.wav", "Chata.wav"}},
    };
    for (const auto& c : cases) {
        // Has to be in place before sortedByName runs, since the same five Czech names are
        // expected in a different order under each language.
        InLanguage language(c.language);
        std::vector<ImportCandidate> candidates;
        for (const auto& name : c.names) candidates.push_back(audio(name, 1));
        std::vector<std::string> sorted;
        // Only the names are compared; the kind and channel count are the same for all candidates
        // and cannot affect the order.
        for (const auto& candidate : MediaImportPlanner::sortedByName(candidates)) sorted.push_back(candidate.fileName);
        EXPECT_EQ(sorted, c.expected);
    }
}

} // namespace
} // namespace cadenzio
