// Saving under a new name while a song plays on a sound card: the working folder
// moves to the new file's name with its audio unchanged, so the music runs on
// from what is decoded, frame for frame, and nothing is decoded again.
#include "app/model/OrvoModel.hpp"
#include "app/model/support/ModelRig.hpp"
#include "audio/support/SharedPlaybackLog.hpp"
#include "core/library/OrvoLibrary.hpp"
#include "core/showfiles/ShowBundleIO.hpp"
#include "support/PacedLoop.hpp"
#include "support/ScratchFolder.hpp"

#include <gtest/gtest.h>

#include <utility>

namespace cadenzio {
namespace {

namespace fs = std::filesystem;
using testing::ModelRig;

TEST(OrvoModelSaveWhilePlaying, TheFirstSaveAndSaveAsLetTheMusicRunOnFrameForFrame) {
    struct Case {
        const char* name;
        /// The playlist has a file already, saved under another name.
        bool titled;
    };
    for (const Case c : {Case{"the first save of the untitled playlist", false}, Case{"save as", true}}) {
        SCOPED_TRACE(c.name);
        ModelRig rig;
        testing::FakeDeviceState& card = rig.fakeDevices.add("fake:a", 2);
        const std::string title = "Long " + Uuid::random().string().substr(0, 8);
        ShowDocument document = OrvoLibrary::newDocument("Playlist");
        ModelRig::addSong(document, rig.untitledFolder(), title, 120);
        ModelRig::addSong(document, rig.untitledFolder(), title + " next", 30);
        ShowBundleIO::save(document, rig.untitledFolder());
        OrvoModel& model = rig.start();
        rig.awaitDecodes();
        testing::ScratchFolder shows;
        if (c.titled) {
            ASSERT_TRUE(model.saveAs(shows / "First.cadenzioorvo"));
            rig.awaitDecodes();
        }
        model.togglePlayPause();
        rig.awaitDecodes();

        std::int64_t frames = 0;
        testing::PacedLoop device(std::chrono::microseconds(512 * 1'000'000 / 48000), [&] {
            rig.runDevice(card, 2);
            frames += 512;
        });
        const auto played = [&] {
            return device.between([&] { return std::pair(model.engine().snapshot().samplePosition, frames); });
        };
        const auto loads = [&] { return testing::sharedLogLines("LOAD «" + title).size(); };
        ASSERT_TRUE(rig.tickUntil([&] { return played().second > 24000; }));
        const std::size_t loadsBefore = loads();
        const auto before = played();

        if (c.titled) {
            ASSERT_TRUE(model.saveAs(shows / "Second.cadenzioorvo")) << model.status();
        } else {
            rig.panels->answers.push_back(shows / "Tour.cadenzioorvo");
            model.save();
            ASSERT_EQ(model.playlistFileURL(), shows / "Tour.cadenzioorvo") << model.status();
        }
        EXPECT_EQ(loads(), loadsBefore) << "a song decoded on the window's thread";
        ASSERT_TRUE(rig.tickUntil([&] { return played().second > before.second + 24000; }));
        const auto after = played();
        device.stop();

        EXPECT_EQ(after.first - before.first, after.second - before.second) << "frames played twice or left out";
        EXPECT_EQ(loads(), loadsBefore) << "a song decoded again";
        EXPECT_EQ(model.engine().snapshot().state, TransportState::playing);
        EXPECT_EQ(model.bundleURL(), OrvoModel::workingFolder(*model.playlistFileURL(), model.openRoot()));
    }
}

} // namespace
} // namespace cadenzio
