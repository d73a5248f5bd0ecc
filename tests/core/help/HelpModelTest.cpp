/*
 * Checks the parts that help topics are made of: texts in two languages, the names of figures, and
 * the order in which a topic's texts are gathered. The first test changes the interface language,
 * which is shared state, and puts English back at the end. The other two depend on no language
 * setting: one walks the full set of figures, the other builds its own topics.
 */
#include "core/help/HelpCatalog.hpp"
#include "core/help/HelpFigure.hpp"
#include "core/help/HelpText.hpp"
#include "core/localization/Localization.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace cadenzio {
namespace {

// Keeps only the English half, so a long expected order can be written as plain strings. The Czech
// half goes unchecked wherever this is used.
std::vector<std::string> english(const std::vector<HelpText>& texts) {
    std::vector<std::string> result;
    for (const HelpText& text : texts) result.push_back(text.en);
    return result;
}

TEST(HelpText, GivesTheRequestedLanguageAndFollowsTheInterfaceLanguage) {
    const HelpText text("Crossfade", "Prolínání");
    for (const AppLanguage interface : AppLanguage::allCases()) {
        // resolved() takes no argument and follows the language set here, while text() must ignore
        // it: with Czech set, text(english) still gives "Crossfade".
        Loc::setLanguageForTesting(interface);
        EXPECT_EQ(text.text(AppLanguage::english), "Crossfade");
        EXPECT_EQ(text.text(AppLanguage::czech), "Prolínání");
        EXPECT_EQ(text.resolved(), text.text(interface));
    }
    // The setting outlives the test, so tests that run later in the same process would otherwise
    // inherit the last language of the loop.
    Loc::setLanguageForTesting(AppLanguage::english);
}

TEST(HelpFigure, RawValuesAreTheCaseNamesAndNothingElse) {
    std::vector<std::string> names;
    for (const HelpFigure figure : HelpFigure::allCases()) {
        names.emplace_back(figure.rawValue());
        EXPECT_EQ(HelpFigure::fromRawValue(figure.rawValue()), figure);
    }
    // Pins the order of allCases() as well as the spelling, so adding, renaming or moving a case
    // fails here.
    EXPECT_EQ(names, (std::vector<std::string>{"transport", "setlist", "timeline", "groups", "phone"}));
    // The lookup is exact: a change of case or one extra space yields no value.
    for (const char* other : {"Transport", "TRANSPORT", " transport", "transport ", "", "figure"}) {
        EXPECT_FALSE(HelpFigure::fromRawValue(other).has_value()) << other;
    }
}

TEST(HelpCatalog, AllTextsReadTitleSummaryAndEveryBlockInOrderWithoutNamesOrKeys) {
    const HelpTopic figureOnly{.id = "figure-only",
                               .symbol = "waveform",
                               .title = {"Title", "Název"},
                               .summary = {"Summary.", "Shrnutí."},
                               .keywords = {"hidden", "skryté"},
                               .blocks = {HelpBlock::figure(HelpFigure::transport)}};
    // Whole HelpText values are compared, so both languages count. The keywords "hidden" and the
    // figure must leave no entry.
    EXPECT_EQ(HelpCatalog::allTexts(figureOnly), (std::vector<HelpText>{figureOnly.title, figureOnly.summary}));

    const HelpTopic everyBlock{.id = "every-block",
                               .symbol = "waveform",
                               .title = {"Title", "Název"},
                               .summary = {"Summary", "Shrnutí"},
                               .keywords = {"keyword", "klíčové"},
                               .blocks = {
                                   HelpBlock::paragraph({"Paragraph", "Odstavec"}),
                                   HelpBlock::steps({{"Step 1", "Krok 1"}, {"Step 2", "Krok 2"}}),
                                   HelpBlock::tip({"Tip", "Tip"}),
                                   HelpBlock::warning({"Warning", "Varování"}),
                                   HelpBlock::figure(HelpFigure::groups),
                                   HelpBlock::icons({{"play.fill", {"Label 1", "Popisek 1"}, {"Detail 1", "Popis 1"}},
                                                     {"stop.fill", {"Label 2", "Popisek 2"}, {"Detail 2", "Popis 2"}}}),
                                   HelpBlock::keys({{"Ctrl+S", {"Key detail", "Popis klávesy"}}}),
                                   HelpBlock::screenshot("window", {"Caption", "Popisek obrázku"}),
                               }};
    // Title and summary give 2 entries and the blocks 1, 2, 1, 1, 0, 4, 1 and 1, which makes 13.
    // "play.fill", "Ctrl+S" and "window" must not be among them.
    EXPECT_EQ(english(HelpCatalog::allTexts(everyBlock)),
              (std::vector<std::string>{"Title", "Summary", "Paragraph", "Step 1", "Step 2", "Tip", "Warning",
                                        "Label 1", "Detail 1", "Label 2", "Detail 2", "Key detail", "Caption"}));
    // Index 11 is the key's explanation, counted from the title at 0; it shows that the Czech half
    // travels along.
    EXPECT_EQ(HelpCatalog::allTexts(everyBlock)[11].cs, "Popis klávesy");
}

} // namespace
} // namespace cadenzio
