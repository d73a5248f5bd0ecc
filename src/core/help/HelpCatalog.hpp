// The built-in help: the topic lists of the editions, the readable texts of a
// topic and the word search over a list. Every list is built once, on first use,
// and is the same list at every later call; reading it is safe from any thread.
#pragma once

#include "core/help/HelpText.hpp"
#include "core/help/HelpTopic.hpp"
#include "core/localization/AppLanguage.hpp"

#include <string_view>
#include <vector>

namespace cadenzio {

class HelpCatalog {
public:
    /// The show edition's nineteen topics, in display order.
    static const std::vector<HelpTopic>& topics();
    /// The first topic of the show edition's list whose id is exactly `id`, or
    /// null; it looks in no other list. The topic lives as long as the program.
    static const HelpTopic* topic(std::string_view id);

    /// The playlist edition's twelve topics, in display order.
    static const std::vector<HelpTopic>& orvoTopics();
    /// The eleven topics of the playlist edition's app for Android tablets.
    static const std::vector<HelpTopic>& orvoAndroidTopics();
    /// The crossfade topic, one value that stands in both lists above.
    static const HelpTopic& orvoCrossfade();

    /// The texts that make up the topic's readable text: the title, the summary
    /// (not the keywords), then the readable texts of every block in order.
    static std::vector<HelpText> allTexts(const HelpTopic& topic);

    /// The topics of `list` that hold every word of the query, in list order.
    /// The query and the topics' texts in `language` (title, summary, keywords and
    /// every block's readable text, mark-up included) are compared without regard
    /// to case or diacritics; the words are the query's pieces between spaces
    /// (U+0020 only) and each must occur anywhere in the text. A query without
    /// words gives the whole list. No ranking, no limit, no fuzzy matching.
    static std::vector<HelpTopic> topicsMatching(std::string_view query, AppLanguage language,
                                                 const std::vector<HelpTopic>& list);
    /// The same over the show edition's list.
    static std::vector<HelpTopic> topicsMatching(std::string_view query, AppLanguage language) {
        return topicsMatching(query, language, topics());
    }
};

} // namespace cadenzio
