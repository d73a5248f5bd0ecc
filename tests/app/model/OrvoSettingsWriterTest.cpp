// The settings writer of the heartbeat: the latest value of each key is written,
// and nothing handed over is lost when the writer goes.
#include "app/model/OrvoSettingsWriter.hpp"

#include "support/ScratchFolder.hpp"

#include <gtest/gtest.h>

namespace cadenzio {
namespace {

TEST(OrvoSettingsWriter, WritesTheLatestValuesAndFinishesBeforeItGoes) {
    testing::ScratchFolder scratch;
    const auto settings = SettingsStore::file(scratch / "settings.json");
    {
        OrvoSettingsWriter writer(settings);
        for (int i = 0; i <= 500; ++i) {
            writer.setNumber("seconds", i / 10.0);
            writer.setString("item", "item " + std::to_string(i));
        }
    }
    const auto reread = SettingsStore::file(scratch / "settings.json");
    EXPECT_EQ(reread->number("seconds"), 50.0);
    EXPECT_EQ(reread->string("item"), "item 500");
}

} // namespace
} // namespace cadenzio
