/*
 * Looks up help topics by id and searches them by words. A search folds and splits the query once,
 * then joins each topic's texts into one folded string and keeps the topic if every word occurs in
 * it. Query and topics go through the same folding, which is what makes case and diacritics
 * irrelevant.
 */
#include "core/help/HelpCatalog.hpp"

#include "core/text/UnicodeText.hpp"

#include <algorithm>
#include <string>

namespace cadenzio {
namespace {

/// The folded query split at spaces, without empty pieces.
std::vector<std::string> searchWords(std::string_view query) {
    const std::string folded = caseAndDiacriticFolded(query);
    std::vector<std::string> words;
    std::size_t start = 0;
    // The last piece ends at the text's size, which moves start one past it and ends the loop. For
    // "a  b" the pieces are "a", an empty one that is skipped, and "b".
    while (start <= folded.size()) {
        const std::size_t end = std::min(folded.find(' ', start), folded.size());
        if (end > start) words.push_back(folded.substr(start, end - start));
        start = end + 1;
    }
    return words;
}

/// Everything of the topic that a search looks at, in one language, folded.
std::string foldedSearchText(const HelpTopic& topic, AppLanguage language) {
    std::string text = topic.title.text(language);
    const auto append = [&text, language](const HelpText& part) {
        // Query words hold no space, so this separator keeps a match from running over from one
        // part into the next.
        text += ' ';
        text += part.text(language);
    };
    append(topic.summary);
    append(topic.keywords);
    for (const HelpBlock& block : topic.blocks) {
        for (const HelpText& part : block.readableTexts()) append(part);
    }
    return caseAndDiacriticFolded(text);
}

} // namespace

const HelpTopic* HelpCatalog::topic(std::string_view id) {
    const std::vector<HelpTopic>& list = topics();
    const auto found = std::find_if(list.begin(), list.end(), [id](const HelpTopic& topic) { return topic.id == id; });
    return found == list.end() ? nullptr : &*found;
}

std::vector<HelpText> HelpCatalog::allTexts(const HelpTopic& topic) {
    std::vector<HelpText> texts{topic.title, topic.summary};
    for (const HelpBlock& block : topic.blocks) {
        // The block returns a fresh vector, so moving its elements out leaves the topic untouched.
        for (HelpText& text : block.readableTexts()) texts.push_back(std::move(text));
    }
    return texts;
}

std::vector<HelpTopic> HelpCatalog::topicsMatching(std::string_view query, AppLanguage language,
                                                   const std::vector<HelpTopic>& list) {
    const std::vector<std::string> words = searchWords(query);
    // Without words every topic would pass the test below anyway; returning here spares the
    // folding.
    if (words.empty()) return list;
    std::vector<HelpTopic> matches;
    for (const HelpTopic& topic : list) {
        const std::string text = foldedSearchText(topic, language);
        const bool holdsEveryWord = std::all_of(words.begin(), words.end(), [&text](const std::string& word) {
            // Any position counts, also inside a longer word: "fade" finds "crossfade".
            return text.find(word) != std::string::npos;
        });
        if (holdsEveryWord) matches.push_back(topic);
    }
    return matches;
}

} // namespace cadenzio
