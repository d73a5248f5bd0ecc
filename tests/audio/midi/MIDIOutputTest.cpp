// The MIDI output's table and sends, on a back end the test controls.
#include "audio/midi/MIDIOutput.hpp"
#include "audio/midi/MIDIScheduler.hpp"
#include "audio/midi/MIDIUniqueID.hpp"

#include <gtest/gtest.h>

#include <vector>

namespace cadenzio {
namespace {

using Bytes = std::vector<std::uint8_t>;

// Stands in for the system's MIDI: it offers the ports a test lists, records what is sent and lets
// the test trigger a setup change by hand.
class FakeBackEnd final : public MIDIBackEnd {
public:
    // The defaulted comparison lets a test check route, bytes and host time of a whole list of
    // sends at once.
    struct Sent {
        std::uint32_t route;
        Bytes bytes;
        std::uint64_t hostTime;
        bool operator==(const Sent&) const = default;
    };

    std::vector<MIDIDestinationPort> listed;
    std::vector<Sent> sent;
    // When false, send reports a refusal but still records the message.
    bool accepts = true;
    std::function<void()> changed;

    /// Routes are 100 + the destination's index.
    std::vector<MIDIDestinationPort> destinations() override { return listed; }
    // A route follows the position in the list and not the endpoint number: endpoints 11 and 12
    // get 100 and 101. Routes may therefore shift when the list changes.
    std::vector<std::optional<std::uint32_t>> openRoutes(std::span<const MIDIDestinationPort> ports) override {
        std::vector<std::optional<std::uint32_t>> routes;
        for (std::size_t i = 0; i < ports.size(); ++i) routes.push_back(static_cast<std::uint32_t>(100 + i));
        return routes;
    }
    bool send(std::uint32_t route, std::span<const std::uint8_t> bytes, std::uint64_t hostTime) override {
        // The span only borrows the caller's bytes, so they are copied to outlast the call.
        sent.push_back({route, Bytes(bytes.begin(), bytes.end()), hostTime});
        return accepts;
    }
    void watchSetup(std::function<void()> handler) override { changed = std::move(handler); }
    void stopWatching() override {}

    // The list is replaced before the handler runs, because the handler makes the output look at
    // the destinations again. The output must already have registered its handler; calling an
    // empty std::function throws.
    void changeSetup(std::vector<MIDIDestinationPort> ports) {
        listed = std::move(ports);
        changed();
    }
};

MIDIDestinationPort port(std::uint32_t endpoint, std::string name) { return {endpoint, name, name}; }
std::int32_t idOf(const std::string& name) { return MIDIUniqueID::forPortName(name); }

struct MIDIOutputFixture : ::testing::Test {
    std::unique_ptr<MIDIOutput> output;
    // Not owned: the output holds the back end, so this pointer is valid only as long as that
    // output lives.
    FakeBackEnd* backEnd = nullptr;

    // The ports are filled in before the output is constructed, so its table is right without a
    // setup change. The raw pointer is taken before the move, which leaves the unique_ptr null.
    void open(std::vector<MIDIDestinationPort> ports) {
        auto fake = std::make_unique<FakeBackEnd>();
        fake->listed = std::move(ports);
        backEnd = fake.get();
        output = std::make_unique<MIDIOutput>(std::move(fake));
    }
};

TEST_F(MIDIOutputFixture, SendsTheClampedLengthToTheRouteOfTheUniqueID) {
    open({port(11, "synth:in"), port(12, "drums:in")});
    // The length is held between 1 and 3: -5 and 0 send the status byte alone, 7 sends three
    // bytes. Route 101 belongs to the second port, and the host time passes through unchanged.
    const struct {
        int length;
        Bytes bytes;
    } cases[] = {{-5, {0x90}}, {0, {0x90}}, {1, {0x90}}, {2, {0x90, 60}}, {3, {0x90, 60, 100}}, {7, {0x90, 60, 100}}};
    for (const auto& c : cases) {
        backEnd->sent.clear();
        EXPECT_TRUE(output->send(idOf("drums:in"), 0x90, 60, 100, c.length, 5000));
        EXPECT_EQ(backEnd->sent, (std::vector<FakeBackEnd::Sent>{{101, c.bytes, 5000}})) << c.length;
    }

    backEnd->sent.clear();
    // An ID that is not in the table fails before the back end is asked, unlike the refusal below,
    // which the back end itself returns.
    EXPECT_FALSE(output->send(idOf("nobody:in"), 0x90, 60, 100, 3, 0));
    EXPECT_TRUE(backEnd->sent.empty());
    backEnd->accepts = false;
    EXPECT_FALSE(output->send(idOf("synth:in"), 0x80, 60, 0, 3, 0)); // refused by the system
}

TEST_F(MIDIOutputFixture, TheLaterOfTwoDestinationsWithOneIDIsReached) {
    // IDs are computed from names, so two ports of one name share an ID. Route 102 is that of the
    // third port; both endpoints could still be looked up, and an unknown endpoint gives 0.
    open({port(11, "twin:in"), port(12, "other:in"), port(13, "twin:in")});
    output->send(idOf("twin:in"), 0xC0, 1, 0, 2, 0);
    ASSERT_EQ(backEnd->sent.size(), 1u);
    EXPECT_EQ(backEnd->sent[0].route, 102u);
    EXPECT_EQ(output->uniqueIDForEndpoint(11), idOf("twin:in"));
    EXPECT_EQ(output->uniqueIDForEndpoint(12), idOf("other:in"));
    EXPECT_EQ(output->uniqueIDForEndpoint(99), 0);
}

TEST_F(MIDIOutputFixture, ASetupChangeRebuildsTheTableAndTellsTheOwnerOnlyWhenDestinationsChanged) {
    open({port(11, "synth:in"), port(12, "drums:in")});
    int calls = 0;
    output->setOnSetupChanged([&] { ++calls; });
    EXPECT_TRUE(output->isDestinationAvailable(idOf("drums:in")));

    backEnd->changeSetup({port(11, "synth:in")});
    EXPECT_EQ(calls, 1);
    EXPECT_FALSE(output->isDestinationAvailable(idOf("drums:in")));
    EXPECT_FALSE(output->send(idOf("drums:in"), 0x90, 60, 100, 3, 0));
    EXPECT_TRUE(output->isDestinationAvailable(idOf("synth:in")));

    backEnd->changeSetup({port(11, "synth:in")}); // e.g. a port of our own appeared
    EXPECT_EQ(calls, 1);

    // The port returns under a new endpoint number, 14 instead of 12, but its name gives the same
    // ID, so a stored choice finds it again.
    backEnd->changeSetup({port(11, "synth:in"), port(14, "drums:in")});
    EXPECT_EQ(calls, 2);
    EXPECT_TRUE(output->isDestinationAvailable(idOf("drums:in")));
}

TEST_F(MIDIOutputFixture, SendToGoesNowToAKnownEndpointOnly) {
    open({port(11, "synth:in")});
    // Ten bytes go out whole: the three-byte limit of send does not apply to sendTo.
    const Bytes fullFrame{0xF0, 0x7F, 0x7F, 0x01, 0x01, 0x20, 0, 0, 0, 0xF7};
    // Endpoint 0, an empty message and an endpoint outside the table are each dropped without
    // reaching the back end.
    output->sendTo(0, fullFrame);
    output->sendTo(11, {});
    output->sendTo(42, fullFrame);
    EXPECT_TRUE(backEnd->sent.empty());
    output->sendTo(11, fullFrame);
    EXPECT_EQ(backEnd->sent, (std::vector<FakeBackEnd::Sent>{{100, fullFrame, 0}}));
}

TEST_F(MIDIOutputFixture, ASchedulerTakesItsDestinationFromAnEndpoint) {
    open({port(11, "synth:in")});
    // The scheduler keeps a plain pointer to the output. As a local it is destroyed before the
    // fixture's output, so the pointer stays valid.
    MIDIScheduler scheduler(output.get());
    scheduler.loadEvents(std::vector<ScheduledMIDIEvent>{{0.0, {0x90, 60, 100}}});

    scheduler.setDestination(0);
    EXPECT_FALSE(scheduler.hasDestination());
    scheduler.setDestination(99); // not in the table: the ID reads as 0, which nothing has
    EXPECT_TRUE(scheduler.hasDestination());
    EXPECT_FALSE(scheduler.isDestinationAvailable());

    scheduler.setDestination(11);
    EXPECT_TRUE(scheduler.isDestinationAvailable());
    scheduler.process(0.0, true);
    EXPECT_EQ(backEnd->sent, (std::vector<FakeBackEnd::Sent>{{100, {0x90, 60, 100}, 0}}));
}

} // namespace
} // namespace cadenzio
