#include "core/text/UnicodeText.hpp"

#include <gtest/gtest.h>

namespace cadenzio {
namespace {

TEST(UnicodeText, GraphemeCountCountsUserPerceivedCharacters) {
    const struct {
        const char* text;
        std::size_t count;
    } cases[] = {
        {"", 0},
        {"Dvořák", 6},
        {"e\xCC\x81", 1},                                 // e + combining acute accent
        {"\xF0\x9F\x87\xA8\xF0\x9F\x87\xBF", 1},          // flag: two regional indicators
        {"\xF0\x9F\x91\xA9\xE2\x80\x8D\xF0\x9F\x92\xBB", 1}, // woman, zero-width joiner, laptop
        {"\r\n", 1},
    };
    for (const auto& c : cases) EXPECT_EQ(graphemeCount(c.text), c.count) << c.text;
}

} // namespace
} // namespace cadenzio
