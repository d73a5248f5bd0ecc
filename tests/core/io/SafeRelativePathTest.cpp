/*
 * Runs one table of paths through both the check and the join, so the two cannot disagree: a
 * refused path must give no joined path, and an accepted one must give the folder with the path
 * appended unchanged.
 */
#include "core/io/SafeRelativePath.hpp"

#include <gtest/gtest.h>

#include <string>

namespace cadenzio {
namespace {

TEST(SafeRelativePath, JoinsOnlyPathsThatStayInsideTheFolder) {
    using namespace std::string_literals;
    // The path is a std::string, not a const char*, so that the last case keeps its embedded NUL
    // and the dots after it; cut at the NUL it would read as the safe "media/song.wav".
    const struct {
        std::string path;
        bool safe;
    } cases[] = {
        {"media/song.wav", true},
        {"song.wav", true},
        {"media/Píseň 01.flac", true},
        {"..song.wav", true}, // a name that merely begins with dots
        {"a/.hidden/b.wav", true},
        {"", false},
        {"/etc/passwd", false},
        {"../song.wav", false},
        {"media/../../song.wav", false},
        {"media/..", false},
        {"./song.wav", false},
        {"media//song.wav", false},
        {"media/", false},
        {".", false},
        {"media/song.wav\0/../../x"s, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        EXPECT_EQ(SafeRelativePath::isSafe(c.path), c.safe);
        const auto joined = SafeRelativePath::join("/shows/Gig.cadenzio", c.path);
        EXPECT_EQ(joined.has_value(), c.safe);
        if (joined) {
            EXPECT_EQ(*joined, std::filesystem::path("/shows/Gig.cadenzio") / c.path);
        }
    }
}

} // namespace
} // namespace cadenzio
