// The sound card, the output pair and the output trim on fake devices: the
// status texts of what goes wrong, the questions while music plays or is paused,
// the pair remembered per card, following cards that come and go, and levels.
#include "app/model/OrvoModel.hpp"
#include "app/model/OrvoSettingsKeys.hpp"
#include "app/model/support/ModelRig.hpp"
#include "core/json/JsonCoding.hpp"
#include "core/library/OrvoLibrary.hpp"
#include "core/localization/Localization.hpp"
#include "core/showfiles/ShowBundleIO.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>

namespace cadenzio {
namespace {

using testing::FakeDeviceState;
using testing::ModelRig;
using Role = OrvoQuestion::Choice::Role;

/// A model on two fake cards, "fake:a" with 8 outputs and "fake:b" with 2, whose
/// first song is loaded and current.
struct TwoCards {
    // The cards go in before `start`, in this order: without a preferred card the model takes the
    // first, "fake:a". The closing cycle hands the decoded song to the card and lets a heartbeat
    // bring it into the snapshot, so tests begin with a current song.
    TwoCards() {
        a = &rig.fakeDevices.add("fake:a", 8);
        b = &rig.fakeDevices.add("fake:b", 2);
        rig.writeLibrary({30, 30});
        rig.start();
        rig.awaitDecodes();
        cycle();
    }
    OrvoModel& model() { return *rig.model; }
    /// One buffer of the card in use, then a heartbeat.
    void cycle(int count = 1) {
        // The card in use is asked for anew at each call, so the same helper drives "fake:b" once
        // a test has switched to it. Anything but "fake:a", no card at all included, falls to
        // "fake:b".
        const bool onA = model().activeDeviceUID() == "fake:a";
        // The channel count has to match the one the card was added with, 8 or 2.
        rig.runDevice(onA ? *a : *b, onA ? 8 : 2, count);
        rig.tick();
    }
    // Each toggle is followed by at least one cycle, since the tests read the state from the
    // snapshot right afterwards. Four cycles of play move the position on before the pause.
    void playThenMaybePause(bool pause) {
        model().togglePlayPause();
        cycle(4);
        if (pause) {
            model().togglePlayPause();
            cycle();
        }
    }

    // Owns the states that `a` and `b` point to, so neither pointer may be used beyond the life of
    // this struct.
    ModelRig rig;
    FakeDeviceState* a = nullptr;
    FakeDeviceState* b = nullptr;
};

// The stored map from a card's UID to its output pair, for example {"fake:a":[2,3]}. When nothing
// was stored yet a default value comes back, so a comparison fails in the ordinary way instead of
// reading an empty optional.
JsonValue patches(const SettingsStore& settings) {
    return settings.value(OrvoSettingsKeys::patchByDevice).value_or(JsonValue());
}

// The start status is what the model quotes in its text, hence "(status 7)" in the expectations.
void addCardThatDoesNotStart(ModelRig& rig) { rig.fakeDevices.add("fake:dead", 2).startStatus = 7; }

// Has to run before `start`. It writes the library again with a preference in its manifest,
// replacing the one the test wrote. The card that is there, "fake:other", shows that the model
// reports the missing card and does not quietly play on another one.
void preferACardThatIsNotThere(ModelRig& rig) {
    rig.fakeDevices.add("fake:other", 2);
    ShowDocument document = rig.writeLibrary({3});
    document.manifest.preferredOutputDeviceUID = "fake:gone";
    ShowBundleIO::save(document, rig.untitledFolder());
}

TEST(OrvoModelSoundCard, StatusTellsWhatWentWrongAndTheModelKeepsRunning) {
    struct Case {
        const char* name;
        std::function<void(ModelRig&)> setUp;
        const char* status;
        bool runs;
    };
    // Each set-up runs after the library is written and before the model starts. `runs` tells
    // whether a card is in use afterwards, which also decides how the second half of the test
    // moves the music on.
    const Case cases[] = {
        {"no sound card", [](ModelRig&) {}, "No sound card", false},
        {"a card that does not start", addCardThatDoesNotStart,
         "Sound card unavailable: the device did not start (status 7)", false},
        {"the preferred card is not there", preferACardThatIsNotThere,
         "Sound card unavailable: the device was not found", false},
        {"a card that refuses the rate plays at its own",
         [](ModelRig& rig) {
             FakeDeviceState& card = rig.fakeDevices.add("fake:44k", 2);
             card.rate = 44100;
             card.acceptsAnyRate = false;
         },
         "", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ModelRig rig;
        rig.writeLibrary({3});
        c.setUp(rig);
        OrvoModel& model = rig.start();
        EXPECT_EQ(model.soundCardStatus(), c.status);
        EXPECT_EQ(model.status(), "") << "the sound card has its own place";
        EXPECT_EQ(model.activeDeviceUID().has_value(), c.runs);
        rig.awaitDecodes();
        if (c.runs) {
            // Entry 0 is the card the set-up added; no other card exists in the one case that
            // runs.
            rig.runDevice(rig.fakeDevices.entries[0].state, 2);
            rig.tick();
        }
        ASSERT_TRUE(model.snapshot().currentSongID) << "the playlist is loaded all the same";
        if (!c.runs) {
            model.togglePlayPause();
            rig.tick(10);
            EXPECT_EQ(model.snapshot().state, TransportState::playing) << "it plays without a sound card";
            // With no card to pull audio, each heartbeat itself moves the position by 2400 frames,
            // which is 50 ms at 48000 Hz. Ten heartbeats give 24000 frames, half a second.
            EXPECT_EQ(model.snapshot().samplePosition, 10 * 2400);
        } else {
            EXPECT_EQ(model.snapshot().sampleRate, 44100) << "the song is decoded at the card's rate";
            // The song keeps its length of 3 seconds at the card's rate, that is 132300 frames at
            // 44100 Hz. Had 48000 Hz frames been counted at that rate, 144000 of them would come
            // out as about 3.27 seconds.
            EXPECT_EQ(model.engine().timelineSourceSeconds(*model.snapshot().currentSongID), 3);
        }
    }
}

TEST(OrvoModelSoundCard, AnotherCardAsksWhilePlayingOrPausedAndKeepsTheTransport) {
    for (const bool paused : {false, true}) {
        SCOPED_TRACE(paused ? "paused" : "playing");
        TwoCards test;
        OrvoModel& model = test.model();
        ASSERT_EQ(model.activeDeviceUID(), "fake:a") << "without a preference, the first card";
        test.playThenMaybePause(paused);
        // Taken before either question, so that both a refused and an accepted change are measured
        // against the same state.
        const TransportSnapshot before = model.snapshot();

        // No answer is set yet, so the question is cancelled; the document must then carry neither
        // a new preference nor an unsaved change.
        model.selectDevice("fake:b"); // Cancel
        ASSERT_EQ(test.rig.questions->asked.size(), 1u);
        const auto& asked = test.rig.questions->asked[0];
        EXPECT_EQ(asked.title, "Playback is running");
        EXPECT_EQ(asked.message, "Changing the sound card restarts the audio output and stops playback.");
        EXPECT_FALSE(asked.isWarning);
        EXPECT_EQ(asked.choices, (std::vector<std::string>{"Change and stop", "Cancel"}));
        EXPECT_EQ(asked.roles, (std::vector<Role>{Role::normal, Role::cancel}));
        EXPECT_EQ(model.document().manifest.preferredOutputDeviceUID, std::nullopt);
        EXPECT_FALSE(model.isDirty());

        // The answer stays set for later questions, so from here on a question would be accepted
        // and only the count of questions can show that one was asked.
        test.rig.questions->answer = "Change and stop";
        model.selectDevice("fake:b");
        EXPECT_EQ(model.document().manifest.preferredOutputDeviceUID, "fake:b");
        EXPECT_EQ(model.document().manifest.preferredOutputDeviceName, "fake:b");
        EXPECT_EQ(model.activeDeviceUID(), "fake:b");
        EXPECT_TRUE(model.isDirty());
        test.cycle();
        EXPECT_EQ(model.snapshot().state, before.state) << "the transport is kept";
        EXPECT_EQ(model.snapshot().currentSongID, before.currentSongID);
        // Not an equality: the position may move on in the playing case and stands still in the
        // paused one. What must not happen is a jump back to the start of the song.
        EXPECT_GE(model.snapshot().samplePosition, before.samplePosition);

        model.selectDevice("fake:b");
        // The two are the cancelled question and the accepted one; choosing the active card again
        // adds no third.
        EXPECT_EQ(test.rig.questions->asked.size(), 2u) << "the card in use: no question";
    }
}

TEST(OrvoModelSoundCard, WhyTheCardIsUnavailableIsSaidInCzechToo) {
    Loc::setLanguageForTesting(AppLanguage::czech);
    // A shared_ptr calls its deleter even when it holds a null pointer, which a unique_ptr would
    // not do. This puts the language, shared by the whole process, back to English however the
    // test ends, so later tests find the texts they expect.
    const std::shared_ptr<void> english(nullptr, [](void*) { Loc::setLanguageForTesting(AppLanguage::english); });
    struct Case {
        const char* name;
        std::function<void(ModelRig&)> setUp;
        const char* status;
    };
    const Case cases[] = {
        {"a card that does not start", addCardThatDoesNotStart,
         "Zvuková karta není dostupná: zařízení se nespustilo (stav 7)"},
        {"the preferred card is not there", preferACardThatIsNotThere,
         "Zvuková karta není dostupná: zařízení nebylo nalezeno"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ModelRig rig;
        rig.writeLibrary({3});
        c.setUp(rig);
        EXPECT_EQ(rig.start().soundCardStatus(), c.status);
    }
}

TEST(OrvoModelSoundCard, AnotherCardWhileStoppedIsTakenAtOnce) {
    TwoCards test;
    OrvoModel& model = test.model();
    model.selectDevice("fake:b");
    EXPECT_TRUE(test.rig.questions->asked.empty());
    EXPECT_EQ(model.activeDeviceUID(), "fake:b");
    // Started once by the switch and not a second time.
    EXPECT_EQ(test.b->starts, 1);

    // A card that is not in the list is stored as the preference all the same, but without a name,
    // as there is no listed card to take one from. The audio does not stay on "fake:b": no card is
    // active afterwards.
    model.applyDeviceChange("fake:gone");
    EXPECT_EQ(model.document().manifest.preferredOutputDeviceUID, "fake:gone");
    EXPECT_EQ(model.document().manifest.preferredOutputDeviceName, std::nullopt);
    EXPECT_EQ(model.soundCardStatus(), "Sound card unavailable: the device was not found");
    EXPECT_FALSE(model.activeDeviceUID());
    EXPECT_FALSE(model.selectedDevice());
}

TEST(OrvoModelSoundCard, TheOutputPairAsksAsAWarningOnlyWhileMusicPlays) {
    {
        TwoCards test;
        OrvoModel& model = test.model();
        test.playThenMaybePause(false);
        // 0/1 is the pair the document starts with, so this is no change and asks nothing even
        // though music plays.
        model.setOutputs(0, 1);
        EXPECT_TRUE(test.rig.questions->asked.empty()) << "the pair in use: nothing";

        model.setOutputs(2, 3); // Cancel
        ASSERT_EQ(test.rig.questions->asked.size(), 1u);
        const auto& asked = test.rig.questions->asked[0];
        EXPECT_EQ(asked.message,
                  "The music moves to the other outputs at once – on the desk it can jump to different channels.");
        EXPECT_TRUE(asked.isWarning);
        EXPECT_EQ(asked.choices, (std::vector<std::string>{"Change outputs", "Cancel"}));
        EXPECT_EQ(OrvoLibrary::outputs(model.document()), (OrvoLibrary::OutputPair{0, 1}));

        test.rig.questions->answer = "Change outputs";
        const TransportState state = model.snapshot().state;
        model.setOutputs(2, 3);
        EXPECT_EQ(OrvoLibrary::outputs(model.document()), (OrvoLibrary::OutputPair{2, 3}));
        EXPECT_TRUE(model.isDirty());
        // The pair is remembered under the UID of the card in use as soon as it is changed, apart
        // from the document, which is still unsaved here.
        EXPECT_EQ(patches(*test.rig.settings), JsonValue::parse(R"({"fake:a":[2,3]})"));
        // The engine works with a document of its own, so the routing is checked there after a
        // cycle and not only in the model's document.
        test.cycle();
        EXPECT_EQ(OrvoLibrary::outputs(*model.engine().document()), (OrvoLibrary::OutputPair{2, 3}))
            << "the engine routes to the new pair";
        EXPECT_EQ(model.snapshot().state, state);
    }

    // Paused or stopped, nothing can jump on the desk: the pair moves without a question.
    for (const bool paused : {false, true}) {
        // A pause is enough to spare the question here, unlike a change of card, which asks while
        // paused too.
        SCOPED_TRACE(paused ? "paused" : "stopped");
        TwoCards test;
        OrvoModel& model = test.model();
        if (paused) test.playThenMaybePause(true);
        model.setOutputs(2, 3);
        EXPECT_TRUE(test.rig.questions->asked.empty());
        EXPECT_EQ(OrvoLibrary::outputs(model.document()), (OrvoLibrary::OutputPair{2, 3}));
        test.cycle();
        EXPECT_EQ(OrvoLibrary::outputs(*model.engine().document()), (OrvoLibrary::OutputPair{2, 3}));
        EXPECT_EQ(model.snapshot().state, paused ? TransportState::paused : TransportState::stopped);
    }
}

TEST(OrvoModelSoundCard, EachCardGetsBackThePairLastUsedWithItWhenItFits) {
    TwoCards test;
    OrvoModel& model = test.model();
    auto pair = [&] { return OrvoLibrary::outputs(model.document()); };
    // Nothing plays in this test, so no switch asks a question. The pair is remembered for
    // "fake:a"; on "fake:b", with outputs 0 and 1 only, 4/5 gives way to 0/1 without the entry of
    // "fake:a" being lost.
    model.setOutputs(4, 5);
    model.selectDevice("fake:b");
    EXPECT_EQ(pair(), (OrvoLibrary::OutputPair{0, 1})) << "4/5 do not fit a 2-output card";
    // Swapped on purpose: 1/0 differs from the fallback 0/1, so getting it back later proves that
    // it was remembered.
    model.setOutputs(1, 0);
    model.selectDevice("fake:a");
    EXPECT_EQ(pair(), (OrvoLibrary::OutputPair{4, 5}));
    EXPECT_EQ(patches(*test.rig.settings), JsonValue::parse(R"({"fake:a":[4,5],"fake:b":[1,0]})"));
    model.selectDevice("fake:b");
    EXPECT_EQ(pair(), (OrvoLibrary::OutputPair{1, 0}));

    // A remembered pair that does not fit is passed over; a current pair that fits stays.
    test.rig.settings->setValue(OrvoSettingsKeys::patchByDevice, JsonValue::parse(R"({"fake:a":[7,7]})"));
    // 7 is the last output of an 8-output card, and both sides may share one output, so 7/7 fits.
    model.selectDevice("fake:a");
    EXPECT_EQ(pair(), (OrvoLibrary::OutputPair{7, 7}));
    test.rig.settings->setValue(OrvoSettingsKeys::patchByDevice, JsonValue::parse(R"({"fake:b":[2,3]})"));
    // Set while "fake:a" is in use, so it is remembered for that card and leaves the unfitting
    // [2,3] of "fake:b" in the map. On the switch, 2/3 is passed over and the current 1/0, which
    // fits two outputs, stays instead of falling back to 0/1.
    model.setOutputs(1, 0);
    model.selectDevice("fake:b");
    EXPECT_EQ(pair(), (OrvoLibrary::OutputPair{1, 0}));
}

TEST(OrvoModelSoundCard, ARememberedPairCountsOnlyAsExactlyTwoChannelNumbers) {
    const std::pair<const char*, std::optional<OrvoLibrary::OutputPair>> cases[] = {
        {R"({"card":[2,3]})", OrvoLibrary::OutputPair{2, 3}},
        {R"({"card":[2,3],"other":[1]})", OrvoLibrary::OutputPair{2, 3}},
        {R"({"card":[2]})", std::nullopt},
        {R"({"card":[2,3,4]})", std::nullopt},
        {R"({"card":["2","3"]})", std::nullopt},
        {R"({"card":[2.5,3]})", std::nullopt},
        {R"({"card":[2,3],"other":"x"})", std::nullopt}, // a value of another shape spoils the whole map
        {R"({"card":[2,99999999999]})", std::nullopt},
        {R"([2,3])", std::nullopt},
        {R"({"other":[2,3]})", std::nullopt},
    };
    // Whatever the shape of the stored value, the answer is a full pair or none: a fraction is not
    // rounded, text is not read as a number, and 99999999999, more than 32 bits hold, is not cut
    // down to some other channel.
    for (const auto& [stored, expected] : cases) {
        SCOPED_TRACE(stored);
        const auto settings = SettingsStore::inMemory();
        settings->setValue(OrvoSettingsKeys::patchByDevice, JsonValue::parse(stored));
        EXPECT_EQ(OrvoModel::savedPatch(*settings, "card"), expected);
    }

    ModelRig rig;
    rig.environment.isTestHost = true;
    rig.settings->setValue(OrvoSettingsKeys::patchByDevice, JsonValue::parse(R"({"card":"garbage"})"));
    // Remembering has to cope with a map that cannot be read: it starts a new one with the
    // document's pair, here the initial 0/1.
    rig.start().rememberPatch("card");
    EXPECT_EQ(patches(*rig.settings), JsonValue::parse(R"({"card":[0,1]})")) << "a malformed map is replaced";
}

TEST(OrvoModelSoundCard, TheDeviceListIsPolledEveryTwoSecondsAndTheAudioFollowsTheFirstCard) {
    TwoCards test;
    OrvoModel& model = test.model();
    testing::PluggableDevices& devices = test.rig.pluggable;
    // Each poll's read is taken in before the next heartbeat: the heartbeat that
    // shows a change is the one that polled.
    auto heartbeats = [&](int count) { ASSERT_TRUE(test.rig.tickTakingInDeviceLists(count)); };
    // Brings the counter to a multiple of 40: at 43 it takes 40 - 3 = 37 heartbeats to reach 80.
    // At an exact multiple it runs a full round of 40, never none. The counts of 39 and 1 below
    // rely on this alignment.
    heartbeats(40 - static_cast<int>(model.devicePollCounter() % 40)); // up to a poll
    const int reads = devices.reads();
    heartbeats(39);
    EXPECT_EQ(devices.reads(), reads) << "not before the next poll";
    heartbeats(1);
    EXPECT_EQ(devices.reads(), reads + 1) << "the 40th heartbeat polls";
    EXPECT_EQ(test.a->starts, 1) << "an unchanged list leaves the audio alone";

    // The first card goes, and tells it: "fake:b" is first now.
    devices.unplug("fake:a");
    // Marked as stopped before the loss is reported, so that the report comes from a card that no
    // longer runs. The callback gets the client data kept with the card, by which it finds its
    // receiver.
    test.a->running = false;
    test.a->lost(test.a->clientData);
    heartbeats(39);
    EXPECT_EQ(model.outputDevices().size(), 2u) << "not before the next poll";
    // Until the poll, the loss alone does not move the audio to the other card, although that one
    // is free.
    EXPECT_EQ(test.b->starts, 0);
    heartbeats(1);
    EXPECT_EQ(model.outputDevices().size(), 1u) << "the poll of the 40th heartbeat finds it gone";
    EXPECT_EQ(model.activeDeviceUID(), "fake:b");
    EXPECT_EQ(test.b->starts, 1);
}

TEST(OrvoModelSoundCard, ACardThatComesBackBetweenTwoPollsPlaysAgain) {
    // A JACK server that quits and starts again within one poll leaves the list of
    // cards as it was: the audio must still start again on it.
    TwoCards test;
    OrvoModel& model = test.model();
    ASSERT_EQ(model.activeDeviceUID(), "fake:a");
    test.a->running = false;
    test.a->lost(test.a->clientData);
    // One heartbeat is enough for the model to take in the loss; it stops short of starting the
    // card again, which is left to a poll.
    test.rig.tick();
    EXPECT_EQ(model.activeDeviceUID(), std::nullopt);
    EXPECT_EQ(model.soundCardStatus(), "Sound card unavailable: the connection to the sound card was lost");

    // Polls are 40 heartbeats apart, so 40 of them include one wherever the counter stands. The
    // condition ends the wait as soon as a card is active.
    ASSERT_TRUE(test.rig.tickTakingInDeviceLists(40, [&] { return model.activeDeviceUID().has_value(); }))
        << "the next poll finds the same list and starts the card again";
    EXPECT_EQ(model.activeDeviceUID(), "fake:a");
    // The first start was the one in the set-up, the second follows the loss.
    EXPECT_EQ(test.a->starts, 2);
    EXPECT_TRUE(test.a->running);
    EXPECT_EQ(model.soundCardStatus(), "");
}

TEST(OrvoModelSoundCard, ALossThatPausedTheMusicIsSaidUntilTheOperatorMovesOnAlsoOnceTheCardPlaysAgain) {
    const std::string said = "Playback paused: the connection to the sound card was lost";
    struct Case {
        const char* name;
        std::function<void(TwoCards&)> act;
    };
    // Two ways for the operator to move on. The switch of cards meets a paused song and therefore
    // asks, so its answer has to be set first.
    const Case cases[] = {
        {"Play", [](TwoCards& test) { test.model().togglePlayPause(); }},
        {"another card",
         [](TwoCards& test) {
             test.rig.questions->answer = "Change and stop";
             test.model().selectDevice("fake:b");
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TwoCards test;
        OrvoModel& model = test.model();
        // The loss has to meet playing music: with the song stopped the text would be the plain
        // "Sound card unavailable" one.
        test.playThenMaybePause(false);
        ASSERT_EQ(model.snapshot().state, TransportState::playing);
        test.a->running = false;
        test.a->lost(test.a->clientData);
        test.rig.tick();
        EXPECT_EQ(model.snapshot().state, TransportState::paused);
        EXPECT_EQ(model.soundCardStatus(), said);

        ASSERT_TRUE(test.rig.tickTakingInDeviceLists(40, [&] { return model.activeDeviceUID().has_value(); }))
            << "the next poll starts the card again";
        EXPECT_TRUE(test.a->running);
        // The restarted card asks for three buffers, so music that resumed by itself would show in
        // the state.
        test.cycle(3);
        EXPECT_EQ(model.snapshot().state, TransportState::paused) << "the music waits for the operator";
        EXPECT_EQ(model.soundCardStatus(), said) << "the card plays again, and why the music stopped is still said";
        // The text follows the language at once, so the reason is kept and worded anew rather than
        // stored as a finished sentence. English comes back before the next case compares with
        // `said`.
        model.setLanguage(AppLanguage::czech);
        EXPECT_EQ(model.soundCardStatus(), "Přehrávání pozastaveno: spojení se zvukovou kartou se přerušilo");
        model.setLanguage(AppLanguage::english);

        c.act(test);
        test.cycle();
        EXPECT_EQ(model.soundCardStatus(), "") << "the operator moved on";
    }
}

TEST(OrvoModelSoundCard, AReadingOfTheCardsThatMissesThePlayingCardKeepsItUntilItIsReallyGone) {
    ModelRig rig;
    FakeDeviceState& card = rig.fakeDevices.add("fake:a", 2);
    rig.writeLibrary({30});
    OrvoModel& model = rig.start();
    rig.awaitDecodes();
    model.togglePlayPause();
    rig.runDevice(card, 2, 4);
    rig.tick();
    ASSERT_EQ(model.snapshot().state, TransportState::playing);
    // Runs heartbeats until the list of cards has been read once more, 40 at most, and returns
    // false if no reading came. The count is taken at each call, so the helper works from any
    // point between two polls.
    auto pollOnce = [&] {
        const int reads = rig.pluggable.reads();
        return rig.tickTakingInDeviceLists(40, [&] { return rig.pluggable.reads() > reads; });
    };

    rig.pluggable.unplug("fake:a"); // the reading fails while the card plays on
    ASSERT_TRUE(pollOnce());
    // Has to hold before the next line reads through it.
    ASSERT_TRUE(model.selectedDevice()) << "the top bar names the card, not \"No sound card\"";
    EXPECT_EQ(model.selectedDevice()->uid, "fake:a");
    EXPECT_EQ(model.outputDevices().size(), 1u);
    EXPECT_EQ(model.activeDeviceUID(), "fake:a");
    EXPECT_EQ(model.soundCardStatus(), "");
    EXPECT_EQ(card.starts, 1) << "the playing card is left alone";

    // Only now does the card itself report its loss. Together with a reading that does not list
    // it, that is what makes the model let go of it.
    card.running = false;
    card.lost(card.clientData);
    ASSERT_TRUE(pollOnce());
    EXPECT_FALSE(model.selectedDevice()) << "once it is gone, the reading stands";
    EXPECT_EQ(model.soundCardStatus(), "Playback paused: the connection to the sound card was lost");
}

TEST(OrvoModelSoundCard, OutputTrimIsKeptInRangeAndMarksTheDocumentOnlyWhenItChanges) {
    // What is given and what is stored: finite values are held between -24 and 12 dB, while NaN
    // and infinity become 0 and are not pulled to the nearer limit.
    const std::pair<double, double> cases[] = {{20, 12},
                                               {-30, -24},
                                               {-6.5, -6.5},
                                               {std::numeric_limits<double>::quiet_NaN(), 0},
                                               {std::numeric_limits<double>::infinity(), 0}};
    for (const auto& [given, stored] : cases) {
        SCOPED_TRACE(given);
        ModelRig rig;
        rig.environment.isTestHost = true;
        ShowDocument document = rig.writeLibrary({});
        // Starts from 3, a value none of the cases stores, so each of them is a real change and
        // must mark the document, those that end at 0 included.
        document.manifest.outputTrimDecibels = 3;
        ShowBundleIO::save(document, rig.untitledFolder());
        OrvoModel& model = rig.start();
        model.setOutputTrim(given);
        EXPECT_EQ(model.document().manifest.outputTrimDecibels, stored);
        // Decibels become a factor by 10^(dB/20): 12 dB gives about 3.98, -24 dB about 0.063 and 0
        // dB exactly 1.
        EXPECT_FLOAT_EQ(model.engine().outputTrimGain(), static_cast<float>(std::pow(10.0, stored / 20)));
        EXPECT_TRUE(model.isDirty());
    }
    // The counterpart: the trim of a new document is already 0, so setting 0 changes nothing.
    ModelRig rig;
    rig.environment.isTestHost = true;
    OrvoModel& model = rig.start();
    model.setOutputTrim(0);
    EXPECT_FALSE(model.isDirty()) << "the trim it already has";
}

TEST(OrvoModelSoundCard, MetersShowTheLevelsOfTheOutputPairOfTheCard) {
    TwoCards test;
    OrvoModel& model = test.model();
    model.setOutputs(2, 3);
    model.togglePlayPause();
    test.cycle(8);
    // One level for each output of the card, not just for the pair. It is asserted because the
    // lines below index into it.
    ASSERT_EQ(model.patchLevels().size(), 8u);
    // The peaks are indexed by side of the pair, the patch levels by output of the card. With the
    // pair on 2/3 the same 0.25 therefore shows at peak 0 and at patch level 2, while output 0
    // stays silent.
    EXPECT_NEAR(model.outputPeaks()[0], 0.25, 0.01);
    EXPECT_NEAR(model.outputPeaks()[1], 0.25, 0.01);
    EXPECT_EQ(model.patchLevels()[0], 0.0);
    EXPECT_NEAR(model.patchLevels()[2], 0.25, 0.01);

    model.togglePlayPause();
    test.cycle();
    // The song is paused, not stopped, so the switch still asks.
    test.rig.questions->answer = "Change and stop";
    model.selectDevice("fake:b"); // a 2-output card: 2/3 do not fit, the pair goes to 0/1
    model.applyOutputs(2, 3);     // forced onto outputs the card does not have
    model.togglePlayPause();
    test.cycle(8);
    EXPECT_EQ(model.patchLevels().size(), 2u);
    // Outputs 2 and 3 lie beyond the two levels there are, so both peaks read 0 instead of
    // reaching past the end, although the song plays.
    EXPECT_EQ(model.outputPeaks(), (std::vector<double>{0, 0}));
}

} // namespace
} // namespace cadenzio
