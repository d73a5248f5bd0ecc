/*
 * Tests the help search at three levels: a two-topic fixture that isolates single rules, known
 * queries against the shipped lists, and a sweep that derives its own expected results for every
 * shipped text. Topics are reduced to their ids before comparison, so both the matches and their
 * order are checked. The sweep gathers and folds the texts with helpers written here on top of
 * ICU, and uses the catalog only for the topic lists and the search under test. A mistake in the
 * search therefore cannot hide in the expected values.
 */
#include "core/help/HelpCatalog.hpp"
#include "core/text/UnicodeText.hpp"

#include <gtest/gtest.h>
#include <unicode/locid.h>
#include <unicode/normalizer2.h>
#include <unicode/uchar.h>
#include <unicode/unistr.h>

#include <algorithm>
#include <string>
#include <vector>

namespace cadenzio {
namespace {

// Keeps the order of the topics, so comparing two results also checks that matches come back in
// list order.
std::vector<std::string> ids(const std::vector<HelpTopic>& topics) {
    std::vector<std::string> result;
    for (const HelpTopic& topic : topics) result.push_back(topic.id);
    return result;
}

// Always passes the list explicitly; tests of the default list call topicsMatching directly with
// two arguments.
std::vector<std::string> search(std::string_view query, AppLanguage language, const std::vector<HelpTopic>& list) {
    return ids(HelpCatalog::topicsMatching(query, language, list));
}

// A small list in which every rule of the search shows.
const std::vector<HelpTopic>& fixture() {
    // Built on the first call and shared by reference afterwards, so the test can ask for it in
    // each case without rebuilding it.
    static const std::vector<HelpTopic> topics{
        HelpTopic{.id = "alpha",
                  .symbol = "waveform",
                  .title = {"Crossfade", "Prolínání"},
                  .summary = {"Blend songs.", "Prolnutí skladeb."},
                  .keywords = {"overlap", "překryv"},
                  .blocks = {HelpBlock::paragraph({"Open {gearshape} and press **Space**.",
                                                   "Otevřete {gearshape} a stiskněte **mezerník**."}),
                             HelpBlock::icons({{"doc.badge.plus",
                                                {"New playlist", "Nový playlist"},
                                                {"Starts empty.", "Začne prázdný."}}}),
                             HelpBlock::keys({{"Ctrl+Shift+S", {"Save as", "Uložit jako"}}}),
                             HelpBlock::screenshot("orvo-window", {"The window.", "Okno."}),
                             HelpBlock::figure(HelpFigure::transport)}},
        HelpTopic{.id = "beta",
                  .symbol = "waveform",
                  .title = {"Loudness", "Hlasitost"},
                  .summary = {"Every song equally loud.", "Všechny skladby stejně hlasité."},
                  .keywords = {"lufs", "lufs"},
                  .blocks = {HelpBlock::steps(
                                 {{"Measure the song.", "Změřte skladbu."}, {"Fade the end.", "Zeslabte konec."}}),
                             HelpBlock::tip({"Peaks stay low.", "Špičky zůstanou nízko."}),
                             HelpBlock::warning({"Never clip.", "Nikdy nepřebuďte."})}},
    };
    return topics;
}

// Each row needs all its query words in one topic, though not in one text. "peaks clip" finds beta
// through its tip and its warning, and "song window" finds alpha through its summary and a
// caption. "fade" finds both topics, by "Crossfade" in one and "Fade the end." in the other. "song
// song" still finds alpha, whose English texts hold "song" once: a repeated word asks for no
// second occurrence.
TEST(HelpSearch, EveryWordMustOccurIgnoringCaseAndDiacritics) {
    // "both" must list the ids in fixture order, because the comparison is sensitive to order.
    const std::vector<std::string> both{"alpha", "beta"}, alpha{"alpha"}, beta{"beta"}, none{};
    const struct {
        const char* query;
        AppLanguage language;
        std::vector<std::string> found;
    } cases[] = {
        // No words: the whole list in its order.
        {"", AppLanguage::english, both},
        {"    ", AppLanguage::english, both},
        // Case and diacritics do not matter, in the query or in the text.
        {"crossfade", AppLanguage::english, alpha},
        {"CrossFade", AppLanguage::english, alpha},
        {"PROLINANI", AppLanguage::czech, alpha},
        {"prolínání", AppLanguage::czech, alpha},
        {"MEZERNÍK", AppLanguage::czech, alpha},
        {"zmerte", AppLanguage::czech, beta},
        // Substrings without word boundaries; every word anywhere, in any order.
        {"fade", AppLanguage::english, both},
        {"song loud", AppLanguage::english, beta},
        {"loud   song", AppLanguage::english, beta},
        {"song song", AppLanguage::english, both},
        {"song window", AppLanguage::english, alpha},
        // Only the requested language is searched.
        {"prolínání", AppLanguage::english, none},
        {"crossfade", AppLanguage::czech, none},
        // A tab is no separator: one word that contains it.
        {"cross\tfade", AppLanguage::english, none},
        {"crossfade\t", AppLanguage::english, none},
        // Mark-up is part of the text: symbol names in braces and bold marks are found.
        {"gearshape", AppLanguage::english, alpha},
        {"{gearshape}", AppLanguage::czech, alpha},
        {"**space**", AppLanguage::english, alpha},
        // Keywords are searched though never shown.
        {"overlap", AppLanguage::english, alpha},
        {"lufs", AppLanguage::czech, beta},
        // Labels, explanations and captions are searched; symbol names of symbol
        // rows, keys, screenshot names and figures are not.
        {"new playlist", AppLanguage::english, alpha},
        {"starts empty", AppLanguage::english, alpha},
        {"save as", AppLanguage::english, alpha},
        {"okno", AppLanguage::czech, alpha},
        {"doc.badge.plus", AppLanguage::english, none},
        {"ctrl+shift+s", AppLanguage::english, none},
        {"orvo-window", AppLanguage::english, none},
        {"transport", AppLanguage::english, none},
        {"peaks clip", AppLanguage::english, beta},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(search(c.query, c.language, fixture()), c.found)
            << "«" << c.query << "» in " << AppLanguage(c.language).rawValue();
    }
}

// Calls the search without its third argument and compares with topics(), the list it must fall
// back to. The literal ids depend on the shipped wording, so editing those topics can require a
// change here.
TEST(HelpSearch, WithoutAListTheShowEditionsTopicsAreSearched) {
    const auto& show = HelpCatalog::topics();
    EXPECT_EQ(ids(HelpCatalog::topicsMatching("", AppLanguage::english)), ids(show));
    EXPECT_EQ(ids(HelpCatalog::topicsMatching("   ", AppLanguage::czech)), ids(show));
    // One id is expected in each language, so the word must not turn up in any other topic of the
    // default list.
    EXPECT_EQ(ids(HelpCatalog::topicsMatching("kemper", AppLanguage::english)), std::vector<std::string>{"midi"});
    EXPECT_EQ(ids(HelpCatalog::topicsMatching("KEMPER", AppLanguage::czech)), std::vector<std::string>{"midi"});
    // Czech keywords and texts, found without their diacritics.
    EXPECT_EQ(ids(HelpCatalog::topicsMatching("casovy slot", AppLanguage::czech)),
              ids(HelpCatalog::topicsMatching("časový slot", AppLanguage::czech)));
    // Only the first match is fixed; further topics may follow it.
    EXPECT_EQ(ids(HelpCatalog::topicsMatching("odpocet setu", AppLanguage::czech)).front(), "transport");
    // The playlist edition's topics are not in the default list.
    EXPECT_EQ(ids(HelpCatalog::topicsMatching("cadenzioorvo", AppLanguage::english)), std::vector<std::string>{});
    // Two things are compared at once: the explicit list against the default one, and the bare
    // symbol name against the braced one. They agree only while no topic has the bare name in its
    // searched English texts without also having the braced form.
    EXPECT_EQ(search("gearshape", AppLanguage::english, show),
              ids(HelpCatalog::topicsMatching("{gearshape}", AppLanguage::english)));
}

// Literal ids serve for a few distinctive words, and comparisons between two queries for the rest,
// so that most wording can change without touching this test.
TEST(HelpSearch, ShippedListsAnswerTheirKnownQueries) {
    const auto& orvo = HelpCatalog::orvoTopics();
    const auto& android = HelpCatalog::orvoAndroidTopics();
    EXPECT_EQ(search("", AppLanguage::english, orvo), ids(orvo));
    EXPECT_EQ(search(" ", AppLanguage::czech, android), ids(android));
    EXPECT_EQ(search("lufs", AppLanguage::english, orvo), (std::vector<std::string>{"orvo-loudness"}));
    EXPECT_EQ(search("cadenzioorvo", AppLanguage::english, orvo), (std::vector<std::string>{"orvo-playlists"}));
    EXPECT_EQ(search("apk", AppLanguage::english, android),
              (std::vector<std::string>{"orvo-android-phone", "orvo-android-problems"}));
    for (const auto* list : {&orvo, &android}) {
        // Both sides come from the search itself, so this shows that case makes no difference, not
        // which topics are right.
        EXPECT_EQ(search("Crossfade", AppLanguage::english, *list), search("crossfade", AppLanguage::english, *list));
        EXPECT_EQ(search("PROLÍNÁNÍ", AppLanguage::czech, *list), search("prolinani", AppLanguage::czech, *list));
        EXPECT_EQ(search("prolinani", AppLanguage::english, *list), std::vector<std::string>{});
        // The tab keeps this a single word, which must match nothing even in a topic that holds
        // "space" and "arrows" separately.
        EXPECT_EQ(search("space\tarrows", AppLanguage::english, *list), std::vector<std::string>{});
    }
    // The symbol name written in braces finds exactly the topics whose texts carry it.
    std::vector<std::string> withGear;
    for (const HelpTopic& topic : orvo) {
        for (const HelpText& text : HelpCatalog::allTexts(topic)) {
            // Only the texts from allTexts are examined, and keywords are not among them. A
            // keyword "gearshape" in a topic without the symbol would make the search find more
            // than this list.
            if (text.en.find("{gearshape}") != std::string::npos) {
                withGear.push_back(topic.id);
                // One hit is enough; without the break a topic with several such texts would be
                // listed repeatedly and differ from the search result.
                break;
            }
        }
    }
    // Guards the next check, which would also pass if both lists were empty.
    EXPECT_FALSE(withGear.empty());
    EXPECT_EQ(search("gearshape", AppLanguage::english, orvo), withGear);
}

// A folding of the test's own, code point by code point: canonical decomposition,
// nonspacing marks dropped, each remaining code point case folded.
std::string independentFold(std::string_view text) {
    // ICU calls take the status in and out and do nothing once it holds a failure, so the single
    // check after both calls covers them together.
    UErrorCode status = U_ZERO_ERROR;
    const icu::Normalizer2* nfd = icu::Normalizer2::getNFDInstance(status);
    const icu::UnicodeString decomposed = nfd->normalize(
        icu::UnicodeString::fromUTF8(icu::StringPiece(text.data(), static_cast<int32_t>(text.size()))), status);
    EXPECT_TRUE(U_SUCCESS(status));
    icu::UnicodeString folded;
    // Advances by whole code points, since one outside the basic plane takes two UTF-16 units and
    // must not be split.
    for (int32_t at = 0; at < decomposed.length(); at = decomposed.moveIndex32(at, 1)) {
        const UChar32 c = decomposed.char32At(at);
        // The mask has one bit per general category, so this tests for nonspacing marks. After
        // decomposition "í" is "i" followed by a combining acute, and only the "i" is kept.
        if (U_GET_GC_MASK(c) & U_GC_MN_MASK) continue;
        // This form of folding maps one code point to exactly one other, so it never lengthens the
        // text.
        folded.append(u_foldCase(c, U_FOLD_CASE_DEFAULT));
    }
    std::string out;
    folded.toUTF8String(out);
    return out;
}

// Changes case only and keeps diacritics: "časový" becomes "ČASOVÝ". Lengths may change, because
// full upper casing can turn one character into several.
std::string upperCased(std::string_view text) {
    icu::UnicodeString upper =
        icu::UnicodeString::fromUTF8(icu::StringPiece(text.data(), static_cast<int32_t>(text.size())));
    // The root locale keeps the result independent of the machine; under Turkish rules, for
    // instance, "i" would become a dotted capital.
    upper.toUpper(icu::Locale::getRoot());
    std::string out;
    upper.toUTF8String(out);
    return out;
}

// Everything a search looks at in one topic, gathered by the test from the blocks.
std::vector<std::string> searchedTexts(const HelpTopic& topic, AppLanguage language) {
    // Keywords belong here although allTexts leaves them out, which is why the sweep cannot use
    // allTexts.
    std::vector<std::string> texts{topic.title.text(language), topic.summary.text(language),
                                   topic.keywords.text(language)};
    // as<>() yields a null pointer for a block of another kind, so one branch applies per block. A
    // figure matches none and adds nothing. A new kind of block with searchable text needs a
    // branch here too, or the expected results will lack it.
    for (const HelpBlock& block : topic.blocks) {
        if (const auto* paragraph = block.as<HelpBlock::Paragraph>()) texts.push_back(paragraph->text.text(language));
        if (const auto* tip = block.as<HelpBlock::Tip>()) texts.push_back(tip->text.text(language));
        if (const auto* warning = block.as<HelpBlock::Warning>()) texts.push_back(warning->text.text(language));
        if (const auto* steps = block.as<HelpBlock::Steps>()) {
            for (const HelpText& step : steps->steps) texts.push_back(step.text(language));
        }
        if (const auto* icons = block.as<HelpBlock::Icons>()) {
            for (const HelpIcon& row : icons->rows) {
                texts.push_back(row.label.text(language));
                texts.push_back(row.detail.text(language));
            }
        }
        if (const auto* keys = block.as<HelpBlock::Keys>()) {
            // Only the explanation is taken; the key combination itself is not searched, just as
            // the symbol names of icon rows are not.
            for (const HelpKey& row : keys->rows) texts.push_back(row.detail.text(language));
        }
        if (const auto* screenshot = block.as<HelpBlock::Screenshot>()) {
            texts.push_back(screenshot->caption.text(language));
        }
    }
    return texts;
}

// Splits at spaces alone, so a tab or line break stays inside a word, as the search has it.
std::vector<std::string> spaceSeparatedWords(const std::string& text) {
    std::vector<std::string> words;
    std::size_t start = 0;
    while (start < text.size()) {
        // find() gives npos when no space is left, and min turns that into the end of the text, so
        // the last word needs no special case.
        const std::size_t end = std::min(text.find(' ', start), text.size());
        // Skips the empty stretch between adjacent spaces. In "a  b" the second round has start
        // and end both at 2 and adds nothing; the third takes "b" from 3 to 4.
        if (end > start) words.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    return words;
}

// For each list and language, the first pass folds every text and picks one probe word from it;
// the second searches for the probes and compares with a plain substring scan. ASSERT is used
// because one folding error would otherwise bring a flood of follow-up failures.
TEST(HelpSearch, AgreesWithAnIndependentFoldingOverEveryShippedText) {
    for (const auto* list : {&HelpCatalog::orvoTopics(), &HelpCatalog::orvoAndroidTopics(), &HelpCatalog::topics()}) {
        for (const AppLanguage language : AppLanguage::allCases()) {
            // Every text, folded both ways and in capitals, gives the same bytes.
            std::vector<std::string> foldedTopics;
            // Kept in the order of topics and texts, since the pair query later joins each probe
            // with the one before it.
            std::vector<std::string> probes;
            for (const HelpTopic& topic : *list) {
                std::string joined;
                for (const std::string& text : searchedTexts(topic, language)) {
                    // The exact bytes must agree, not merely the search results, so a folding
                    // difference is reported with the text that causes it.
                    ASSERT_EQ(caseAndDiacriticFolded(text), independentFold(text)) << text;
                    ASSERT_EQ(caseAndDiacriticFolded(upperCased(text)), independentFold(text)) << text;
                    // The space keeps neighbouring texts apart: without it, "ab" followed by "cd"
                    // would match the word "bc". Query words hold no space, so none can match
                    // across the gap.
                    joined += independentFold(text) + ' ';
                    const std::vector<std::string> words = spaceSeparatedWords(text);
                    // Length is counted in bytes, so accented letters weigh more: a word of two
                    // "ž" beats "abc". Among equals the first wins. The text must contain at least
                    // one word, because the result is dereferenced directly.
                    probes.push_back(*std::max_element(
                        words.begin(), words.end(), [](const auto& a, const auto& b) { return a.size() < b.size(); }));
                }
                // One entry per topic, in list order; the lookup below relies on the same index
                // meaning the same topic in both.
                foldedTopics.push_back(joined);
            }
            const auto expectedFor = [&](const std::vector<std::string>& queryWords) {
                std::vector<std::string> found;
                for (std::size_t index = 0; index < list->size(); ++index) {
                    const bool all = std::all_of(queryWords.begin(), queryWords.end(), [&](const std::string& word) {
                        // The word is folded here, so callers pass it as stored and the expected
                        // result never depends on how the query is spelled.
                        return foldedTopics[index].find(independentFold(word)) != std::string::npos;
                    });
                    if (all) found.push_back((*list)[index].id);
                }
                return found;
            };
            // The longest word of every text, as stored, in capitals or without its
            // diacritics, finds exactly the topics whose folded text holds it; so does
            // the pair of it and the previous text's word.
            for (std::size_t index = 0; index < probes.size(); ++index) {
                const std::string& word = probes[index];
                const std::string forms[] = {word, upperCased(word), independentFold(word)};
                // The forms take turns: probe 0 is searched as stored, 1 in capitals, 2 folded, 3
                // as stored again. Each probe thus costs one single-word search instead of three.
                const std::string& query = forms[index % 3];
                const std::vector<std::string> expected = expectedFor({word});
                // The word was taken from a text of this very list, so at least its own topic must
                // be expected; an empty result would mean the expectation itself is broken.
                ASSERT_FALSE(expected.empty()) << word;
                ASSERT_EQ(search(query, language, *list), expected) << "«" << query << "» in " << language.rawValue();
                // The first probe has no predecessor to pair with.
                if (index == 0) continue;
                // Mixes capitals with stored spelling, and two spaces must count as one separator.
                // The two words may come from neighbouring topics, so an empty expected result is
                // legitimate here and is not ruled out as it is for single words.
                const std::string pair = upperCased(probes[index - 1]) + "  " + word;
                ASSERT_EQ(search(pair, language, *list), expectedFor({probes[index - 1], word}))
                    << "«" << pair << "» in " << language.rawValue();
            }
        }
    }
}

} // namespace
} // namespace cadenzio
