/*
 * Checks the way of a dropped file to the host: handle answers at once whether it takes the drop,
 * and the path of the first item follows through the posted queue. The tests run that queue by
 * hand to tell the immediate answer from the later import.
 */
#include "ui/showtimeline/MarovendaMediaDrop.hpp"

#include "ui/support/ManualMainQueue.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace cadenzio {
namespace {

struct Dropping {
    test::ManualMainQueue queue;
    Uuid track = Uuid::random();
    std::vector<std::pair<Uuid, std::filesystem::path>> imported;

    // Returns handle's immediate answer; the import callback writes to imported only once the
    // queue has run.
    bool drop(const std::vector<DropItemProvider>& providers) {
        return MarovendaMediaDrop::handle(
            providers, track, queue.post(),
            [this](const Uuid& id, const std::filesystem::path& path) { imported.emplace_back(id, path); });
    }
};

TEST(MarovendaMediaDropTest, TheFirstDroppedFileReachesTheHostOnALaterTurn) {
    EXPECT_EQ(MarovendaMediaDrop::types(),
              (std::vector<MediaDropType>{MediaDropType::fileURL, MediaDropType::wav, MediaDropType::aiff,
                                          MediaDropType::audio, MediaDropType::movie, MediaDropType::mpeg4Movie,
                                          MediaDropType::video, MediaDropType::midi}));
    // Goes through all kinds, so a newly added one fails here if it accepts drops without being
    // listed.
    for (const TrackKind kind : TrackKind::allCases())
        EXPECT_EQ(MarovendaMediaDrop::isEnabled(kind), kind == TrackKind::audioMono || kind == TrackKind::audioStereo ||
                                                           kind == TrackKind::midi || kind == TrackKind::video)
            << kind.rawValue();

    Dropping dropping;
    EXPECT_FALSE(dropping.drop({})) << "nothing dropped";
    // The URL carries the blank as %20, while the imported path must have a real one.
    EXPECT_TRUE(dropping.drop({DropItemProvider("/show/in/Song one.wav", "file:///show/in/Song%20one.wav"),
                               DropItemProvider("/show/in/two.wav", "file:///show/in/two.wav")}));
    EXPECT_TRUE(dropping.imported.empty()) << "taken at once, handed over later";
    dropping.queue.runDue();
    ASSERT_EQ(dropping.imported.size(), 1u) << "only the first item counts";
    EXPECT_EQ(dropping.imported[0], std::pair(dropping.track, std::filesystem::path("/show/in/Song one.wav")));

    // An item that yields no path is dropped silently, though the drop was taken.
    Dropping broken;
    // "%zz" is no valid percent escape, so the URL gives no path, and the readable path beside it
    // does not step in.
    EXPECT_TRUE(broken.drop({DropItemProvider("/show/in/x.wav", "file:///show/in/%zz.wav")}));
    broken.queue.runDue();
    EXPECT_TRUE(broken.imported.empty());
}

} // namespace
} // namespace cadenzio
