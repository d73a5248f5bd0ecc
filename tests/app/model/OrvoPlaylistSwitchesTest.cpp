// The decisions of the playlist switches: what gives way to what whichever
// finished last, which question a switch or a quit still waits for, whether what
// was read may be put in place, and whether the open file may be written over
// unasked.
#include "app/model/OrvoPlaylistSwitches.hpp"

#include <gtest/gtest.h>

#include <optional>
#include <vector>

namespace cadenzio {
namespace {

using Switches = OrvoPlaylistSwitches;
using Due = Switches::Due;
using OpenFile = Switches::OpenFile;

TEST(OrvoPlaylistSwitches, AnOpeningGivesWayOnlyToAChoiceMadeAfterItThatTookEffect) {
    struct Case {
        const char* name;
        /// Of the three choices made one after another, those that took effect, in the order they did.
        std::vector<std::size_t> tookEffect;
        std::vector<bool> givesWay;
    };
    const Case cases[] = {
        {"none took effect", {}, {false, false, false}},
        {"the first", {0}, {false, false, false}},
        {"the second", {1}, {true, false, false}},
        {"the last, then the first: the second still gives way", {2, 0}, {true, true, false}},
        {"the first, then the second", {0, 1}, {true, false, false}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Switches switches;
        const std::vector<Switches::Switch> chosen{switches.choose("/shows/A.cadenzioorvo"), switches.choose(),
                                                   switches.choose("/shows/B.cadenzioorvo")};
        EXPECT_EQ(chosen[2].order, 3u);
        for (const std::size_t index : c.tookEffect) switches.tookEffect(chosen[index], true);
        std::vector<bool> givesWay;
        for (const Switches::Switch& pending : chosen) givesWay.push_back(switches.givesWay(pending));
        EXPECT_EQ(givesWay, c.givesWay);
    }

    // A save under a new name keeps the playlist a question was raised for; the others replace it.
    Switches switches;
    switches.tookEffect(switches.choose(), false);
    EXPECT_EQ(switches.playlistsOpened(), 0u);
    switches.tookEffect(switches.choose(), true);
    EXPECT_EQ(switches.playlistsOpened(), 1u);
}

TEST(OrvoPlaylistSwitches, TheQuestionDueIsAboutWhatNobodyAgreedToLose) {
    enum class Step { agreeToStop, giveUpEdits, musicStarts, edit, anotherSwitchStops, anotherSwitchActs };
    struct Case {
        const char* name;
        bool playing, unsaved;
        std::vector<Step> steps;
        Due due;
    };
    const Case cases[] = {
        {"nothing at stake", false, false, {}, Due::nothing},
        {"playing and unsaved: the music first", true, true, {}, Due::stopQuestion},
        {"agreed to stop", true, true, {Step::agreeToStop}, Due::saveQuestion},
        {"agreed to stop, then the music started again",
         true,
         false,
         {Step::agreeToStop, Step::musicStarts},
         Due::stopQuestion},
        {"both agreed", true, true, {Step::agreeToStop, Step::giveUpEdits}, Due::nothing},
        {"edits given up, then another edit", false, true, {Step::giveUpEdits, Step::edit}, Due::saveQuestion},
        {"an edit before the question is covered by it", false, true, {Step::edit, Step::giveUpEdits}, Due::nothing},
        // The transport shows the music playing until the next heartbeat.
        {"another switch stopped the music", true, false, {Step::anotherSwitchStops}, Due::nothing},
        {"another switch stopped the music, which started again",
         true,
         false,
         {Step::anotherSwitchStops, Step::musicStarts},
         Due::stopQuestion},
        {"another switch that stopped nothing", true, false, {Step::anotherSwitchActs}, Due::stopQuestion},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Switches switches;
        switches.noteMusicStart();
        switches.noteEdit();
        Switches::Consent consent;
        for (const Step step : c.steps) {
            switch (step) {
            case Step::agreeToStop: switches.agreeToStop(consent); break;
            case Step::giveUpEdits: consent.editsGivenUp = switches.edits(); break;
            case Step::musicStarts: switches.noteMusicStart(); break;
            case Step::edit: switches.noteEdit(); break;
            case Step::anotherSwitchStops:
            case Step::anotherSwitchActs: {
                Switches::Switch other = switches.choose();
                if (step == Step::anotherSwitchStops) switches.agreeToStop(other.consent);
                switches.tookEffect(other, true);
                break;
            }
            }
        }
        EXPECT_EQ(switches.due(consent, c.playing, c.unsaved), c.due);
    }
}

TEST(OrvoPlaylistSwitches, WhatWasReadIsPutInPlaceAndWrittenOverOnlyWhileTheFileIsAsKnown) {
    const FileIdentity read{1, 10, 4096, 1'000'000'001, Sha256Digest{1}};
    // Another version of the same size, written within the same tick of the clock.
    FileIdentity rewritten = read;
    rewritten.contents = Sha256Digest{2};
    FileIdentity replaced = rewritten;
    replaced.inode = 11;
    // The same bytes put back as a new file (a copy renamed over it): the same version.
    FileIdentity putBack = read;
    putBack.inode = 12;
    // The same bytes under other times (touch): the digest, where there is one, decides.
    FileIdentity touched = read;
    touched.modifiedNs += 3'600'000'000'000;

    Switches switches;
    Switches::Switch opening = switches.choose("/shows/Tour.cadenzioorvo");
    switches.startReading(opening);
    const Switches::Switch other = switches.choose("/shows/Other.cadenzioorvo");
    switches.startReading(other);
    ASSERT_EQ(switches.beingRead().size(), 2u);
    switches.finishReading(opening, read);
    ASSERT_EQ(switches.beingRead().size(), 1u);
    EXPECT_EQ(switches.beingRead().front().file, other.file);

    EXPECT_TRUE(Switches::isStillAsRead(opening, read));
    EXPECT_TRUE(Switches::isStillAsRead(opening, touched));
    EXPECT_TRUE(Switches::isStillAsRead(opening, putBack));
    for (const std::optional<FileIdentity>& now :
         {std::optional(rewritten), std::optional(replaced), std::optional<FileIdentity>()})
        EXPECT_FALSE(Switches::isStillAsRead(opening, now));
    EXPECT_FALSE(Switches::isStillAsRead(other, read)) << "not read yet";

    switches.knowOpenFile(opening.asRead);
    EXPECT_EQ(switches.openFile(read), OpenFile::asKnown);
    EXPECT_EQ(switches.openFile(touched), OpenFile::asKnown);
    EXPECT_EQ(switches.openFile(putBack), OpenFile::asKnown);
    EXPECT_EQ(switches.openFile(rewritten), OpenFile::changed);
    EXPECT_EQ(switches.openFile(replaced), OpenFile::changed);
    EXPECT_EQ(switches.openFile(std::nullopt), OpenFile::gone);
    // Written by this window: known as it now is.
    switches.knowOpenFile(rewritten);
    EXPECT_EQ(switches.openFile(rewritten), OpenFile::asKnown);
    EXPECT_EQ(switches.openFile(read), OpenFile::changed);

    // Where one side has no digest (it could not be read), the same file of the same
    // size is the same version; where neither has one, the times decide.
    FileIdentity undigested = read;
    undigested.contents.reset();
    switches.knowOpenFile(read);
    EXPECT_EQ(switches.openFile(undigested), OpenFile::asKnown) << "a digest that cannot be read now";
    switches.knowOpenFile(undigested);
    EXPECT_EQ(switches.openFile(undigested), OpenFile::asKnown);
    EXPECT_EQ(switches.openFile(read), OpenFile::asKnown) << "a digest that could not be read before";
    EXPECT_EQ(switches.openFile(touched), OpenFile::asKnown);
    FileIdentity grown = read;
    grown.size += 1;
    EXPECT_EQ(switches.openFile(grown), OpenFile::changed);
    EXPECT_EQ(switches.openFile(replaced), OpenFile::changed) << "another file";
    touched.contents.reset();
    EXPECT_EQ(switches.openFile(touched), OpenFile::changed);
    putBack.contents.reset();
    EXPECT_EQ(switches.openFile(putBack), OpenFile::changed) << "without a digest, another file is another";
}

TEST(OrvoPlaylistSwitches, AfterASaveCutShortEitherVersionItMayHaveLeftIsTheWindowsOwn) {
    const FileIdentity had{1, 10, 4096, 1'000'000'001, Sha256Digest{1}};
    const FileIdentity writing{1, 10, 6144, 2'000'000'001, Sha256Digest{2}};
    // The header still points at the index it had: part of an append after it reads as that version.
    FileIdentity appendedTo = had;
    appendedTo.size = 5000;
    FileIdentity longer = had;
    longer.size = writing.size + 1;
    FileIdentity another = writing;
    another.contents = Sha256Digest{3};
    struct Case {
        const char* name;
        std::optional<FileIdentity> writing;
        FileIdentity found;
        OpenFile onDisk;
    };
    const Case cases[] = {
        {"the version written", writing, writing, OpenFile::asKnown},
        {"the version had, appended to", writing, appendedTo, OpenFile::asKnown},
        {"the version had, longer than the one written", writing, longer, OpenFile::changed},
        {"another version", writing, another, OpenFile::changed},
        {"the version had, appended to before the one written was known", std::nullopt, longer, OpenFile::asKnown},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Switches switches;
        switches.knowOpenFile(had);
        EXPECT_EQ(switches.openFile(c.found), OpenFile::changed) << "no save was cut short";
        switches.mayHaveLeftOpenFile(c.writing);
        EXPECT_EQ(switches.openFile(had), OpenFile::asKnown);
        EXPECT_EQ(switches.openFile(c.found), c.onDisk);
        // Known anew (the version found, say), the file is that version alone.
        switches.knowOpenFile(had);
        EXPECT_EQ(switches.openFile(c.found), OpenFile::changed);
    }
}

} // namespace
} // namespace cadenzio
