// The memory figures read from /proc, and the texts they are read from.
#include "core/preflight/ProcessMemory.hpp"

#include <gtest/gtest.h>

namespace cadenzio {
namespace {

// Feeds the field parser literal text, then reads the real figure for the running test process.
TEST(ProcessMemory, ReadsKilobyteFieldsAndRefusesMalformedOnes) {
    const std::string status = "Name:\tcadenzio\nVmPeak:\t  204800 kB\nVmRSS:\t   10240 kB\nThreads:\t4\n";
    // The result is in bytes, hence the factor of 1024.
    EXPECT_EQ(ProcessMemory::kilobyteField(status, "VmRSS"), 10240 * 1024);
    EXPECT_EQ(ProcessMemory::kilobyteField("MemTotal:       16318508 kB\n", "MemTotal"), 16318508LL * 1024);
    // The last number fits in 64 bits but overflows once multiplied by 1024, so the range check
    // must cover the product too.
    for (const char* text : {"VmRSS:\t10240\n", "VmRSS: 10 MB\n", "VmRSS: -5 kB\n", "VmRSSX: 5 kB\n",
                             "VmRSS: 99999999999999999999 kB\n", "VmRSS: 9223372036854775807 kB\n", ""})
        EXPECT_EQ(ProcessMemory::kilobyteField(text, "VmRSS"), std::nullopt) << text;
}

TEST(ProcessMemory, ThisProcessHoldsAShareOfTheComputersMemory) {
    const std::optional<double> fraction = ProcessMemory::fraction();
    // Stops the test before an empty optional is dereferenced.
    ASSERT_TRUE(fraction);
    EXPECT_GT(*fraction, 0);
    EXPECT_LT(*fraction, 1);
}

} // namespace
} // namespace cadenzio
