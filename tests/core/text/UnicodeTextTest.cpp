#include "core/text/UnicodeText.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace cadenzio {
namespace {

TEST(UnicodeText, GraphemeCountCountsUserPerceivedCharacters) {
    const struct {
        const char* text;
        std::size_t count;
    } cases[] = {
        {"", 0},
        {"Dvořák", 6},
        {"e\xCC\x81", 1},                                    // e + combining acute accent
        {"\xF0\x9F\x87\xA8\xF0\x9F\x87\xBF", 1},             // flag: two regional indicators
        {"\xF0\x9F\x91\xA9\xE2\x80\x8D\xF0\x9F\x92\xBB", 1}, // woman, zero-width joiner, laptop
        {"\r\n", 1},
    };
    for (const auto& c : cases) EXPECT_EQ(graphemeCount(c.text), c.count) << c.text;
}

TEST(UnicodeText, GraphemeClustersSplitTextIntoUserPerceivedCharacters) {
    const struct {
        std::string text;
        std::vector<std::string> clusters;
    } cases[] = {
        {"", {}},
        {"a{b", {"a", "{", "b"}},
        {"{\xCC\x81}", {"{\xCC\x81", "}"}}, // a brace carrying a combining accent
        {"`\xCC\xA3*", {"`\xCC\xA3", "*"}}, // a back-tick carrying a dot below
        {"\xF0\x9F\x87\xA8\xF0\x9F\x87\xBFx", {"\xF0\x9F\x87\xA8\xF0\x9F\x87\xBF", "x"}}, // flag
        {"\r\n*", {"\r\n", "*"}},
    };
    for (const auto& c : cases) {
        const auto clusters = graphemeClusters(c.text);
        EXPECT_EQ(std::vector<std::string>(clusters.begin(), clusters.end()), c.clusters) << c.text;
    }
}

TEST(UnicodeText, GraphemeClustersCoverIllFormedTextByteForByte) {
    const std::string text = "a\xFF{\xC3}\xE2\x82"
                             "b\xED\xA0\x80";
    std::string joined;
    for (const std::string_view cluster : graphemeClusters(text)) {
        EXPECT_FALSE(cluster.empty());
        joined += cluster;
    }
    EXPECT_EQ(joined, text);
}

TEST(UnicodeText, CaseAndDiacriticFoldingMakesCaseAndAccentsTheSame) {
    const struct {
        const char* text;
        const char* folded;
    } cases[] = {
        {"", ""},
        {"Přehrávání", "prehravani"},
        {"PROLÍNÁNÍ", "prolinani"},
        {"Pr\xCC\x8Ci\xCC\x81", "pri"}, // decomposed ř and í
        {"Ůžasné ŽLUŤOUČKÉ", "uzasne zlutoucke"},
        {"\xC4\xB0stanbul", "istanbul"}, // capital I with dot above
        {"Straße", "strasse"},
        {"{gearshape} **Space** `x`", "{gearshape} **space** `x`"},
        {"a\tb", "a\tb"},
    };
    for (const auto& c : cases) EXPECT_EQ(caseAndDiacriticFolded(c.text), c.folded) << c.text;
}

} // namespace
} // namespace cadenzio
