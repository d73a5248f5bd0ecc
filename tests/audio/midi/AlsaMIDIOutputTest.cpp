// The MIDI output on the ALSA sequencer, with aseqdump as the real receiver;
// skipped where the machine has no sequencer device.
#include "audio/device/HostClock.hpp"
#include "audio/midi/MIDIOutput.hpp"
#include "audio/midi/MIDIUniqueID.hpp"
#include "audio/midi/alsa/AlsaMIDIBackEnd.hpp"
#include "audio/support/MediaFixtures.hpp"
#include "core/io/AtomicFile.hpp"
#include "support/ChildProcess.hpp"
#include "support/WaitFor.hpp"

#include <gtest/gtest.h>

#include <filesystem>

namespace cadenzio {
namespace {

using testing::waitFor;

TEST(AlsaMIDIOutputTest, MessagesReachAseqdumpNowAndAtTheirTime_Slow) {
    if (!std::filesystem::exists("/dev/snd/seq")) GTEST_SKIP() << "/dev/snd/seq is missing: no ALSA sequencer here";
    MIDIOutput output(AlsaMIDIBackEnd::open("Cadenzio-test"));
    test::TempFolder folder;
    testing::ChildProcess dump({"aseqdump"}, folder / "dump.txt");
    const std::int32_t id = MIDIUniqueID::forPortName("aseqdump:aseqdump");
    ASSERT_TRUE(waitFor([&] { return output.isDestinationAvailable(id); }));

    const auto text = [&] { return readWholeFile(folder / "dump.txt").value_or(""); };
    ASSERT_TRUE(output.send(id, 0x90, 60, 100, 3, 0));
    ASSERT_TRUE(output.send(id, 0x80, 60, 0, 3, HostClock::now() + 300'000'000));
    EXPECT_TRUE(waitFor([&] { return text().find("Note on") != std::string::npos; }));
    EXPECT_EQ(text().find("Note off"), std::string::npos); // still waiting in the queue
    EXPECT_TRUE(waitFor([&] { return text().find("Note off") != std::string::npos; }));
}

} // namespace
} // namespace cadenzio
