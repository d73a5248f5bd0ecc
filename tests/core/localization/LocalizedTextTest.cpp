// A kept text shows in whichever language it is asked for, whatever language was
// current when it was made: its key looked up, its values formatted by their
// directives, the texts inside it in the same language; an error keeps its
// message that way.
#include "core/localization/LocalizedText.hpp"
#include "core/localization/Localization.hpp"
#include "core/localization/LocalizedError.hpp"

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>

namespace cadenzio {
namespace {

TEST(LocalizedText, ShowsInTheLanguageItIsAskedFor) {
    Loc::setLanguageForTesting(AppLanguage::czech);
    const std::shared_ptr<void> english(nullptr, [](void*) { Loc::setLanguageForTesting(AppLanguage::english); });
    struct Case {
        const char* name;
        LocalizedText text;
        const char* english;
        const char* czech;
    };
    const Case cases[] = {
        {"a value by its directive", LocalizedText("Group %ld", 3), "Group 3", "Skupina 3"},
        {"a text in a text",
         LocalizedText("Sound card unavailable: %@", LocalizedText("the device did not start (status %d)", 7)),
         "Sound card unavailable: the device did not start (status 7)",
         "Zvuková karta není dostupná: zařízení se nespustilo (stav 7)"},
        {"no arguments: not formatted, as by L", LocalizedText("%ld ms"), "%ld ms", "%ld ms"},
        {"as it stands", LocalizedText::verbatim("No sound card"), "No sound card", "No sound card"},
        {"joined", LocalizedText::joined({LocalizedText::verbatim("A.wav"), LocalizedText("No sound card")}, "; "),
         "A.wav; No sound card", "A.wav; Žádná zvuková karta"},
        {"empty", LocalizedText(), "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.text.text(AppLanguage::english), c.english);
        EXPECT_EQ(c.text.text(AppLanguage::czech), c.czech);
    }
    EXPECT_EQ(cases[0].text.text(), "Skupina 3") << "in the current language";
}

TEST(LocalizedText, AnErrorKeepsItsMessageForEveryLanguage) {
    const LocalizedError error(LocalizedText("No sound card"));
    EXPECT_STREQ(error.what(), "No sound card") << "in the language current when it was raised";
    EXPECT_EQ(messageOf(error).text(AppLanguage::czech), "Žádná zvuková karta");
    EXPECT_EQ(messageOf(std::runtime_error("No sound card")).text(AppLanguage::czech), "No sound card")
        << "another error's text as it stands";
}

} // namespace
} // namespace cadenzio
