/*
 * Checks how text is shortened for display: by bytes read, by characters and by combining marks on
 * one character. cappedForDisplay gives the text to show, and readForDisplay gives the leading
 * part that this result depends on. The default limits seen here are 4096 bytes, 256 characters
 * and eight marks.
 */
#include "core/text/DisplayTextCap.hpp"

#include <gtest/gtest.h>

#include <string>

namespace cadenzio {
namespace {

std::string repeated(const std::string& piece, std::size_t times) {
    std::string text;
    for (std::size_t i = 0; i < times; ++i) text += piece;
    return text;
}

const std::string acute = "\xCC\x81";                // U+0301 COMBINING ACUTE ACCENT
// Four emoji of 4 bytes and three joiners of 3 bytes make the 25.
const std::string family = "👨\u200D👩\u200D👧\u200D👦"; // one character of 25 bytes

// Text within the limits comes back byte for byte, neither composed nor repaired, even when it is
// ill-formed.
TEST(DisplayTextCap, RealNamesComeThroughWhole) {
    for (const std::string& text : std::initializer_list<std::string>{
             "", "10 Řeka Čas Šumava Ústí Žár.wav",
             "10 R\xCC\x8C"
             "eka C\xCC\x8C"
             "as.wav",                                      // decomposed: a letter and its háček
             "Tie\xCC\x82\xCC\x81ng Vie\xCC\xA3\xCC\x82t",  // two marks on a letter
             "\u05E9\u05C1\u05BC\u05B8\u0591",              // a Hebrew letter with four marks
             repeated("e" + repeated(acute, 8), 2),         // eight marks on each of two letters
             family + " 1\uFE0F\u20E3 🇨🇿",                  // emoji sequences, a keycap and a flag
             repeated("x", 256), repeated("\xC3\xA9", 256), // 256 characters in 512 bytes
             "\xC3 \xED\xA0\x80 \xC0\xAF",                  // ill-formed UTF-8
         })
        EXPECT_EQ(cappedForDisplay(text), text) << text;
}

// Dropping surplus marks adds no ellipsis by itself, while cutting the text does. 163 families
// take 4,075 bytes and one more would pass 4096. In "abcd" with endless marks the unfinished d
// goes altogether, but a single such character is kept with eight marks, so that something is left
// to show.
TEST(DisplayTextCap, CutsWholeCharactersAndDropsTheMarksBeyondTheLimit) {
    const struct {
        const char* name;
        std::string text;
        std::string shown;
    } cases[] = {
        {"marks beyond eight on one letter", "x" + repeated("a" + repeated(acute, 20), 2) + "y",
         "x" + repeated("a" + repeated(acute, 8), 2) + "y"},
        {"more characters than 256", repeated("ab", 200), repeated("ab", 128) + "…"},
        {"more bytes than 4096, cut between characters", repeated(family, 200), repeated(family, 163) + "…"},
        {"one character of a megabyte", "a" + repeated(acute, 500'000), "a" + repeated(acute, 8) + "…"},
        {"a megabyte of marks after a few letters", "abcd" + repeated(acute, 500'000), "abc…"},
        {"a megabyte of letters", repeated("x", 1'000'000), repeated("x", 256) + "…"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(cappedForDisplay(c.text), c.shown) << c.name;
        // Capping must be stable: the ellipsis it added may not push the text over the limit the
        // second time.
        EXPECT_EQ(cappedForDisplay(c.shown), c.shown) << c.name << ": capped again, as it was";
    }
}

TEST(DisplayTextCap, TextsThatStartAlikeAsFarAsItReadsAreCappedAlike) {
    const DisplayTextCap small{.bytes = 6, .characters = 3, .marksPerCharacter = 1};
    // After 4,095 letters the four-byte emoji straddles the 4096-byte limit, so reading has to
    // deal with a character split there.
    for (const std::string& start :
         std::initializer_list<std::string>{repeated("x", 5000), repeated(family, 200), "a" + repeated(acute, 3000),
                                            repeated("x", 4095) + "\xF0\x9F\x98\x80", "abcdefghijkl"}) {
        for (const DisplayTextCap& cap : {DisplayTextCap{}, small}) {
            const std::string_view read = readForDisplay(start, cap);
            if (read.size() == start.size()) continue; // read whole
            // One text goes on with a new letter, the other with marks that would join the last
            // character read. Neither may change the result, since both lie beyond what is read.
            const std::string one = std::string(read) + "A" + repeated("y", 100);
            const std::string other = std::string(read) + repeated(acute, 100);
            EXPECT_EQ(readForDisplay(one, cap), readForDisplay(other, cap));
            EXPECT_EQ(cappedForDisplay(one, cap), cappedForDisplay(other, cap)) << start.size();
            EXPECT_EQ(cappedForDisplay(one, cap), cappedForDisplay(read, cap)) << "…even where it ends";
        }
    }
    EXPECT_EQ(readForDisplay("Harbour Lights"), "Harbour Lights");
}

TEST(DisplayTextCap, TakesOtherLimits) {
    // Six bytes hold three two-byte letters, so "ČČČ" fits whole and a fourth letter is cut.
    const DisplayTextCap cap{.bytes = 6, .characters = 3, .marksPerCharacter = 1};
    EXPECT_EQ(cappedForDisplay("abcd", cap), "abc…");
    EXPECT_EQ(cappedForDisplay("ČČČ", cap), "ČČČ");
    EXPECT_EQ(cappedForDisplay("ČČČČ", cap), "ČČČ…");
    EXPECT_EQ(cappedForDisplay("e" + acute + acute + "f", cap), "e" + acute + "f");
    // The e with three marks takes seven bytes, so reading stops before the f. With two marks the
    // whole text is six bytes, and the f is kept.
    EXPECT_EQ(cappedForDisplay("e" + acute + acute + acute + "f", cap), "e" + acute + "…") << "bytes reached";
}

} // namespace
} // namespace cadenzio
