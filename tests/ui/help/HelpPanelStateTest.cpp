/*
 * Drives the help panel's state object without widgets. A query narrows the results, opening a
 * topic lays a page over them, and going back shows the results again with the query untouched.
 * The results follow the query and the interface language at the time they are read.
 */
#include "ui/help/HelpPanelState.hpp"
#include "core/help/HelpCatalog.hpp"
#include "ui/help/HelpTestSupport.hpp"

#include <gtest/gtest.h>

namespace cadenzio {
namespace {

// Reduces topics to their ids, so lists can be compared and a failure prints something short.
std::vector<std::string> ids(const std::vector<HelpTopic>& topics) {
    std::vector<std::string> result;
    for (const HelpTopic& topic : topics) result.push_back(topic.id);
    return result;
}

TEST(HelpPanelState, OpeningATopicAndComingBackKeepsTheQuery) {
    int closes = 0;
    // The last argument is the host's callback; the counter shows that neither opening, going back
    // nor searching calls it.
    HelpPanelState state(std::nullopt, HelpCatalog::orvoTopics(), "footer", [&closes] { ++closes; });
    EXPECT_EQ(state.openTopic(), nullptr);
    EXPECT_FALSE(state.showsBackButton());
    EXPECT_EQ(ids(state.results()), ids(HelpCatalog::orvoTopics()));
    EXPECT_FALSE(state.showsClearButton());

    state.setQuery("lufs");
    EXPECT_TRUE(state.showsClearButton());
    EXPECT_EQ(ids(state.results()), std::vector<std::string>{"orvo-loudness"});
    state.open("orvo-loudness");
    ASSERT_NE(state.openTopic(), nullptr);
    EXPECT_EQ(state.openTopic()->id, "orvo-loudness");
    EXPECT_TRUE(state.showsBackButton());
    EXPECT_EQ(state.query(), "lufs") << "opening a topic keeps the query";
    state.back();
    EXPECT_EQ(state.openTopic(), nullptr);
    EXPECT_EQ(ids(state.results()), std::vector<std::string>{"orvo-loudness"});

    // An empty query means no filter, not an empty result.
    state.setQuery("");
    EXPECT_EQ(ids(state.results()), ids(HelpCatalog::orvoTopics()));
    state.setQuery("no such word anywhere");
    EXPECT_TRUE(state.results().empty());
    EXPECT_EQ(closes, 0);
    state.close();
    EXPECT_EQ(closes, 1);
}

TEST(HelpPanelState, AnInitialTopicOpensItsPageOrTheListWithTheWayBack) {
    const HelpPanelState known("orvo-keys", HelpCatalog::orvoTopics(), "", nullptr);
    ASSERT_NE(known.openTopic(), nullptr);
    EXPECT_EQ(known.openTopic()->id, "orvo-keys");
    EXPECT_TRUE(known.showsBackButton());

    // An id the catalogue does not hold (here one of the show edition's list).
    HelpPanelState unknown("time-slot", HelpCatalog::orvoTopics(), "", nullptr);
    EXPECT_EQ(unknown.openTopic(), nullptr);
    // The way back is offered although no page is open; back() then clears it and leaves the plain
    // list.
    EXPECT_TRUE(unknown.showsBackButton());
    unknown.back();
    EXPECT_FALSE(unknown.showsBackButton());
    unknown.close(); // no host callback: nothing happens
}

TEST(HelpPanelState, SearchesInTheInterfaceLanguageOfTheMoment) {
    HelpPanelState state(std::nullopt, HelpCatalog::orvoTopics(), "", nullptr);
    // The query is set once, in English, and not touched again. It finds nothing now and matches
    // after the switch to Czech, so results must not be kept from the moment the query was set.
    state.setQuery("prolinani");
    EXPECT_TRUE(state.results().empty());
    test::LanguageScope czech(AppLanguage::czech);
    EXPECT_FALSE(state.results().empty());
    EXPECT_EQ(HelpPanelState::backTitle(), "Všechna témata");
    EXPECT_EQ(HelpPanelState::searchPlaceholder(), "Hledat v nápovědě");
    EXPECT_EQ(HelpPanelState::noResults(), "Žádné téma nenalezeno. Zkuste jiné slovo.");
}

} // namespace
} // namespace cadenzio
