// The rules of the pre-show check beyond the texts of each finding: the files it
// reads, caps of its lists, thresholds, the choice of a monitor rate, routing and
// output numbers, the playlist it looks at, and the order of its findings.
#include "PreflightShowFixture.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <limits>

namespace cadenzio {
namespace {

using namespace testing;
using Action = PreflightAction;

// Matches whole ids, so "files-" would not find "files-ok". A finding that carries the id of a
// song, track or group needs that id appended, as in "files-" + introID.string(); for a whole
// family of findings use withPrefix() instead.
bool has(const std::vector<std::string>& ids, const std::string& id) {
    return std::find(ids.begin(), ids.end(), id) != ids.end();
}

// Keeps the matches in the order of the findings. A test that compares the result with a full list
// therefore also proves that no other finding of that family exists, and an empty result proves
// that the family is absent.
std::vector<std::string> withPrefix(const std::vector<std::string>& ids, const std::string& prefix) {
    std::vector<std::string> matching;
    for (const std::string& id : ids)
        if (id.starts_with(prefix)) matching.push_back(id);
    return matching;
}

// files() needs nothing but the document. Of the tracks added here it leaves out Keys (no path),
// "Empty path" (an empty string counts as no path) and the click and both timecode tracks,
// although those three have a path. Mono or stereo audio, MIDI and video with a path stay in.
TEST(PreflightCheckerFiles, ListsRecordedAudioMIDIAndVideoTracksInDocumentOrder) {
    PreflightShow show = cleanShow();
    show.addTrack(12, "Keys", TrackKind::audioMono, std::nullopt);
    show.addTrack(13, "Lights", TrackKind::midi, "lights.mid");
    show.addTrack(14, "Film", TrackKind::video, "film.mov");
    show.addTrack(15, "Click", TrackKind::click, "click.wav");
    show.addTrack(16, "LTC", TrackKind::timecodeLTC, "ltc.wav");
    show.addTrack(17, "MTC", TrackKind::timecodeMTC, "mtc.wav");
    show.addTrack(18, "Empty path", TrackKind::audioStereo, "");
    // Being a pause does not hide a song's recordings: Room is expected in the list under the id
    // of the pause, after the tracks of the first song.
    Song pause;
    pause.id = fixedID(3);
    pause.isPause = true;
    pause.tracks.emplace_back(fixedID(19), "Room", TrackKind::audioStereo, std::nullopt, OutputRouting{},
                              TrackMixState{}, "room.wav");
    // The document gets a copy of the song, so its track has to be in place before this line.
    show.document.songs.push_back(pause);

    // Whole entries are compared: track id, song id, track name, kind and path. The order is that
    // of the songs and, within a song, that of its tracks, not that of the kinds.
    EXPECT_EQ(PreflightChecker::files(show.document),
              (std::vector<PreflightFile>{{mixID, introID, "Mix", TrackKind::audioStereo, "intro.wav"},
                                          {fixedID(13), introID, "Lights", TrackKind::midi, "lights.mid"},
                                          {fixedID(14), introID, "Film", TrackKind::video, "film.mov"},
                                          {fixedID(19), fixedID(3), "Room", TrackKind::audioStereo, "room.wav"}}));
}

// The detail names at most six files, and what is left over becomes one closing line. The cases
// sit on the edge: 6 files need no such line, 7 leave 1 over and 8 leave 2.
TEST(PreflightCheckerFiles, DetailListsSixBadFilesThenCountsTheRest) {
    struct Case {
        int badFiles;
        std::optional<std::string> moreLine;
    };
    for (const Case& c : std::vector<Case>{{6, std::nullopt}, {7, "… and 1 more"}, {8, "… and 2 more"}}) {
        PreflightShow show = cleanShow();
        // Mix is the first bad file and the one that is unreadable, so a single detail shows both
        // wordings.
        show.fileStatus[mixID] = PreflightFileStatus::unreadable;
        // Starts at 1 because Mix already counts as one. For 7 bad files this adds T1 to T6; Mix
        // and T1 to T5 fill the six lines, and T6 is the "1 more".
        for (int i = 1; i < c.badFiles; ++i) {
            // The added tracks share one path and still count separately, because the status is
            // looked up by track id and not by path.
            show.addTrack(100 + i, "T" + std::to_string(i), TrackKind::audioMono, "t.wav");
            show.fileStatus[fixedID(100 + i)] = PreflightFileStatus::missing;
        }
        const auto findings = show.findings();
        const PreflightFinding* finding = PreflightShow::find(findings, "files-" + introID.string());
        ASSERT_NE(finding, nullptr);
        // The title counts all bad files, also those that the detail no longer names.
        EXPECT_EQ(finding->title, "Song “Intro”: " + std::to_string(c.badFiles) + " track(s) cannot be played");
        // This part of the text is the same in all three cases, since each has at least six bad
        // files; just the closing line differs.
        std::string expected = "Mix – the file is damaged or cannot be read\nT1 – the file is missing\nT2 – the file "
                               "is missing\nT3 – the file is missing\nT4 – the file is missing\nT5 – the file is "
                               "missing";
        if (c.moreLine) expected += "\n" + *c.moreLine;
        EXPECT_EQ(finding->detail, expected) << c.badFiles;
        // One bad file is enough to take away the message that all recordings can be played.
        EXPECT_FALSE(PreflightShow::find(findings, "files-ok"));
    }
}

// The status map may hold more than the check asks for. Just the tracks that files() lists are
// looked up in it, so an entry for another track can neither cause a fault nor spoil the good
// result.
TEST(PreflightCheckerFiles, StatusesOfUnlistedTracksAreIgnoredAndAMIDIFileCounts) {
    PreflightShow show = cleanShow();
    show.addTrack(15, "Click", TrackKind::click, "click.wav");
    // The click has a path, but files() does not list clicks, so this missing file must not be
    // reported.
    show.fileStatus[fixedID(15)] = PreflightFileStatus::missing;
    show.fileStatus[fixedID(99)] = PreflightFileStatus::missing; // no such track
    EXPECT_TRUE(has(show.ids(), "files-ok"));

    // A MIDI file is listed by files(), so unlike the click above its status counts. The same
    // status, missing, now leads to a finding for the song.
    show.addTrack(13, "Lights", TrackKind::midi, "lights.mid").midiDestinationID = "1";
    show.fileStatus[fixedID(13)] = PreflightFileStatus::missing;
    const auto findings = show.findings();
    ASSERT_NE(PreflightShow::find(findings, "files-" + introID.string()), nullptr);
    // The detail holds the bad file alone. Mix belongs to the same song, was read well and is not
    // named.
    EXPECT_EQ(PreflightShow::find(findings, "files-" + introID.string())->detail, "Lights – the file is missing");
}

TEST(PreflightCheckerFiles, FilesNotReadAreNeverReportedAsReadCompletely) {
    // A reading that was stopped, or that skipped files, leaves them without a status.
    PreflightShow show = cleanShow();
    show.addTrack(12, "Piano", TrackKind::audioStereo, "piano.wav");
    // No entry in the map is a state of its own: the file counts as not read, which is neither
    // good nor missing. Mix still has its good status, so one unread file out of two is enough to
    // replace "files-ok" by "files-unchecked".
    show.fileStatus.erase(fixedID(12));
    auto ids = show.ids();
    EXPECT_FALSE(has(ids, "files-ok"));
    EXPECT_TRUE(has(ids, "files-unchecked"));

    // Alongside a song with bad files, the unread ones are still said.
    show.fileStatus[mixID] = PreflightFileStatus::missing;
    // Mix is now missing and Piano still unread, so both findings have to appear side by side. If
    // a bad file silenced the other message, the user would repair Mix and never learn that Piano
    // was not looked at.
    ids = show.ids();
    EXPECT_TRUE(has(ids, "files-" + introID.string()));
    EXPECT_TRUE(has(ids, "files-unchecked"));
    EXPECT_FALSE(has(ids, "files-ok"));

    // Everything read: counted as read completely, files and distinct songs.
    show.fileStatus[mixID] = PreflightFileStatus::ok;
    show.fileStatus[fixedID(12)] = PreflightFileStatus::ok;
    const auto findings = show.findings();
    ASSERT_NE(PreflightShow::find(findings, "files-ok"), nullptr);
    // Both files belong to Intro, so the songs are counted once each and not once per file: 2
    // files, 1 song.
    EXPECT_EQ(PreflightShow::find(findings, "files-ok")->detail, "2 files in 1 songs were read completely.");
}

// An unsaved show gets no finding about files at all, not even "files-unchecked", although the
// statuses are cleared here. In a saved show the same empty map would give that warning.
TEST(PreflightCheckerFiles, NothingBeforeTheFirstSaveOrWithoutMedia) {
    PreflightShow show = cleanShow();
    show.environment.isShowSaved = false;
    show.fileStatus.clear();
    EXPECT_TRUE(withPrefix(show.ids(), "files-").empty());

    // Starts again from a clean show, because the first half left this one unsaved and without
    // statuses, which would hide the findings for another reason.
    show = cleanShow();
    // With the path gone from its one recording the show has nothing to read. That must give
    // silence, not the statement that all recordings can be played.
    show.mix().mediaRelativePath.reset();
    EXPECT_TRUE(withPrefix(show.ids(), "files-").empty());
}

TEST(PreflightChecker, EmptyUnsavedDocumentYieldsWhatTheEnvironmentCauses) {
    // Calls the checker with default values, without the fixture. The empty third argument stands
    // for the file statuses. Each default acts as "not there": not saved, no sound card, no
    // playlist, not kept awake, no remote device.
    const std::vector<PreflightFinding> findings =
        PreflightChecker::findings(ShowDocument{}, PreflightEnvironment{}, {});
    std::vector<std::string> ids;
    for (const PreflightFinding& finding : findings) ids.push_back(finding.id);
    // The order is problems first (show-not-saved, audio-none), then warnings (playlist-empty,
    // awake-off), then the one ok finding. An empty document yields no finding about songs, files,
    // groups or video.
    EXPECT_EQ(ids,
              (std::vector<std::string>{"show-not-saved", "audio-none", "playlist-empty", "awake-off", "remote-info"}));
}

// The sort has to be stable: findings of equal severity keep the order in which their groups were
// checked. An unstable sort could swap "unsaved" and "awake-off", both warnings, and the list
// would change without a change in the show.
TEST(PreflightChecker, SortsBySeverityKeepingTheGroupOrder) {
    PreflightShow show = cleanShow();
    show.environment.hasUnsavedChanges = true;                                     // save group, warning
    show.band().mix.isMuted = true;                                                // mute group, warning
    show.environment.countdownMonitor = PreflightVideoMonitor::Connected{"Stage"}; // countdown, ok
    show.environment.outputsShareMonitor = true;                                   // countdown, problem
    show.environment.keepAwake = false;                                            // system, warning
    show.environment.audioDeviceSampleRate = 48000;                                // system, ok
    show.fileStatus[mixID] = PreflightFileStatus::missing;                         // files, problem
    // Two problems, three warnings and five ok findings, each block in group order. The missing
    // file was set last above and still comes first, so the order in which faults arise plays no
    // part. The full list also proves that "awake-ok" and "files-ok" gave way to the faults.
    EXPECT_EQ(show.ids(), (std::vector<std::string>{"files-" + introID.string(), "outputs-same-monitor", "unsaved",
                                                    "group-muted-" + bandID.string(), "awake-off", "audio-ok",
                                                    "countdown-ok", "playlist-ok", "rate-ok", "remote-info"}));
}

// The lists of tracks without a recording and of muted tracks stop after six names and add no line
// about the rest, unlike the list of bad files. The list of groups on a shared output has no such
// cap.
TEST(PreflightChecker, ListCapsInDetails) {
    PreflightShow show = cleanShow();
    // Mix takes the first place among the muted tracks, so just five of the seven M tracks still
    // fit.
    show.mix().mix.isMuted = true;
    // Seven is one more than the cap. The two kinds of tracks alternate in the song, so each list
    // also has to pick its own: E tracks have no recording and are not muted, M tracks have a
    // recording and are muted.
    for (int i = 1; i <= 7; ++i) {
        show.addTrack(100 + i, "E" + std::to_string(i), TrackKind::audioMono, std::nullopt);
        show.addTrack(200 + i, "M" + std::to_string(i), TrackKind::audioMono, "m.wav").mix.isMuted = true;
    }
    const auto findings = show.findings();
    EXPECT_EQ(PreflightShow::find(findings, "song-empty-tracks-" + introID.string())->detail, "E1, E2, E3, E4, E5, E6");
    EXPECT_EQ(PreflightShow::find(findings, "tracks-muted-" + introID.string())->detail, "Mix, M1, M2, M3, M4, M5");

    // The users of a shared output are all named.
    PreflightShow shared = cleanShow();
    for (int i = 1; i <= 7; ++i) {
        // The copy keeps the outputs of Band, so all eight groups meet on the same outputs. A new
        // id and name are needed to tell them apart.
        TrackGroup group = shared.band();
        group.id = fixedID(300 + i);
        group.name = "G" + std::to_string(i);
        shared.document.groups.push_back(group);
        // Each group needs a track of its own, because a group that no track uses is left out of
        // the check for shared outputs.
        shared.addTrack(400 + i, "T", TrackKind::audioStereo, "t.wav", group.id);
    }
    const auto sharedFindings = shared.findings();
    // The number in the id counts from zero, so this is the output that the texts call 1. All
    // eight names are expected, in the order of the groups.
    EXPECT_EQ(PreflightShow::find(sharedFindings, "output-shared-0")->detail, "Band, G1, G2, G3, G4, G5, G6, G7");
}

// The prefix "song-empty" covers both findings, the one for a song without tracks and the one for
// tracks without a recording. Three things must cause neither: a click without media, a MIDI track
// without media and a pause that has no tracks.
TEST(PreflightChecker, StructureIgnoresPausesAndTracksThatNeedNoRecording) {
    PreflightShow show = cleanShow();
    show.mix().kind = TrackKind::click;
    show.mix().mediaRelativePath.reset();
    show.addTrack(13, "Lights", TrackKind::midi, std::nullopt);
    Song pause;
    pause.id = fixedID(3);
    pause.isPause = true;
    // An ordinary song without tracks would be reported as silent at this point. isPause is what
    // spares this one.
    show.document.songs.push_back(pause);
    const auto ids = show.ids();
    EXPECT_TRUE(withPrefix(ids, "song-empty").empty());
}

TEST(PreflightChecker, OutputNumbersAndTheCardsChannelCount) {
    struct Case {
        GroupOutputLayout layout;
        // Counted from zero, while the texts count from one; -1 is a side that is not connected.
        std::vector<int> outputs;
        std::int64_t cardChannels;
        std::optional<std::string> outputList; ///< none: the card has the outputs
    };
    // A card with 5 channels has the outputs 0 to 4, so {3, 4} fits and {4, 5} does not. The text
    // names the group's whole setting, also a part that the card has: {4, 7} becomes "5 + 8". Two
    // rising neighbours become a range, "5–6"; other pairs are joined with a plus in their own
    // order, so {5, 4} gives "6 + 5". A side of -1 is left out: {-1, 6} gives "7".
    const std::vector<Case> cases{
        {GroupOutputLayout::stereo, {4, 5}, 5, "5–6"},   {GroupOutputLayout::stereo, {3, 4}, 5, std::nullopt},
        {GroupOutputLayout::stereo, {4, 7}, 5, "5 + 8"}, {GroupOutputLayout::mono, {3}, 3, "4"},
        {GroupOutputLayout::mono, {3}, 4, std::nullopt}, {GroupOutputLayout::stereo, {-1, 6}, 6, "7"},
        {GroupOutputLayout::stereo, {5, 4}, 5, "6 + 5"},
    };
    for (const Case& c : cases) {
        PreflightShow show = cleanShow();
        show.band().outputLayout = c.layout;
        show.band().outputChannels = c.outputs;
        show.environment.audioDeviceChannelCount = c.cardChannels;
        const auto findings = show.findings();
        const PreflightFinding* finding = PreflightShow::find(findings, "audio-channels-" + bandID.string());
        // Rows without a text are the other side of the limit: the highest output used is the last
        // one of the card, as with {3} on 4 channels.
        if (!c.outputList) {
            EXPECT_EQ(finding, nullptr) << c.outputs.front();
            continue;
        }
        ASSERT_NE(finding, nullptr) << *c.outputList;
        EXPECT_EQ(finding->detail, "It is set to output " + *c.outputList + ", but the card has only " +
                                       std::to_string(c.cardChannels) + " outputs.");
    }
}

// An unused group cannot be heard, so wrong outputs do no harm; its mute is still worth telling.
// The group here is faulty in three ways, and just the mute may appear.
TEST(PreflightChecker, GroupsNoTrackUsesAreOnlyCheckedForMutes) {
    PreflightShow show = cleanShow();
    TrackGroup idle = show.band();
    idle.id = fixedID(22);
    // Output 40 is far beyond the 2 channels set below, and -1 leaves one side open. In a group
    // with tracks these would give "audio-channels-" and "group-half-" findings.
    idle.outputChannels = std::vector<int>{40, -1};
    idle.mix.isMuted = true;
    show.document.groups.push_back(idle);
    show.environment.audioDeviceChannelCount = 2;
    // The full list is compared so that an unexpected finding about the idle group fails the test.
    // "audio-ok" in it shows that Band fits on a card with 2 channels and that the idle group does
    // not count against the card.
    EXPECT_EQ(show.ids(), (std::vector<std::string>{"group-muted-" + fixedID(22).string(), "files-ok", "audio-ok",
                                                    "playlist-ok", "awake-ok", "remote-info"}));
}

TEST(PreflightChecker, RoutingOfHalfGroupsUnknownGroupsAndClicks) {
    PreflightShow show = cleanShow();
    // A half-connected group still shares the output it uses.
    show.band().outputChannels = std::vector<int>{-1, 3};
    // A copy of Band with its own id and name; its outputs are replaced below so that the two
    // groups meet on output 3 and nowhere else.
    TrackGroup other = show.band();
    other.id = fixedID(22);
    other.name = "Other";
    other.outputChannels = std::vector<int>{3, 4};
    show.document.groups.push_back(other);
    // Without this track Other would be unused, and no shared output would be found.
    show.addTrack(12, "Piano", TrackKind::audioStereo, "piano.wav", fixedID(22));
    // A click without media or group has no group; an audio track without media needs none;
    // a group id that names no group counts as none.
    show.addTrack(15, "Click", TrackKind::click, std::nullopt, std::nullopt);
    show.addTrack(16, "Guide", TrackKind::audioMono, std::nullopt, std::nullopt);
    show.addTrack(17, "Bass", TrackKind::audioMono, "bass.wav", fixedID(99));

    const auto findings = show.findings();
    // The hyphen in "output-" matters: it keeps out "outputs-same-monitor", which is about screens
    // and not about routing.
    std::vector<std::string> routing;
    for (const PreflightFinding& finding : findings)
        if (finding.id.starts_with("track-no-group-") || finding.id.starts_with("group-") ||
            finding.id.starts_with("output-"))
            routing.push_back(finding.id);
    // All four are warnings, so this is the order of the checks: tracks without a group, then
    // half-connected groups, then shared outputs. Guide (16) is absent because it has no
    // recording, and so is the unconnected side -1, which is not an output that could be shared.
    EXPECT_EQ(routing, (std::vector<std::string>{"track-no-group-" + fixedID(15).string(),
                                                 "track-no-group-" + fixedID(17).string(),
                                                 "group-half-" + bandID.string(), "output-shared-3"}));
    EXPECT_EQ(PreflightShow::find(findings, "output-shared-3")->title, "Output 4 is used by several groups");
    EXPECT_EQ(PreflightShow::find(findings, "output-shared-3")->detail, "Band, Other");
}

TEST(PreflightChecker, MIDITracksCountWithAFileOrEvents) {
    PreflightShow show = cleanShow();
    // The reference is used at once and not again. A later addTrack() may move the tracks in
    // memory, so the steps below fetch the track anew with tracks.back().
    TrackDefinition& silent = show.addTrack(13, "Lights", TrackKind::midi, std::nullopt);
    // An event list that exists but is empty counts as no content. Without a file either, the
    // track sends nothing, and its lack of a destination is not worth a warning.
    silent.midiEvents = std::vector<MIDIControlEvent>{};
    EXPECT_TRUE(withPrefix(show.ids(), "midi-").empty());

    // One event is enough to make the track count, even without a file. From here on the
    // destination matters.
    show.intro().tracks.back().midiEvents = std::vector<MIDIControlEvent>{
        MIDIControlEvent(fixedID(80), 0, MIDIControlEvent::Kind::programChange, 1, 5, 0, 0)};
    // An empty string is treated like no destination: the finding is "midi-none-", not
    // "midi-missing-", which is meant for a destination that is chosen but not connected.
    show.intro().tracks.back().midiDestinationID = "";
    EXPECT_EQ(withPrefix(show.ids(), "midi-"), (std::vector<std::string>{"midi-none-" + fixedID(13).string()}));

    // Has to come before Fog is added, because after that tracks.back() is Fog and no longer
    // Lights.
    show.intro().tracks.back().midiDestinationID = "7";
    show.addTrack(14, "Fog", TrackKind::midi, "fog.mid").midiDestinationID = "8";
    show.environment.midiDestinationIDs = {"7", "8"};
    const auto findings = show.findings();
    ASSERT_NE(PreflightShow::find(findings, "midi-ok"), nullptr);
    // The count of 2 needs both ways in: Lights counts by its event, Fog by its file.
    EXPECT_EQ(PreflightShow::find(findings, "midi-ok")->title, "MIDI: 2 track(s) have their output connected");
}

// Frame rates against the monitor's refresh rate and the rates it offers.
TEST(PreflightChecker, VideoRatesChooseTheBestMonitorRateOrAConversion) {
    struct Case {
        std::string name;
        double refresh;
        std::vector<double> options;
        std::vector<double> rates; ///< one video track each
        // Same length and order as the rates. None stands for a video that needs neither another
        // monitor rate nor a conversion for even playback.
        std::vector<std::optional<PreflightAction>> fpsActions;
        // In each row this is true exactly where no action is expected: a video that plays
        // unevenly gets the finding about its rate, and the others get the softer one about the
        // missing conversion.
        std::vector<bool> unconverted;
    };
    using A = PreflightAction;
    // A video plays evenly when the refresh rate is close to a multiple of its frame rate: 60 / 25
    // = 2.4 is uneven, 50 / 25 = 2 is even, 60 / 29.97 = 2.002 is close enough. Switching is
    // offered if one rate suits all videos: 50 fails for 30 fps (1.67) and 60 for 25 fps, so that
    // pair has to convert. Among 100, 75 and 50 the smallest wins. Conversion follows the monitor:
    // hz50 at 75 Hz, hz60 at 60 or 59.94 Hz.
    const std::vector<Case> cases{
        {"25 fps on 60 Hz, 50 offered", 60, {50, 60}, {25}, {A::SwitchVideoMonitor{50}}, {false}},
        {"25 and 30 fps on 60 Hz: no rate fits both",
         60,
         {50, 60},
         {25, 30},
         {A::ConvertVideos{VideoOutputRateFamily::hz60}, std::nullopt},
         {false, true}},
        {"the smallest good rate, not the first", 59.94, {100, 75, 50}, {25}, {A::SwitchVideoMonitor{50}}, {false}},
        {"a monitor at a multiple of 25 Hz converts for 50 Hz",
         75,
         {},
         {30},
         {A::ConvertVideos{VideoOutputRateFamily::hz50}},
         {false}},
        {"29.97 fps plays evenly at 60 Hz", 60, {}, {29.97}, {std::nullopt}, {true}},
        {"25 fps does not at 59.94 Hz", 59.94, {}, {25}, {A::ConvertVideos{VideoOutputRateFamily::hz60}}, {false}},
        {"a rate of 0 excludes no option; an option of 0 is never offered",
         60,
         {0, 50},
         {0, 25},
         {std::nullopt, A::SwitchVideoMonitor{50}},
         {true, false}},
        {"only an option of 0", 60, {0}, {25}, {A::ConvertVideos{VideoOutputRateFamily::hz60}}, {false}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PreflightShow show = cleanShow();
        show.environment.videoMonitor = PreflightVideoMonitor::Connected{"Projector"};
        show.environment.videoOutputRefreshHz = c.refresh;
        show.environment.videoMonitorRefreshOptions = c.options;
        // All videos go in before the check runs, because the offered monitor rate depends on all
        // their frame rates together.
        for (std::size_t i = 0; i < c.rates.size(); ++i) {
            // The tracks get the ids 50, 51 and so on. The frame rates are stored by these ids,
            // and the results below are looked up by them.
            const int number = 50 + static_cast<int>(i);
            show.addTrack(number, "V", TrackKind::video, "v.mov");
            show.environment.videoFrameRates[fixedID(number)] = c.rates[i];
        }
        const auto findings = show.findings();
        for (std::size_t i = 0; i < c.rates.size(); ++i) {
            const std::string track = fixedID(50 + static_cast<int>(i)).string();
            const PreflightFinding* fps = PreflightShow::find(findings, "video-fps-" + track);
            // A missing finding is compared as no action, which is how the table writes a video
            // that plays evenly.
            EXPECT_EQ(fps ? fps->action : std::nullopt, c.fpsActions[i]) << i;
            EXPECT_EQ(PreflightShow::find(findings, "video-unconverted-" + track) != nullptr, c.unconverted[i]) << i;
        }
    }
}

TEST(PreflightChecker, VideoWithoutKnownRateOrRefreshRateOrConversionNeedsNothing) {
    PreflightShow show = cleanShow();
    show.environment.videoMonitor = PreflightVideoMonitor::Connected{"Projector"};
    show.addTrack(14, "Film", TrackKind::video, "film.mov");
    show.environment.videoOutputRefreshHz = 60;
    // The table of frame rates has no entry for Film yet. Nothing can be said about its playback,
    // so the connected monitor is the one thing to report.
    EXPECT_EQ(withPrefix(show.ids(), "video-"), (std::vector<std::string>{"video-ok"})); // no known rate

    show.environment.videoFrameRates[fixedID(14)] = 30;
    // At 30 fps on 60 Hz the one possible complaint is the missing conversion, and this entry
    // takes it away.
    show.environment.convertedVideoTrackIDs = {fixedID(14)};
    EXPECT_EQ(withPrefix(show.ids(), "video-"), (std::vector<std::string>{"video-ok"})); // converted

    show.environment.videoFrameRates[fixedID(14)] = 25;
    // No refresh rate and a rate of 0 both mean that it is not known. Film stays marked as
    // converted from the step above, so a finding here could come from judging 25 fps against such
    // a value.
    for (const std::optional<double> refresh : {std::optional<double>(), std::optional<double>(0)}) {
        show.environment.videoOutputRefreshHz = refresh;
        EXPECT_EQ(withPrefix(show.ids(), "video-"), (std::vector<std::string>{"video-ok"}));
    }

    // Without a video recording no monitor matters.
    show.mix().kind = TrackKind::audioStereo;
    // Film was added last, so this removes the one video track. A missing monitor, a problem for a
    // show with video, must then go unmentioned.
    show.intro().tracks.pop_back();
    show.environment.videoMonitor = PreflightVideoMonitor::Missing{};
    EXPECT_TRUE(withPrefix(show.ids(), "video-").empty());
}

TEST(PreflightChecker, CountdownNeedsAChosenMonitor) {
    PreflightShow show = cleanShow();
    // The flag alone has no effect: as long as no countdown monitor is chosen, there is nothing
    // the video could share a screen with.
    show.environment.outputsShareMonitor = true;
    EXPECT_TRUE(withPrefix(show.ids(), "countdown-").empty());
    EXPECT_FALSE(has(show.ids(), "outputs-same-monitor"));

    // Missing means chosen but not plugged in, which is different from not chosen. That is enough
    // for the flag set above to count.
    show.environment.countdownMonitor = PreflightVideoMonitor::Missing{};
    // Kept in a variable because the two searches must run over the same list; iterators into two
    // separate results could not be compared.
    const auto ids = show.ids();
    const auto missing = std::find(ids.begin(), ids.end(), "countdown-missing");
    const auto shared = std::find(ids.begin(), ids.end(), "outputs-same-monitor");
    ASSERT_NE(missing, ids.end());
    ASSERT_NE(shared, ids.end());
    EXPECT_LT(shared, missing); // the problem sorts first
}

TEST(PreflightChecker, PlaylistChoiceCountsAndTotalTime) {
    PreflightShow show = cleanShow();
    // This reference is good until another playlist is added below, since that may move the
    // playlists in memory. All changes to the set are therefore made before that.
    Playlist& set = show.document.playlists.front();
    // The first two of the four are skipped. With the item already in the set, three playable
    // entries of Intro remain.
    for (int i = 0; i < 4; ++i) set.items.push_back({fixedID(60 + i), introID, std::nullopt, i < 2});
    set.items.push_back({fixedID(70), fixedID(99), std::nullopt, false}); // its song is gone
    set.loops = true;
    // A copy with its own id and no items. It is not the first playlist, so it shows which one the
    // check looks at.
    Playlist other = set;
    other.id = fixedID(32);
    other.items.clear();
    show.document.playlists.push_back(other);
    show.environment.activePlaylistID = fixedID(77); // matches none: the first playlist

    auto findings = show.findings();
    ASSERT_NE(PreflightShow::find(findings, "playlist-ok"), nullptr);
    // Four songs: three times Intro plus the entry whose song is gone, which still counts as an
    // entry. The two skipped ones are left out and reported in a finding of their own.
    EXPECT_EQ(PreflightShow::find(findings, "playlist-ok")->title, "Playlist “Set”: 4 songs");
    // Three times 4:05 is 12:15. The entry without a song adds no time, and the skipped ones do
    // not either.
    EXPECT_EQ(PreflightShow::find(findings, "playlist-ok")->detail, "Total time 12:15.");
    EXPECT_EQ(PreflightShow::find(findings, "playlist-skipped")->title, "2 song(s) are skipped in the playlist");
    EXPECT_EQ(PreflightShow::find(findings, "playlist-loop"), nullptr); // loops only in Full mode

    // The active id now names the copy without items, so the full first playlist no longer hides
    // that the chosen one is empty.
    show.environment.activePlaylistID = fixedID(32);
    EXPECT_TRUE(has(show.ids(), "playlist-empty"));
    // The active id still names a playlist that no longer exists. With none left to fall back on,
    // the finding is the same as for an empty one.
    show.document.playlists.clear();
    EXPECT_TRUE(has(show.ids(), "playlist-empty"));
}

TEST(PreflightChecker, SampleRateThresholdsAndKilohertzTexts) {
    struct Case {
        std::optional<double> rate;
        // The rate before the change; it is reported just when the present rate is known as well.
        std::optional<double> changedFrom;
        std::vector<std::string> titles;
    };
    // Half a hertz off still counts as 48 or 44.1 kHz, one hertz off does not, although 48001 is
    // also written as "48 kHz". The text rounds and the judgement does not, so a title alone
    // cannot tell the two findings apart. No rate, 0 and NaN count as not known and give nothing,
    // even with an earlier rate at hand.
    const std::vector<Case> cases{
        {48000.5, std::nullopt, {"The sound card runs at 48 kHz"}},
        {48001, std::nullopt, {"The sound card runs at 48 kHz"}},
        {44099.5, std::nullopt, {"The sound card runs at 44.1 kHz"}},
        {96000, std::nullopt, {"The sound card runs at 96 kHz"}},
        {88200,
         96000,
         {"The sound card runs at 88.2 kHz", "The sound card changed its sample rate from 96 to 88.2 kHz"}},
        {std::nullopt, 48000, {}},
        {0, 48000, {}},
        {std::numeric_limits<double>::quiet_NaN(), std::nullopt, {}},
    };
    // Runs parallel to the cases above by index. A new case needs its entry at the same place in
    // both lists.
    const std::vector<std::string> expectedIDs[] = {
        {"rate-ok"}, {"rate-unusual"}, {"rate-ok"}, {"rate-unusual"}, {"rate-unusual", "rate-changed"}, {}, {}, {}};
    for (std::size_t i = 0; i < cases.size(); ++i) {
        PreflightShow show = cleanShow();
        show.environment.audioDeviceSampleRate = cases[i].rate;
        show.environment.audioSampleRateChangedFrom = cases[i].changedFrom;
        std::vector<std::string> ids;
        std::vector<std::string> titles;
        for (const PreflightFinding& finding : show.findings())
            if (finding.id.starts_with("rate-")) {
                ids.push_back(finding.id);
                titles.push_back(finding.title);
            }
        // Both sides are sorted because the order of the rate findings is not the subject here;
        // 88200 Hz after 96000 Hz gives two of them.
        std::sort(ids.begin(), ids.end());
        std::vector<std::string> expected = expectedIDs[i];
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(ids, expected) << i;
        std::sort(titles.begin(), titles.end());
        std::vector<std::string> expectedTitles = cases[i].titles;
        std::sort(expectedTitles.begin(), expectedTitles.end());
        EXPECT_EQ(titles, expectedTitles) << i;
    }
}

TEST(PreflightChecker, PerformanceThresholds) {
    struct Case {
        double peak;
        std::int64_t dropouts;
        double memory;
        std::vector<std::string> titles; ///< of the performance findings, in group order
    };
    // Both values stand for a figure that could not be measured. A plain comparison would handle
    // them differently: NaN is never at or above a limit, while infinity is above each one.
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double infinity = std::numeric_limits<double>::infinity();
    // The limits themselves count as too high: 0.7 for the audio load and 0.6 for the memory. The
    // exact figure decides, not the rounded one, so 0.695 is shown as 70 % and is still fine. A
    // peak of 0 gives no finding, not even a good one, and 1.5 is shown as 150 % without a cap.
    const std::vector<Case> cases{
        {0.7, 0, 0.6, {"The audio load reached 70 %", "The app uses 60 % of the computer's memory"}},
        {0.694, 1, 0.59, {"Audio load is fine (peak 69 %)", "1 audio dropout(s) since the last reset"}},
        {0.695, 0, 0, {"Audio load is fine (peak 70 %)"}},
        {0, 0, 0, {}},
        {1.5, 0, 1.0, {"The audio load reached 150 %", "The app uses 100 % of the computer's memory"}},
        // Figures that are not finite numbers count as not measured.
        {nan, 0, nan, {}},
        {infinity, 0, infinity, {}},
    };
    for (const Case& c : cases) {
        PreflightShow show = cleanShow();
        show.environment.performance = PreflightPerformance{c.peak, c.dropouts, c.memory, 512};
        std::vector<std::string> titles;
        const auto findings = show.findings();
        // Asks for the ids in a fixed order, so the titles do not depend on the sorting by
        // severity. For 0.694 with one dropout the list of findings has the warning first, while
        // the table names the ok finding first.
        for (const char* id : {"perf-audio-high", "perf-audio-ok", "perf-dropouts", "perf-memory"})
            if (const PreflightFinding* finding = PreflightShow::find(findings, id)) titles.push_back(finding->title);
        EXPECT_EQ(titles, c.titles) << c.peak << " " << c.memory;
    }
    // No performance figures at all must be as silent as figures of zero.
    PreflightShow unmeasured = cleanShow();
    EXPECT_TRUE(withPrefix(unmeasured.ids(), "perf-").empty());
}

} // namespace
} // namespace cadenzio
