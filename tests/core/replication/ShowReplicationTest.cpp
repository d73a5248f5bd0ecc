/*
 * Checks that makePatch describes the difference between two documents and that apply carries it
 * out on a device's copy. Tables of small edits fix what a patch contains, further tests fix how
 * apply treats missing, repeated and unused entries, and random pairs of documents then run
 * through both functions with JSON in between. A song named in a change is rebuilt from its header
 * and tracks and loses its uncarried fields; a song without one is kept as the device has it. When
 * apply fails, the document must be left as it was.
 */
#include "core/replication/ShowReplication.hpp"

#include "ReplicationFixtures.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <random>

namespace cadenzio {
namespace {

using namespace testing;
using ShowReplication::apply;
using ShowReplication::makePatch;

// The smallest patch that leads to `to`: revision 0 to 1, no manifest, groups or playlists, but
// the full song order, which a patch lists even when it has not changed. Each test adds only the
// parts it expects.
ShowPatch patchOf(const ShowDocument& to, std::vector<SongChange> changes = {}) {
    return {0, 1, std::nullopt, std::nullopt, std::nullopt, songIDs(to), std::move(changes)};
}

TEST(ShowReplicationMakePatch, GivesNoneWhenNothingThatAPatchCarriesChanged) {
    const std::pair<std::string_view, std::function<void(Song&)>> cases[] = {
        {"nothing", [](Song&) {}},
        {"fade in", [](Song& s) { s.fadeInSeconds = 9; }},
        {"fade out", [](Song& s) { s.fadeOutSeconds = 0; }},
        {"loudness", [](Song& s) { s.measuredLoudnessLUFS.reset(); }},
        {"peak", [](Song& s) { s.measuredPeakDBFS = -3; }},
        {"loudness gain", [](Song& s) { s.loudnessGainDecibels = 4; }},
        {"tags", [](Song& s) { s.tags = std::vector<SongTag>{}; }},
        {"empty note stays empty", [](Song& s) { s.note = ""; }},
    };
    const ShowDocument old = fixtureDocument();
    for (const auto& [name, change] : cases) {
        // A fresh copy for each case, so that an edit cannot hide behind an earlier one.
        ShowDocument changed = old;
        change(changed.songs[1]);
        EXPECT_EQ(makePatch(old, changed, 3), std::nullopt) << name;
    }
}

TEST(ShowReplicationMakePatch, CarriesEachKindOfChangeAndNothingMore) {
    const ShowDocument old = fixtureDocument();
    // `expected` receives the document after `change` has run, so its indexes refer to the new
    // positions. A deleted or moved song needs no entry of its own: its absence or place in the
    // song order says it.
    const struct {
        std::string_view name;
        std::function<void(ShowDocument&)> change;
        std::function<ShowPatch(const ShowDocument&)> expected;
    } cases[] = {
        {"two songs swapped", [](ShowDocument& d) { std::swap(d.songs[0], d.songs[2]); },
         [](const ShowDocument& d) { return patchOf(d); }},
        {"last song deleted", [](ShowDocument& d) { d.songs.pop_back(); },
         [](const ShowDocument& d) { return patchOf(d); }},
        {"song added", [](ShowDocument& d) { d.songs.insert(d.songs.begin() + 1, fixtureSong(4, 3)); },
         [](const ShowDocument& d) {
             const Song& s = d.songs[1];
             // The old document has none of this song's tracks, so all three go along as upserts.
             return patchOf(d, {{SongHeader(s), trackIDs(s), s.tracks}});
         }},
        {"song without tracks added", [](ShowDocument& d) { d.songs.push_back(fixtureSong(4, 0)); },
         [](const ShowDocument& d) {
             // Even without tracks a new song needs a change, because apply refuses an unknown
             // song that has none.
             return patchOf(d, {{SongHeader(d.songs[3]), {}, {}}});
         }},
        {"title changed", [](ShowDocument& d) { d.songs[1].title = "New"; },
         [](const ShowDocument& d) {
             const Song& s = d.songs[1];
             // The header and the full track order travel with every changed song, but the tracks
             // themselves stay out while they are unchanged.
             return patchOf(d, {{SongHeader(s), trackIDs(s), {}}});
         }},
        {"one track's volume changed", [](ShowDocument& d) { d.songs[2].tracks[1].mix.volume = 0.5; },
         [](const ShowDocument& d) {
             const Song& s = d.songs[2];
             // One changed track is sent as a complete track, and its neighbour is named only in
             // the order.
             return patchOf(d, {{SongHeader(s), trackIDs(s), {s.tracks[1]}}});
         }},
        {"track removed", [](ShowDocument& d) { d.songs[0].tracks.erase(d.songs[0].tracks.begin()); },
         [](const ShowDocument& d) {
             const Song& s = d.songs[0];
             // The removal shows only in the track order, which no longer lists the first track.
             return patchOf(d, {{SongHeader(s), trackIDs(s), {}}});
         }},
        {"tracks swapped", [](ShowDocument& d) { std::swap(d.songs[0].tracks[0], d.songs[0].tracks[1]); },
         [](const ShowDocument& d) {
             const Song& s = d.songs[0];
             return patchOf(d, {{SongHeader(s), trackIDs(s), {}}});
         }},
        {"track added and song moved",
         [](ShowDocument& d) {
             d.songs[1].tracks.push_back(fixtureTrack(2, 7));
             // Rotating by one puts the second song in front, which is why the expectation reads
             // index 0. The new track was appended behind two others and so has index 2.
             std::rotate(d.songs.begin(), d.songs.begin() + 1, d.songs.end());
         },
         [](const ShowDocument& d) {
             const Song& s = d.songs[0];
             return patchOf(d, {{SongHeader(s), trackIDs(s), {s.tracks[2]}}});
         }},
        {"manifest changed", [](ShowDocument& d) { d.manifest.name = "Tour"; },
         [](const ShowDocument& d) {
             ShowPatch p = patchOf(d);
             p.manifest = d.manifest;
             return p;
         }},
        {"groups and playlists changed",
         [](ShowDocument& d) {
             d.groups[0].mix.isMuted = true;
             d.playlists[0].loops = true;
         },
         [](const ShowDocument& d) {
             ShowPatch p = patchOf(d);
             // One muted group or one looping playlist sends its entire list; groups and playlists
             // have no changes by element.
             p.groups = d.groups;
             p.playlists = d.playlists;
             return p;
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ShowDocument changed = old;
        c.change(changed);
        const auto patch = makePatch(old, changed, 0);
        ASSERT_TRUE(patch.has_value());
        // Comparing the text checks the order of songs, changes and upserts as well, and a failure
        // prints both patches in readable form.
        EXPECT_EQ(writeJson(*patch), writeJson(c.expected(changed)));
    }
}

TEST(ShowReplicationMakePatch, CountsOnFromTheBaseRevisionAndChangesNeitherDocument) {
    const ShowDocument old = fixtureDocument();
    ShowDocument changed = old;
    changed.songs[0].title = "New";
    // Copies taken before the call, to show that making a patch alters neither input.
    const ShowDocument oldCopy = old;
    const ShowDocument changedCopy = changed;
    const auto patch = makePatch(old, changed, 7);
    ASSERT_TRUE(patch.has_value());
    EXPECT_EQ(patch->baseRevision, 7);
    EXPECT_EQ(patch->revision, 8);
    EXPECT_TRUE(sameDocument(old, oldCopy));
    EXPECT_TRUE(sameDocument(changed, changedCopy));
}

TEST(ShowReplicationApply, KeepsTheDevicesTracksTakesTheUpsertsAndResetsTheUncarriedFields) {
    ShowDocument device = fixtureDocument();
    device.songs[0].fadeInSeconds = 7; // the device's own value, lost with the rebuilt song
    Song master = fixtureSong(1, 3);
    master.title = "Renamed";
    master.tracks[0].name = "Lead";
    // Tracks 101, 102, 103 become 101, 103, 102 here, and 101, 103 once the last is erased. The
    // patch thus holds a renamed track, a new order and a removal together.
    std::swap(master.tracks[1], master.tracks[2]);
    master.tracks.erase(master.tracks.begin() + 2); // the old second track goes
    ShowPatch patch = patchOf(device, {{SongHeader(master), trackIDs(master), {master.tracks[0], master.tracks[1]}}});

    ASSERT_TRUE(apply(patch, device));
    // Comparing the entire song covers the track order, the removed track and the reset fields in
    // one step; the device's fade of 7 must be gone.
    EXPECT_EQ(device.songs[0], withUncarriedFieldsReset(master));
    EXPECT_EQ(device.songs[1], fixtureSong(2)); // untouched, fades and loudness included

    // Upserts only for new tracks: the other tracks come from the device's song.
    ShowDocument second = fixtureDocument();
    // Only 303 is sent. 302 and 301 are named in the order alone and have to be found in the
    // device's own song.
    patch =
        patchOf(second, {{SongHeader(second.songs[2]), {testId(302), testId(303), testId(301)}, {fixtureTrack(3, 3)}}});
    ASSERT_TRUE(apply(patch, second));
    EXPECT_EQ(trackIDs(second.songs[2]), (std::vector{testId(302), testId(303), testId(301)}));
    EXPECT_EQ(second.songs[2].tracks[0], fixtureTrack(3, 2));
}

TEST(ShowReplicationApply, OnlyReordersSongsWithoutAChange) {
    ShowDocument device = fixtureDocument();
    // This fade is carried by no patch. It survives because a song without a change is moved as it
    // stands and not rebuilt.
    device.songs[2].fadeOutSeconds = 11;
    ShowDocument expected = device;
    std::reverse(expected.songs.begin(), expected.songs.end());
    ASSERT_TRUE(apply(patchOf(expected), device));
    EXPECT_TRUE(sameDocument(device, expected));
}

TEST(ShowReplicationApply, RefusesAPatchThatNeedsWhatTheDeviceLacksAndLeavesTheDocument) {
    const ShowDocument original = fixtureDocument();
    const Song& song = original.songs[0];
    ShowDocument withNewSong = original;
    withNewSong.songs.push_back(fixtureSong(4));
    // In turn: track 199 is known nowhere; song 4 has a change, but its track 401 was not sent;
    // song 4 is named in the order with neither a change nor a copy on the device.
    const std::pair<std::string_view, ShowPatch> cases[] = {
        {"track neither on the device nor upserted",
         patchOf(original, {{SongHeader(song), {testId(101), testId(199)}, {}}})},
        {"new song's track not upserted",
         patchOf(withNewSong, {{SongHeader(withNewSong.songs[3]), {testId(401)}, {}}})},
        {"unknown song without a change", patchOf(withNewSong)},
    };
    for (const auto& [name, patch] : cases) {
        ShowDocument device = original;
        // With a name of its own the device differs from the fixture, so a document set back to
        // the fixture would not pass as untouched.
        device.manifest.name = "Device";
        const ShowDocument before = device;
        EXPECT_FALSE(apply(patch, device)) << name;
        EXPECT_TRUE(sameDocument(device, before)) << name;
    }
}

TEST(ShowReplicationApply, TheFirstChangeOfASongAndTheLastUpsertOfATrackCount) {
    ShowDocument device = fixtureDocument();
    Song first = fixtureSong(2);
    first.title = "First";
    Song second = fixtureSong(2);
    second.title = "Second";
    TrackDefinition early = fixtureTrack(2, 1);
    early.name = "Early";
    TrackDefinition late = fixtureTrack(2, 1);
    late.name = "Late";
    Song unused = fixtureSong(5);
    // Song 2 has two changes, and the first one gives the title. Within it track 201 is sent
    // twice, and the later version stays. The change for song 5 has no effect, and is no error,
    // because the song order does not name it.
    const ShowPatch patch = patchOf(device, {{SongHeader(first), trackIDs(first), {early, late}},
                                             {SongHeader(second), trackIDs(second), {}},
                                             {SongHeader(unused), {}, {}}});
    ASSERT_TRUE(apply(patch, device));
    EXPECT_EQ(device.songs[1].title, "First");
    EXPECT_EQ(device.songs[1].tracks[0].name, "Late");
    EXPECT_EQ(songIDs(device), (std::vector{testId(1), testId(2), testId(3)}));
}

TEST(ShowReplicationApply, ASongThatTheOrderNamesTwiceStandsWholeBothTimes) {
    ShowDocument device = fixtureDocument();
    const ShowDocument before = device;
    ShowPatch patch = patchOf(device);
    // Song 3 is dropped, as the order leaves it out. Song 2 must be copied for its first place:
    // had apply moved it out of the old list, the second mention would find an emptied song.
    patch.songOrder = {testId(2), testId(1), testId(2)};
    ASSERT_TRUE(apply(patch, device));
    ASSERT_EQ(device.songs.size(), 3u);
    EXPECT_EQ(device.songs[0], before.songs[1]);
    EXPECT_EQ(device.songs[1], before.songs[0]);
    EXPECT_EQ(device.songs[2], before.songs[1]);
}

// ----- random pairs of documents -----

class RandomShows {
public:
    // Every random draw comes from this one generator, so adding or removing a draw changes all
    // that follows it. The seed repeats a run only with the same compiler and library, since the
    // distribution's algorithm and the order in which arguments are evaluated are theirs to
    // choose.
    explicit RandomShows(unsigned seed) : rng_(seed) {}

    ShowDocument document() {
        ShowDocument document;
        document.manifest.showID = id();
        document.manifest.name = "Show";
        // Counting down to and including 0 gives at least one element: 1 to 4 groups and 1 to 13
        // songs.
        for (int i = pick(3); i >= 0; --i) document.groups.push_back(group());
        for (int i = pick(12); i >= 0; --i) document.songs.push_back(song());
        // Comes after the songs because the playlist takes its items from them.
        document.playlists.push_back(playlist(document));
        return document;
    }

    /// A copy with a few random changes of every kind, carried or not.
    ShowDocument changed(ShowDocument d) {
        // Makes 1 to 7 changes in sequence, so a later one can hit a song or track that an earlier
        // one added.
        for (int i = pick(6); i >= 0; --i) {
            // Both pointers are looked up again in each round, because inserting, erasing and
            // shuffling make the old ones useless. The test for empty comes first, since size() -
            // 1 would wrap round to a huge number.
            Song* s = d.songs.empty() ? nullptr : &d.songs[pick(d.songs.size() - 1)];
            // A track that is set implies a song that is set, so the cases that test only `t` may
            // use `s` as well.
            TrackDefinition* t = s && !s->tracks.empty() ? &s->tracks[pick(s->tracks.size() - 1)] : nullptr;
            // pick includes its upper bound, so 17 reaches all the cases from 0 to 17.
            switch (pick(17)) {
            case 0:
                if (s) s->title += "!";
                break;
            case 1:
                // The note may get the value it already had, so a round can end without a patch.
                if (s) s->note = chance() ? "" : "note";
                break;
            case 2:
                if (s) {
                    s->lyrics = "[Am]la";
                    s->lyricsTimeSource = LyricsTimeSource::markers;
                }
                break;
            case 3:
                if (s) {
                    // 56 is the default font size, so the header leaves it out about half the
                    // time.
                    s->lyricsFontSize = chance() ? 56 : 40;
                    s->lyricsShowChords = chance();
                }
                break;
            case 4:
                if (s) {
                    s->countInBars = pick(2);
                    s->isPause = chance();
                    s->lyricsTranspose = pick(3);
                }
                break;
            case 5:
                if (s) s->markers.push_back(SongMarker(id(), "M", "", 0, pick(100), std::nullopt));
                break;
            case 6:
                if (s) {
                    s->trimStartSeconds = pick(5);
                    s->trimEndSeconds = chance() ? std::optional<double>(100) : std::nullopt;
                }
                break;
            case 7:
                if (s) {
                    // Touches only fields that patches leave out. If no other case is drawn, the
                    // round must give no patch, and the device keeps its old values.
                    s->fadeInSeconds = pick(4);
                    s->loudnessGainDecibels = -pick(6);
                    s->tags.reset();
                    s->measuredPeakDBFS = -pick(3);
                }
                break;
            case 8:
                if (t) t->mix.volume = pick(10) / 10.0;
                break;
            case 9:
                if (t) t->name += "'";
                break;
            case 10:
                // The index runs from 0 to the size itself, so a track can also land at the end,
                // or in an empty list.
                if (s && s->tracks.size() < 32) s->tracks.insert(s->tracks.begin() + pick(s->tracks.size()), track());
                break;
            case 11:
                // The distance from the start of the array turns the pointer back into an index.
                if (t) s->tracks.erase(s->tracks.begin() + (t - s->tracks.data()));
                break;
            case 12:
                if (s) std::shuffle(s->tracks.begin(), s->tracks.end(), rng_);
                break;
            // Needs no existing song: with an empty list pick(0) is 0 and the song goes in at the
            // start.
            case 13: d.songs.insert(d.songs.begin() + pick(d.songs.size()), song()); break;
            case 14:
                // Repeated often enough this can remove the last song, which is why the list is
                // tested for empty above.
                if (s) d.songs.erase(d.songs.begin() + (s - d.songs.data()));
                break;
            case 15: std::shuffle(d.songs.begin(), d.songs.end(), rng_); break;
            case 16:
                // Half of these draws rename the show, a quarter add a group and a quarter replace
                // the playlists with one made from the songs as they are now.
                if (chance())
                    d.manifest.name += "+";
                else if (chance())
                    d.groups.push_back(group());
                else
                    d.playlists = {playlist(d)};
                break;
            case 17:
                if (s) s->groups.push_back(group());
                break;
            }
        }
        return d;
    }

private:
    std::mt19937 rng_;

    // Both ends are included: pick(3) gives 0, 1, 2 or 3, and pick(0) is 0. For a list, pass
    // size() - 1 to hit an element and size() to get an insert position.
    int pick(std::size_t max) { return std::uniform_int_distribution<int>(0, static_cast<int>(max))(rng_); }
    bool chance() { return pick(1) == 1; }
    Uuid id() {
        Uuid::Bytes bytes;
        // Songs and tracks are matched by ID, so the test relies on 16 random bytes not repeating.
        for (auto& byte : bytes) byte = static_cast<std::uint8_t>(pick(255));
        return Uuid(bytes);
    }
    TrackGroup group() { return {id(), "G", {std::nullopt, pick(8)}, GroupOutputLayout::stereo, {}, std::nullopt}; }
    TrackDefinition track() {
        return TrackDefinition(id(), "T", chance() ? TrackKind::audioMono : TrackKind::midi, std::nullopt, {},
                               {pick(10) / 10.0, 0, chance()}, "media/t.wav");
    }
    Song song() {
        Song s;
        s.id = id();
        s.title = "S";
        s.durationSeconds = pick(300);
        // Stops before 0, unlike the loops in document(), so a song can have no tracks; the count
        // runs from 0 to 5.
        for (int i = pick(5); i > 0; --i) s.tracks.push_back(track());
        s.fadeOutSeconds = pick(3);
        // Loudness, fade and tags get values so that a rebuilt song has something to lose.
        s.measuredLoudnessLUFS = -pick(20);
        if (chance()) s.tags = std::vector<SongTag>{{"title", "x"}};
        return s;
    }
    Playlist playlist(const ShowDocument& d) {
        Playlist p{id(), "Set", PlaylistAdvanceMode::manual, 0, {}, std::nullopt, false, false, {}};
        // Items refer to songs by ID, so a playlist can outlive a song that a later change erases.
        for (const Song& s : d.songs) p.items.push_back({id(), s.id, std::nullopt, chance()});
        return p;
    }
};

TEST(ShowReplication, ApplyingThePatchOfTwoRandomDocumentsGivesTheNewOneButForWhatPatchesNeverCarry) {
    RandomShows random(20);
    int patches = 0;
    for (int round = 0; round < 300; ++round) {
        SCOPED_TRACE(round);
        const ShowDocument a = random.document();
        const ShowDocument b = random.changed(a);
        // With the round as base, the expected revision is round + 1, checked below.
        const auto patch = makePatch(a, b, round);

        // What a device holding `a` should end with: `b`, each song rebuilt from a
        // change without its uncarried fields, every other song with those of `a`.
        ShowDocument expected = b;
        for (Song& song : expected.songs) {
            // Without a patch no song counts as changed, so each one takes its uncarried fields
            // from `a` and the untouched device must already match.
            const bool changed = patch && std::any_of(patch->songChanges.begin(), patch->songChanges.end(),
                                                      [&](const SongChange& c) { return c.header.id == song.id; });
            const Song* old = a.song(song.id);
            // Stops here also because the next line reads through `old` when the song has no
            // change.
            ASSERT_TRUE(changed || old) << "a new song without a change";
            song = changed ? withUncarriedFieldsReset(song) : withUncarriedFieldsOf(song, *old);
        }
        ShowDocument device = a;
        if (patch) {
            ++patches;
            EXPECT_EQ(patch->revision, round + 1);
            // The patch is written and read before use, so settings left out at their defaults
            // must come back correctly too.
            const auto sent = readJson<ShowPatch>(writeJson(*patch));
            ASSERT_TRUE(apply(sent, device));
        }
        // Ends the test at the first mismatch and prints both documents, as later rounds would
        // only add noise.
        ASSERT_TRUE(sameDocument(device, expected)) << writeJson(a) << "\n" << writeJson(b);
    }
    // More than 250 of the 300 rounds must have made a patch; otherwise the comparisons would
    // mostly have covered documents without a carried change.
    EXPECT_GT(patches, 250);
}

} // namespace
} // namespace cadenzio
