// The texts the operator reads name the computer, or Linux where they name the
// platform, never the other platform's machine, and no mouse gesture with Alt,
// which window managers take to move windows: every help topic of every list and
// every row of the text table, in both languages.
#include "core/help/HelpCatalog.hpp"
#include "core/localization/CzechTranslations.hpp"

#include <gtest/gtest.h>

#include <regex>
#include <string>
#include <string_view>
#include <vector>

namespace cadenzio {
namespace {

/// "Mac" as a word in any case or Czech form ("Mac", "Macu", "Macem", "mac"), and "macOS".
bool namesTheMac(std::string_view text) {
    static const std::regex mac(R"(\b[Mm]ac(u|em|ovi|OS)?\b)");
    return std::regex_search(text.begin(), text.end(), mac);
}

/// Alt with the mouse in any form ("Alt-click", "Alt + kliknutí", "hold Alt", "s Altem", "Alt: fine");
/// Alt in a key combination ("Ctrl+Alt+K") is no mouse gesture.
bool namesAnAltGesture(std::string_view text) {
    static const std::regex alt(R"(\bAlt(em|u)?\b(?!\+))");
    return std::regex_search(text.begin(), text.end(), alt);
}

TEST(PlatformWording, TheCheckFindsTheOtherPlatformInEveryForm) {
    for (const char* text : {"on the Mac", "na Macu", "s Macem", "jiný mac starý", "macOS 14", "Updates (Mac)"})
        EXPECT_TRUE(namesTheMac(text)) << text;
    for (const char* text : {"machine", "HMAC-SHA256", "počítač", "Macro"}) EXPECT_FALSE(namesTheMac(text)) << text;
}

TEST(PlatformWording, TheCheckFindsAltGesturesButNotKeyCombinations) {
    for (const char* text :
         {"Alt-click = 0 dB", "Alt + kliknutí", "hold Alt for fine moves", "s Altem jemně", "Alt: fine."})
        EXPECT_TRUE(namesAnAltGesture(text)) << text;
    for (const char* text : {"(Ctrl+Alt+K)", "Ctrl+Alt+.", "Alternative", "Ctrl-click"})
        EXPECT_FALSE(namesAnAltGesture(text)) << text;
}

TEST(PlatformWording, NoHelpTopicNamesTheMacOrAnAltGestureInEitherLanguage) {
    for (const auto* list : {&HelpCatalog::orvoTopics(), &HelpCatalog::orvoAndroidTopics(), &HelpCatalog::topics()}) {
        for (const HelpTopic& topic : *list) {
            std::vector<HelpText> texts = HelpCatalog::allTexts(topic);
            texts.push_back(topic.keywords);
            for (const HelpText& text : texts) {
                for (const AppLanguage language : {AppLanguage::english, AppLanguage::czech}) {
                    EXPECT_FALSE(namesTheMac(text.text(language))) << topic.id << ": " << text.text(language);
                    EXPECT_FALSE(namesAnAltGesture(text.text(language))) << topic.id << ": " << text.text(language);
                }
            }
        }
    }
}

TEST(PlatformWording, NoRowOfTheTextTableNamesTheMacOrAnAltGesture) {
    for (const auto& [english, czech] : CzechTranslationsTestAccess::pairs()) {
        EXPECT_FALSE(namesTheMac(english)) << english;
        EXPECT_FALSE(namesTheMac(czech)) << czech;
        EXPECT_FALSE(namesAnAltGesture(english)) << english;
        EXPECT_FALSE(namesAnAltGesture(czech)) << czech;
    }
}

} // namespace
} // namespace cadenzio
