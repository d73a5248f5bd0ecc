/*
 * Checks the shipped help lists: their order, ids, pictures and key tables, the mark-up of their
 * texts in each language, and the icons behind their symbols. shippedLists hands the lists to the
 * tests that walk them all, while markedUpTexts and plainTexts split a topic's texts by whether
 * mark-up is allowed in them. markUpFault judges one text and returns the reason in words, so a
 * failed comparison explains itself. Several tests reach topics by position and depend on the
 * order that ListsHoldTheirTopicsInDisplayOrder fixes.
 */
#include "core/help/HelpCatalog.hpp"
#include "core/help/HelpRichTextParser.hpp"
#include "core/help/HelpSymbolIcons.hpp"
#include "core/text/UnicodeText.hpp"

#include <gtest/gtest.h>
#include <unicode/locid.h>
#include <unicode/unistr.h>

#include <algorithm>
#include <filesystem>
#include <regex>
#include <set>
#include <string>
#include <vector>

namespace cadenzio {
namespace {

using Piece = HelpRichTextParser::Piece;

// Reduces topics to their ids, so one comparison covers membership and order and a failure prints
// readable names.
std::vector<std::string> ids(const std::vector<HelpTopic>& topics) {
    std::vector<std::string> result;
    for (const HelpTopic& topic : topics) result.push_back(topic.id);
    return result;
}

std::string lowerCased(const std::string& text) {
    icu::UnicodeString lower = icu::UnicodeString::fromUTF8(text);
    lower.toLower(icu::Locale::getRoot());
    std::string out;
    lower.toUTF8String(out);
    return out;
}

// A list with the name that failure messages show for it.
struct ShippedList {
    const char* name;
    // A reference, so the list must outlive this struct. That holds for the catalog's lists, which
    // are the same objects at every call.
    const std::vector<HelpTopic>& topics;
};

/// The lists of the playlist edition, on the computer and on Android tablets.
std::vector<ShippedList> playlistEditionLists() {
    return {{"orvo", HelpCatalog::orvoTopics()}, {"android", HelpCatalog::orvoAndroidTopics()}};
}

std::vector<ShippedList> shippedLists() {
    std::vector<ShippedList> lists = playlistEditionLists();
    lists.push_back({"show", HelpCatalog::topics()});
    return lists;
}

/// The texts of a topic that carry mark-up: the summary and the readable texts of
/// every block except the labels of symbol rows.
std::vector<HelpText> markedUpTexts(const HelpTopic& topic) {
    std::vector<HelpText> texts{topic.summary};
    for (const HelpBlock& block : topic.blocks) {
        // Row labels are drawn as plain text and belong to plainTexts, so an icon block gives just
        // its details here.
        if (const auto* icons = block.as<HelpBlock::Icons>()) {
            for (const HelpIcon& row : icons->rows) texts.push_back(row.detail);
        } else {
            for (HelpText& text : block.readableTexts()) texts.push_back(std::move(text));
        }
    }
    return texts;
}

/// The texts of a topic drawn as they stand: title, keywords and symbol labels.
std::vector<HelpText> plainTexts(const HelpTopic& topic) {
    std::vector<HelpText> texts{topic.title, topic.keywords};
    for (const HelpBlock& block : topic.blocks) {
        // The counterpart of the icon branch in markedUpTexts: between them, the two functions
        // cover both texts of a row.
        if (const auto* icons = block.as<HelpBlock::Icons>()) {
            for (const HelpIcon& row : icons->rows) texts.push_back(row.label);
        }
    }
    return texts;
}

/// What is wrong with the mark-up of one text, or nothing. Counted outside code
/// spans as the parser reads it: back-ticks and bold marks come in pairs, every
/// symbol is known, and no brace is left over as text.
std::string markUpFault(const std::string& text) {
    // Works on whole visible characters, so an asterisk joined with a combining accent does not
    // count as a mark.
    const GraphemeClusters characters = graphemeClusters(text);
    std::size_t backTicks = 0, boldMarks = 0;
    // True between an opening and a closing back-tick, where asterisks are literal text and are
    // not counted.
    bool code = false;
    for (std::size_t at = 0; at < characters.size(); ++at) {
        if (characters[at] == "`") {
            ++backTicks;
            code = !code;
        } else if (!code && characters[at] == "*" && at + 1 < characters.size() && characters[at + 1] == "*") {
            ++boldMarks;
            // Steps over the second asterisk so that a pair counts once: four in a row give two
            // marks, three give one mark and a lone asterisk.
            ++at;
        }
    }
    // Comes before the bold check because an open code span hides the marks after it. With one
    // back-tick in front of a bold word, the scan finds one back-tick and no bold marks, and the
    // code span is the true cause.
    if (backTicks % 2 != 0) return "an unclosed code span";
    if (boldMarks % 2 != 0) return "an unclosed bold run";
    for (const Piece& piece : HelpRichTextParser::pieces(text)) {
        // An icon piece carries a symbol name, which the icon map must know. Braces are literal
        // inside code; in other pieces, one left in the text was not read as part of a symbol.
        if (piece.kind == Piece::Kind::icon) {
            if (!HelpSymbolIcons::themeIconName(piece.text)) return "the unknown symbol «" + piece.text + "»";
        } else if (piece.kind != Piece::Kind::code && piece.text.find_first_of("{}") != std::string::npos) {
            return "a stray brace in «" + piece.text + "»";
        }
    }
    // Empty means no fault, and the caller compares with that.
    return {};
}

// Other tests index into these lists: position 5 of both playlist lists for the crossfade, 9 of
// the computer's list for the keys and 13 of the show list for the time slot. A topic inserted
// before one of them shifts those positions too.
TEST(HelpContent, ListsHoldTheirTopicsInDisplayOrder) {
    EXPECT_EQ(ids(HelpCatalog::orvoTopics()),
              (std::vector<std::string>{"orvo-quick-start", "orvo-playlists", "orvo-tracks", "orvo-transport",
                                        "orvo-next-song", "orvo-crossfade", "orvo-loudness", "orvo-output",
                                        "orvo-phone", "orvo-keys", "orvo-problems", "orvo-updates"}));
    EXPECT_EQ(ids(HelpCatalog::orvoAndroidTopics()),
              (std::vector<std::string>{"orvo-android-quick-start", "orvo-android-playlists", "orvo-android-tracks",
                                        "orvo-android-transport", "orvo-android-next-song", "orvo-crossfade",
                                        "orvo-android-loudness", "orvo-android-output", "orvo-android-phone",
                                        "orvo-android-pad", "orvo-android-problems"}));
    EXPECT_EQ(ids(HelpCatalog::topics()),
              (std::vector<std::string>{"quick-start", "import", "show", "setlist", "transport", "tracks", "click",
                                        "timeline", "groups", "midi", "video", "countdown", "texts", "time-slot",
                                        "preflight", "remote", "settings", "troubleshooting", "shortcuts"}));
    // Built once: the same list at every call.
    EXPECT_EQ(&HelpCatalog::orvoTopics(), &HelpCatalog::orvoTopics());
    // Addresses are compared, not contents, because ShippedList keeps references and topic returns
    // pointers into a list.
    EXPECT_EQ(&HelpCatalog::orvoAndroidTopics(), &HelpCatalog::orvoAndroidTopics());
    EXPECT_EQ(&HelpCatalog::topics(), &HelpCatalog::topics());
}

// The search is exact: a different capital, a trailing space or an empty id finds nothing, and
// neither do ids that stand only in the playlist lists.
TEST(HelpContent, TopicByIdLooksOnlyInTheShowEditionsList) {
    const HelpTopic* slot = HelpCatalog::topic("time-slot");
    ASSERT_NE(slot, nullptr);
    EXPECT_EQ(slot->title.en, "Time slot – will we make it?");
    // The result points into the list itself, so the caller has no copy to own or free.
    EXPECT_EQ(slot, &HelpCatalog::topics()[13]);
    EXPECT_EQ(HelpCatalog::topic("shortcuts"), &HelpCatalog::topics().back());
    for (const char* missing : {"orvo-keys", "orvo-crossfade", "orvo-android-pad", "Time-slot", "time-slot ", ""}) {
        EXPECT_EQ(HelpCatalog::topic(missing), nullptr) << "«" << missing << "»";
    }
}

// Names are gathered in topic order and then block order, so the expected lists also fix where the
// pictures stand relative to each other.
TEST(HelpContent, TheShowEditionsListHasTheFiguresAndScreenshots) {
    std::vector<std::string> figures, screenshots;
    for (const HelpTopic& topic : HelpCatalog::topics()) {
        for (std::size_t index = 0; index < topic.blocks.size(); ++index) {
            if (const auto* figure = topic.blocks[index].as<HelpBlock::Figure>()) {
                EXPECT_EQ(index, 0u) << topic.id << ": a figure comes first";
                // Topic and figure are joined because their names can differ: the topic remote has
                // the figure phone.
                figures.push_back(topic.id + " " + std::string(figure->figure.rawValue()));
            }
            if (const auto* screenshot = topic.blocks[index].as<HelpBlock::Screenshot>()) {
                screenshots.push_back(screenshot->name);
            }
        }
    }
    EXPECT_EQ(figures, (std::vector<std::string>{"setlist setlist", "transport transport", "timeline timeline",
                                                 "groups groups", "remote phone"}));
    EXPECT_EQ(screenshots, (std::vector<std::string>{"main-window", "setlist-skipped", "transport", "tracks",
                                                     "video-smooth", "video-settings", "video-dimmer", "countdown",
                                                     "stage-text", "time-slot", "preflight", "settings-general"}));

    const HelpTopic& shortcuts = HelpCatalog::topics().back();
    // Asserted, since the indexing below would run past the end of a shorter list.
    ASSERT_EQ(shortcuts.blocks.size(), 2u);
    const auto* keys = shortcuts.blocks[0].as<HelpBlock::Keys>();
    // A null pointer means that the block is of another type; the rows are read through it next.
    ASSERT_NE(keys, nullptr);
    std::vector<std::string> keyStrings;
    for (const HelpKey& row : keys->rows) keyStrings.push_back(row.keys);
    EXPECT_EQ(keyStrings, (std::vector<std::string>{"Space", "P", "Ctrl+.", "Ctrl+Alt+.", "Ctrl+0", "←", "→", "Return",
                                                    "Ctrl+Alt+N", "Ctrl+Shift+P", "Ctrl+Alt+K", "Ctrl+?", "Ctrl+N",
                                                    "Ctrl+O", "Ctrl+S", "Ctrl+Shift+S", "Esc"}));
    EXPECT_NE(shortcuts.blocks[1].as<HelpBlock::Tip>(), nullptr);
}

// The topic is compared by value with its single source, so a change made for one list alone fails
// here.
TEST(HelpContent, TheCrossfadeTopicIsOneValueInBothLists) {
    const auto& orvo = HelpCatalog::orvoTopics();
    const auto& android = HelpCatalog::orvoAndroidTopics();
    EXPECT_EQ(orvo[5], HelpCatalog::orvoCrossfade());
    EXPECT_EQ(android[5], HelpCatalog::orvoCrossfade());
    for (const HelpTopic& topic : android) {
        // Compares two truth values, which makes it an if and only if: orvo-android-pad gives
        // false on both sides, orvo-crossfade gives true on both, and another id without android
        // fails.
        EXPECT_EQ(topic.id.find("android") == std::string::npos, topic.id == "orvo-crossfade") << topic.id;
    }
}

// Structure is checked once per topic and texts once per language, so an empty translation is
// caught even when the other language is filled.
TEST(HelpContent, EveryTopicIsWellFormedInBothLanguages) {
    // Small letters and digits in words joined by single hyphens: time-slot passes, while
    // Time-slot, a double hyphen or a hyphen at either end does not.
    const std::regex idPattern("[a-z0-9]+(-[a-z0-9]+)*");
    for (const auto& [name, topics] : shippedLists()) {
        // Fresh for each list, because ids must be unique within a list but orvo-crossfade stands
        // in two of them.
        std::set<std::string> seen;
        for (const HelpTopic& topic : topics) {
            SCOPED_TRACE(std::string(name) + " " + topic.id);
            EXPECT_TRUE(std::regex_match(topic.id, idPattern));
            EXPECT_TRUE(seen.insert(topic.id).second) << "duplicate id";
            EXPECT_TRUE(HelpSymbolIcons::themeIconName(topic.symbol)) << topic.symbol;
            EXPECT_FALSE(topic.blocks.empty());
            for (const HelpBlock& block : topic.blocks) {
                if (const auto* icons = block.as<HelpBlock::Icons>()) {
                    for (const HelpIcon& row : icons->rows) {
                        EXPECT_TRUE(HelpSymbolIcons::themeIconName(row.symbol)) << row.symbol;
                    }
                }
                if (const auto* keys = block.as<HelpBlock::Keys>()) {
                    for (const HelpKey& row : keys->rows) EXPECT_FALSE(row.keys.empty());
                }
            }
            for (const AppLanguage language : AppLanguage::allCases()) {
                for (const HelpText& text : markedUpTexts(topic)) {
                    const std::string& shown = text.text(language);
                    EXPECT_FALSE(shown.empty());
                    EXPECT_TRUE(isValidUtf8(shown));
                    EXPECT_EQ(markUpFault(shown), "") << shown;
                }
                for (const HelpText& text : plainTexts(topic)) {
                    const std::string& shown = text.text(language);
                    EXPECT_FALSE(shown.empty());
                    // These texts do not go through the parser, so an asterisk, back-tick or brace
                    // would reach the reader as it is.
                    EXPECT_EQ(shown.find_first_of("*`{}"), std::string::npos) << "mark-up in «" << shown << "»";
                }
                // Keywords: lower-case words, one space between them.
                const std::string& keywords = topic.keywords.text(language);
                EXPECT_EQ(keywords, lowerCased(keywords));
                // Allows no space at the start or end and no two in a row. Matching bytes is
                // enough, because a space byte is never part of a longer UTF-8 character.
                EXPECT_TRUE(std::regex_match(keywords, std::regex("[^ ]+( [^ ]+)*"))) << keywords;
            }
        }
    }
}

// The search is by plain substring and heeds capitals: Option also hits Options, while option
// passes. New help texts have to avoid such longer words as well.
TEST(HelpContent, TextsUseTheKeysAndToolsOfLinux) {
    // Keys of the other platform's keyboard and tools it alone has never appear.
    const char* foreign[] = {"⌘", "⌥", "⇧", "⌃", "Option", "Cmd", "Command", "Finder", "Send to Apple"};
    for (const auto& [name, topics] : shippedLists()) {
        for (const HelpTopic& topic : topics) {
            std::vector<std::string> texts;
            for (const HelpText& text : HelpCatalog::allTexts(topic)) {
                texts.push_back(text.en);
                texts.push_back(text.cs);
            }
            for (const HelpBlock& block : topic.blocks) {
                // Key names are plain strings without a translation, so they are added once and
                // searched along with the texts.
                if (const auto* keys = block.as<HelpBlock::Keys>()) {
                    for (const HelpKey& row : keys->rows) texts.push_back(row.keys);
                }
            }
            for (const std::string& text : texts) {
                for (const char* word : foreign) {
                    EXPECT_EQ(text.find(word), std::string::npos) << topic.id << ": «" << word << "» in " << text;
                }
            }
        }
    }
}

TEST(HelpContent, TheComputersListHasItsKeysAndOneScreenshot) {
    const auto& orvo = HelpCatalog::orvoTopics();
    const HelpTopic& keys = orvo[9];
    // Asserted before the rows are read, so that a shifted list fails on the id and not with a
    // puzzling set of keys.
    ASSERT_EQ(keys.id, "orvo-keys");
    ASSERT_EQ(keys.blocks.size(), 2u);
    const auto* table = keys.blocks[0].as<HelpBlock::Keys>();
    ASSERT_NE(table, nullptr);
    std::vector<std::string> keyStrings;
    for (const HelpKey& row : table->rows) keyStrings.push_back(row.keys);
    EXPECT_EQ(keyStrings, (std::vector<std::string>{"Space", "↓ ↑", "Enter", "← →", "S", "Ctrl+F", "Ctrl+.",
                                                    "Ctrl+N / Ctrl+O", "Ctrl+S / Ctrl+Shift+S", "Ctrl+I", "Ctrl+,"}));
    EXPECT_NE(keys.blocks[1].as<HelpBlock::Tip>(), nullptr);

    // Screenshots and figures: one screenshot in the computer's list, none on the tablet.
    std::vector<std::string> screenshots;
    // Each screenshot is recorded with its list name, so the single expected entry proves both
    // halves: one for orvo, and none for android.
    for (const auto& [name, topics] : playlistEditionLists()) {
        for (const HelpTopic& topic : topics) {
            for (const HelpBlock& block : topic.blocks) {
                EXPECT_EQ(block.as<HelpBlock::Figure>(), nullptr) << topic.id;
                if (const auto* screenshot = block.as<HelpBlock::Screenshot>()) {
                    screenshots.push_back(std::string(name) + " " + topic.id + " " + screenshot->name);
                }
            }
        }
    }
    EXPECT_EQ(screenshots, std::vector<std::string>{"orvo orvo-quick-start orvo-window"});
}

// Works in two stages: the map must know each symbol used, and the icon it names must exist as a
// file of the theme. The checks of the map alone come first, since they need no theme.
TEST(HelpSymbolIcons, MapsEverySymbolToAnIconOfTheInstalledTheme) {
    EXPECT_EQ(HelpSymbolIcons::themeIconName("play.fill"), "media-playback-start-symbolic");
    // Names match exactly, capitals included.
    EXPECT_FALSE(HelpSymbolIcons::themeIconName("Play.fill"));
    EXPECT_FALSE(HelpSymbolIcons::themeIconName(""));

    const std::filesystem::path theme = "/usr/share/icons/Adwaita";
    // GTEST_SKIP leaves the test at this point, so a machine without the theme reports a skip and
    // not a failure.
    if (!std::filesystem::is_directory(theme)) GTEST_SKIP() << "no Adwaita icon theme installed";
    // Icon names without their suffix. A set, since the same icon can lie in several folders of a
    // theme.
    std::set<std::string> installed;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(theme)) {
        std::string file = entry.path().filename().string();
        // The longest suffix has to come first. A file media-playback-start-symbolic.symbolic.png
        // also ends in .png, and cutting just that would leave a name that the map does not give.
        for (const std::string suffix : {".symbolic.png", ".svg", ".png"}) {
            // The size check passes over a file whose whole name is a suffix, which would give an
            // empty icon name.
            if (file.size() > suffix.size() && file.ends_with(suffix)) {
                installed.insert(file.substr(0, file.size() - suffix.size()));
                break;
            }
        }
    }
    // Collects each symbol once from the three places that use them: the topic itself, its icon
    // rows and the symbols inside its texts.
    std::set<std::string> symbols;
    for (const auto& [name, topics] : shippedLists()) {
        for (const HelpTopic& topic : topics) {
            symbols.insert(topic.symbol);
            for (const HelpBlock& block : topic.blocks) {
                if (const auto* icons = block.as<HelpBlock::Icons>()) {
                    for (const HelpIcon& row : icons->rows) symbols.insert(row.symbol);
                }
            }
            for (const HelpText& text : HelpCatalog::allTexts(topic)) {
                for (const Piece& piece : HelpRichTextParser::pieces(text.en)) {
                    if (piece.kind == Piece::Kind::icon) symbols.insert(piece.text);
                }
            }
        }
    }
    for (const std::string& symbol : symbols) {
        const auto icon = HelpSymbolIcons::themeIconName(symbol);
        // Asserted because icon is dereferenced right below.
        ASSERT_TRUE(icon) << symbol;
        // Project icons are not expected among the theme's files, so they leave the loop before
        // that lookup.
        if (HelpSymbolIcons::isProjectIcon(*icon)) continue; // drawn by the views themselves
        EXPECT_TRUE(installed.contains(std::string(*icon))) << symbol << " → " << *icon;
    }
}

} // namespace
} // namespace cadenzio
