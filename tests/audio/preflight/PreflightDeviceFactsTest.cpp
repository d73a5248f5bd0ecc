// The sound-card facts and load figures the pre-show check takes from the output
// driver, with what it says when a fact cannot be read.
#include "audio/preflight/PreflightDeviceFacts.hpp"
#include "audio/device/FakeAudioDevice.hpp"
#include "audio/support/JackTestServer.hpp"
#include "audio/support/TestJackSystem.hpp"
#include "core/preflight/PreflightChecker.hpp"

#include <gtest/gtest.h>

namespace cadenzio {
namespace {

using testing::FakeDeviceSystem;

// Groups the four device facts so that one comparison covers them all and a failure concerns the
// whole set. The performance figures are left out and checked one by one.
struct Facts {
    std::optional<std::string> name;
    std::optional<std::int64_t> channels;
    bool running;
    std::optional<double> rate;
    bool operator==(const Facts&) const = default;
};

Facts factsOf(const PreflightEnvironment& environment) {
    // Aggregate initialisation goes by position, so this order must match the fields of Facts.
    return {environment.audioDeviceName, environment.audioDeviceChannelCount, environment.audioDeviceRunning,
            environment.audioDeviceSampleRate};
}

TEST(PreflightDeviceFacts, TheSelectedCardAndWhatIsUnknown) {
    FakeDeviceSystem devices;
    testing::FakeDeviceState& card = devices.add("fake:card", 6);
    // The engine below is set to 48000 while the card stays at 44100, so the expected 44100 can
    // only be the card's own rate.
    card.rate = 44100;
    card.acceptsAnyRate = false;
    AudioOutputEngine output(48000, 512, devices);
    PreflightEnvironment environment;
    // A leftover from an earlier check: fill must clear it when no card is selected, not just skip
    // the field.
    environment.audioDeviceName = "stale";

    PreflightDeviceFacts::fill(environment, output, 0.25);
    EXPECT_EQ(factsOf(environment), (Facts{std::nullopt, std::nullopt, false, std::nullopt})) << "no card selected";
    ASSERT_TRUE(environment.performance);
    EXPECT_EQ(environment.performance->bufferFrames, 512) << "the configured size without a card";

    output.selectDevice("fake:card");
    PreflightDeviceFacts::fill(environment, output, 0.25);
    EXPECT_EQ(factsOf(environment), (Facts{"fake:card", 6, false, 44100})) << "selected, not started";

    output.start();
    card.bufferFrames = 128; // the card's own size counts
    PreflightDeviceFacts::fill(environment, output, 0.25);
    EXPECT_EQ(factsOf(environment), (Facts{"fake:card", 6, true, 44100}));
    EXPECT_EQ(environment.performance->audioPeak, 0.25);
    EXPECT_EQ(environment.performance->dropouts, 0);
    EXPECT_EQ(environment.performance->bufferFrames, 128);
    EXPECT_GT(environment.performance->memoryFraction, 0);
    EXPECT_LT(environment.performance->memoryFraction, 1);

    // The card leaves the list (unplugged): named by its UID, not running, no outputs known.
    devices.entries.front().info.uid = "fake:other";
    // The selection still holds the old UID, which no longer matches an entry. The name falls back
    // to that UID and the channel count becomes unknown, while the rate is still reported.
    PreflightDeviceFacts::fill(environment, output, 0.25);
    EXPECT_EQ(factsOf(environment), (Facts{"fake:card", std::nullopt, false, 44100}));
    // Without this, the finding about an unsaved show would come first and front() would not be
    // the audio one.
    environment.isShowSaved = true;
    EXPECT_EQ(PreflightChecker::findings(ShowDocument{}, environment, {}).front().id, "audio-not-running");
    output.stop();
}

TEST(PreflightDeviceFacts, ARunningJackServer) {
    CADENZIO_REQUIRE_JACK_SERVER();
    testing::TestJackSystem system;
    AudioOutputEngine output(48000, 256, system);
    // The server is selected by this UID, but the facts report it under the display name "JACK
    // (...)" expected below.
    const std::string uid = "jack:" + *testing::sharedJackServer();
    output.selectDevice(uid);
    output.start();
    PreflightEnvironment environment;
    PreflightDeviceFacts::fill(environment, output, 0.1);
    // The facts were copied while the engine ran, so stopping here does not change the expected
    // running state.
    output.stop();
    EXPECT_EQ(factsOf(environment), (Facts{"JACK (" + *testing::sharedJackServer() + ")", 8, true, 48000}));
    EXPECT_EQ(environment.performance->bufferFrames, 256);

    std::vector<std::string> ids;
    for (const PreflightFinding& finding : PreflightChecker::findings(ShowDocument{}, environment, {}))
        ids.push_back(finding.id);
    // Searched for by id because the empty show may bring other findings, and their order does not
    // matter here.
    EXPECT_NE(std::find(ids.begin(), ids.end(), "audio-ok"), ids.end());
    EXPECT_NE(std::find(ids.begin(), ids.end(), "rate-ok"), ids.end());
}

} // namespace
} // namespace cadenzio
