// Checks the built-in English-to-Czech table as data: every row must be usable with
// one argument list in both languages and keep the layout of its English text.
#include "core/localization/CzechTranslations.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

namespace cadenzio {
namespace {

// The conversion directives of a format text, in order: "%@", "%ld", "%d", "%.Nf", "%%";
// anything else after a '%' is kept as that '%' plus the next character, so it must match too.
std::vector<std::string> conversionSpecs(std::string_view text) {
    std::vector<std::string> specs;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '%') continue;
        const std::string_view rest = text.substr(i + 1);
        // The length leaves out the '%' itself. One character is the default and covers "%@",
        // "%d", "%%" and unknown directives.
        std::size_t length = 1;
        if (rest.starts_with("ld")) {
            length = 2;
        } else if (rest.starts_with('.')) {
            // Starts after the dot, so end > 1 below means that at least one digit was found. For
            // ".1f" the scan stops at 2, on the 'f', and the length is 3; without digits or the
            // 'f' only the dot is kept.
            std::size_t end = 1;
            while (end < rest.size() && rest[end] >= '0' && rest[end] <= '9') ++end;
            length = (end > 1 && end < rest.size() && rest[end] == 'f') ? end + 1 : 1;
        } else if (rest.empty()) {
            // A '%' at the very end has nothing after it and is recorded alone.
            length = 0;
        }
        specs.emplace_back(text.substr(i, length + 1));
        // Skips what was consumed, so the second '%' of "%%" does not begin another directive.
        i += length;
    }
    return specs;
}

std::string_view leadingSpace(std::string_view text) {
    // Text of blanks alone has no first other character; the minimum then takes its whole length.
    // The result is a view into the argument and must not outlive it.
    return text.substr(0, std::min(text.find_first_not_of(" \n"), text.size()));
}

std::string_view trailingSpace(std::string_view text) {
    const auto last = text.find_last_not_of(" \n");
    return last == std::string_view::npos ? text : text.substr(last + 1);
}

TEST(CzechTranslationsTable, HoldsEveryKeyOnceWithACzechText) {
    const auto pairs = CzechTranslationsTestAccess::pairs();
    // The count is pinned, so adding or removing a row means changing this number as well.
    EXPECT_EQ(pairs.size(), 1288u);
    std::unordered_set<std::string_view> seen;
    for (const auto& [english, czech] : pairs) {
        EXPECT_FALSE(english.empty());
        EXPECT_TRUE(seen.insert(english).second) << "duplicate key: " << english;
        EXPECT_FALSE(czech.empty()) << "no Czech text for: " << english;
    }
}

TEST(CzechTranslationsTable, CzechTextTakesTheSameArgumentsAsItsKey) {
    // Tests the helper first: if it found no directives, the comparison of the rows below would
    // pass for any text.
    EXPECT_EQ(conversionSpecs("%@ (%ld ch) %.1f %% %d %"),
              (std::vector<std::string>{"%@", "%ld", "%.1f", "%%", "%d", "%"}));
    for (const auto& [english, czech] : CzechTranslationsTestAccess::pairs()) {
        // The order counts as well as the kinds, because the arguments are matched to the
        // directives by position.
        EXPECT_EQ(conversionSpecs(czech), conversionSpecs(english)) << english << "\n" << czech;
    }
}

TEST(CzechTranslationsTable, CzechTextKeepsTheLayoutOfItsKey) {
    for (const auto& [english, czech] : CzechTranslationsTestAccess::pairs()) {
        EXPECT_EQ(leadingSpace(czech), leadingSpace(english)) << english;
        EXPECT_EQ(trailingSpace(czech), trailingSpace(english)) << english;
        // Counts line breaks inside the text too, which the comparison of the two ends does not
        // see.
        EXPECT_EQ(std::count(czech.begin(), czech.end(), '\n'), std::count(english.begin(), english.end(), '\n'))
            << english;
    }
}

TEST(CzechTranslationsTable, LookupGivesTheFixedTexts) {
    const auto& table = CzechTranslations::table();
    // Equal sizes show that no row was lost on the way from the pairs to the lookup table.
    EXPECT_EQ(table.size(), CzechTranslationsTestAccess::pairs().size());
    EXPECT_EQ(table.at(" Copy"), " – kopie");
    // A text that is the same in both languages still has its own row.
    EXPECT_EQ(table.at("Single"), "Single");
    EXPECT_EQ(table.at("Full"), "Full");
    EXPECT_EQ(table.at("Group %ld"), "Skupina %ld");
    EXPECT_EQ(table.at("%ld song(s) are skipped in the playlist"), "Vynechané skladby v playlistu: %ld");
}

} // namespace
} // namespace cadenzio
