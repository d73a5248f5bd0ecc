// The release notes: version order, which notes are due at a start, and the seen mark.
#include "core/reports/WhatsNew.hpp"

#include "core/localization/Localization.hpp"
#include "core/settings/SettingsStore.hpp"

#include <gtest/gtest.h>

namespace cadenzio {
namespace {

TEST(WhatsNew, ComparesDottedVersionsComponentByComponent) {
    struct Case {
        const char* a;
        const char* b;
        bool newer;
    };
    // Components are compared as numbers, which is why 2 is not newer than 10. Missing ones count
    // as 0, so 0.47 equals 0.47.0, and so does one that is no number: 1.2b is read as 1.0. Empty
    // ones are dropped: 1..2 is read as 1.2 and beats 1.1, which 1.0.2 would not.
    const Case cases[] = {
        {"0.47.0", "0.46.9", true},
        {"1.10", "1.9", true},
        {"0.47", "0.47.0", false},
        {"0.47.0", "0.47.0", false},
        {"1.2b", "1.1", false},
        {"1..2", "1.1", true},
        {"1.-1", "1", false},
        {"1.+2", "1.1", true},
        {"1.+-2", "1.0", false},
        {"2", "10", false},
        {"", "0.0.0", false},
        {"0.0.1", "", true},
        {"1.99999999999999999999", "1.1", false}, // out of range counts as 0
    };
    for (const Case& c : cases) EXPECT_EQ(WhatsNew::isNewer(c.a, c.b), c.newer) << c.a << " vs " << c.b;
}

TEST(WhatsNew, TheNotesDueAtAStartAndWhatIsMarkedSeen) {
    struct Case {
        const char* name;
        std::optional<std::string> seen;
        bool previousRun;
        const char* version;
        bool notes;
        std::optional<std::string> storedAfter;
    };
    // When notes are due the stored mark stays as it was; when none are due it ends at the running
    // version. A downgrade therefore lowers the mark from 0.48.0 to 0.47.0, and a fresh
    // installation starts with its own version as seen.
    const Case cases[] = {
        {"fresh installation", std::nullopt, false, "0.47.0", false, "0.47.0"},
        {"update from 0.46.0", "0.46.0", true, "0.47.0", true, "0.46.0"},
        {"update without a seen mark", std::nullopt, true, "0.47.0", true, std::nullopt},
        {"downgrade", "0.48.0", true, "0.47.0", false, "0.47.0"},
        {"a version before every release", std::nullopt, true, "0.46.0", false, "0.46.0"},
        {"already seen", "0.47.0", true, "0.47.0", false, "0.47.0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto settings = SettingsStore::inMemory();
        // Without a mark the key is left unset, which is not the same as an empty text.
        if (c.seen) settings->setString(WhatsNew::seenVersionKey, *c.seen);
        const auto notes = WhatsNew::pending(WhatsNew::App::orvo, c.version, c.previousRun, *settings);
        EXPECT_EQ(notes.has_value(), c.notes);
        if (notes) {
            EXPECT_EQ(notes->version, c.version);
            // The keys are the English texts, so they can be compared directly while the language
            // is English. The first release is the one expected here, which holds as long as
            // 0.47.0 heads the list.
            EXPECT_EQ(notes->items, WhatsNew::releases(WhatsNew::App::orvo)[0].items);
        }
        EXPECT_EQ(settings->string(WhatsNew::seenVersionKey), c.storedAfter);
    }
}

TEST(WhatsNew, ItemKeysJoinEveryReleaseAfterTheSeenOneUpToTheRunningOne) {
    // The list runs from the newest release to the oldest, and the joined keys keep that order.
    const std::vector<WhatsNew::Release> releases = {{"3.0", {"c"}}, {"2.0", {"b1", "b2"}}, {"1.0", {"a"}}};
    // Release 3.0 is newer than the running 2.5 and stays out; 2.0 and 1.0 are both newer than the
    // seen 0.9.
    EXPECT_EQ(WhatsNew::itemKeys(releases, "2.5", std::string("0.9"), true),
              (std::vector<std::string>{"b1", "b2", "a"}));
    // The seen release itself is excluded, the running one included.
    EXPECT_EQ(WhatsNew::itemKeys(releases, "3.0", std::string("2.0"), true), std::vector<std::string>{"c"});
    // With a previous run but no mark, only the newest release up to the running version counts,
    // so 1.0 is left out.
    EXPECT_EQ(WhatsNew::itemKeys(releases, "2.5", std::nullopt, true), (std::vector<std::string>{"b1", "b2"}));
    EXPECT_TRUE(WhatsNew::itemKeys(releases, "2.5", std::nullopt, false).empty());
    EXPECT_TRUE(WhatsNew::itemKeys(releases, "0.5", std::nullopt, true).empty());
}

TEST(WhatsNew, LatestNotesAndTheirCzechTexts) {
    const auto remote = WhatsNew::latest(WhatsNew::App::orvoRemote, "9.9");
    ASSERT_TRUE(remote);
    // The notes carry the version they were asked for, whether or not a release has that number.
    EXPECT_EQ(remote->version, "9.9");
    EXPECT_EQ(remote->items.size(), 2u);

    // The language must be set before latest is called, as the notes it returns already hold
    // translated texts.
    Loc::setLanguageForTesting(AppLanguage::czech);
    for (const WhatsNew::App app : {WhatsNew::App::orvo, WhatsNew::App::orvoRemote}) {
        const auto notes = WhatsNew::latest(app, "0.47.0");
        ASSERT_TRUE(notes);
        const auto keys = WhatsNew::releases(app)[0].items;
        for (std::size_t i = 0; i < keys.size(); ++i) {
            // Both sides of the comparison below come from the translations, so this check is the
            // one that reveals a key without a Czech text.
            EXPECT_TRUE(Loc::hasCzechTranslation(keys[i])) << keys[i];
            EXPECT_EQ(notes->items[i], Loc::translate(keys[i], AppLanguage::czech));
        }
    }
    Loc::setLanguageForTesting(AppLanguage::english);

    EXPECT_EQ(WhatsNew::appFromRawValue("orvoRemote"), WhatsNew::App::orvoRemote);
    EXPECT_EQ(WhatsNew::appFromRawValue("Orvo"), std::nullopt);
    EXPECT_EQ(WhatsNew::rawValue(WhatsNew::App::orvo), "orvo");
}

} // namespace
} // namespace cadenzio
