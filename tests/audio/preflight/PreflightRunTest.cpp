// A whole run of the pre-show check over a show folder: progress while the files
// are read, the facts asked for afterwards, the report, and a stopped run.
#include "audio/preflight/PreflightRun.hpp"
#include "audio/support/MediaFixtures.hpp"
#include "audio/support/WavFile.hpp"
#include "core/showfiles/ShowBundleIO.hpp"

#include <gtest/gtest.h>

namespace cadenzio {
namespace {

namespace fs = std::filesystem;

// The media path is relative to the show's media folder.
TrackDefinition track(const std::string& name, const std::string& media) {
    return TrackDefinition(Uuid::random(), name, TrackKind::audioStereo, std::nullopt, {}, {}, media);
}

// A saved show on disk with one song of two tracks and one pause. Only mix.wav is written, so
// "Keys" points to a missing file on purpose. The temporary folder is a member, so it lasts as
// long as the document that refers to it.
struct RunShow {
    test::TempFolder folder;
    ShowDocument document;

    RunShow() {
        const fs::path media = ShowBundleIO::mediaDirectory(folder.path());
        fs::create_directories(media);
        testing::writeFloatWav(media / "mix.wav", 48000, 2, testing::noiseSamples(0.5, 48000, 2, 0.3f, 2));
        Song intro;
        intro.id = Uuid::random();
        intro.title = "Intro";
        intro.tracks = {track("Mix", "mix.wav"), track("Keys", "keys.wav")};
        Song pause;
        pause.id = Uuid::random();
        pause.isPause = true;
        document.songs = {intro, pause};
    }
};

// Everything but the saved flag keeps its default, so the audio facts stay unset.
PreflightEnvironment savedShow() {
    PreflightEnvironment environment;
    environment.isShowSaved = true;
    return environment;
}

TEST(PreflightRun, ReadsTheFilesThenAsksForTheFactsAndReports) {
    RunShow show;
    std::vector<PreflightState> states;
    int environmentCalls = 0;
    const PreflightRun::Host host{[&] {
                                      ++environmentCalls;
                                      // Two states mean that both files have been announced. The
                                      // lambda returns a value, so EXPECT is used: a failed ASSERT
                                      // would need a plain return.
                                      EXPECT_EQ(states.size(), 2u) << "the facts come after the files";
                                      return savedShow();
                                  },
                                  [&](const PreflightState& state) { states.push_back(state); }};
    const Date before = Date::now();
    const std::optional<PreflightReport> report = PreflightRun::run(show.document, show.folder.path(), host);
    ASSERT_TRUE(report);
    EXPECT_EQ(environmentCalls, 1);
    // Progress is reported before each file is read and carries the number already done. It
    // therefore runs from 0 of 2 to 1 of 2, with no state for 2 of 2.
    EXPECT_EQ(states, (std::vector<PreflightState>{PreflightState::Running{0, 2, "Intro – Mix"},
                                                   PreflightState::Running{1, 2, "Intro – Keys"}}));
    // The missing file counts as checked too.
    EXPECT_EQ(report->checkedFileCount, 2);
    EXPECT_EQ(report->songCount, 1) << "a pause is not a song";
    EXPECT_GE(report->date, before);
    EXPECT_GE(report->durationSeconds, 0);
    ASSERT_FALSE(report->findings.empty());
    // The missing file leads the report. Its id carries the song's id, and the detail names the
    // track and what is wrong with it.
    const PreflightFinding& first = report->findings.front();
    EXPECT_EQ(first.id, "files-" + show.document.songs.front().id.string());
    EXPECT_EQ(first.detail, "Keys – the file is missing");
}

TEST(PreflightRun, AStoppedRunHasNoReport) {
    RunShow show;
    // The stop is requested from the first progress call, so the run is already under way when it
    // ends. It must then return no report and must not ask the host for facts.
    std::stop_source source;
    bool askedForFacts = false;
    const PreflightRun::Host host{[&] {
                                      askedForFacts = true;
                                      return savedShow();
                                  },
                                  [&](const PreflightState&) { source.request_stop(); }};
    EXPECT_EQ(PreflightRun::run(show.document, show.folder.path(), host, source.get_token()), std::nullopt);
    EXPECT_FALSE(askedForFacts);
}

TEST(PreflightRun, AShowNeverSavedReadsNoFile) {
    RunShow show;
    bool progressed = false;
    const PreflightRun::Host host{[] { return PreflightEnvironment{}; },
                                  [&](const PreflightState&) { progressed = true; }};
    // No folder is passed, so the tracks' relative paths lead nowhere. The run still gives a
    // report, but with no progress and a file count of 0, although mix.wav exists on disk.
    const std::optional<PreflightReport> report = PreflightRun::run(show.document, std::nullopt, host);
    ASSERT_TRUE(report);
    EXPECT_FALSE(progressed);
    EXPECT_EQ(report->checkedFileCount, 0);
    EXPECT_EQ(report->findings.front().id, "show-not-saved");
}

} // namespace
} // namespace cadenzio
