// What the help panel shows, without Qt: the topic whose page is open (none: the
// list of topics), the text of the search field and the topics it finds, and the
// panel's fixed texts. The state lasts as long as the panel; a new panel starts
// again from its initial topic and an empty query. The panel only ever asks its
// host to close it.
#pragma once

#include "core/help/HelpTopic.hpp"

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace cadenzio {

class HelpPanelState {
public:
    static constexpr double width = 440;
    /// Opening a page and going back to the list change what the panel shows at
    /// once; the panel eases from the old look to the new one over this long.
    static constexpr double transitionSeconds = 0.18;

    HelpPanelState(std::optional<std::string> initialTopicID, std::vector<HelpTopic> topics, std::string footer,
                   std::function<void()> onClose);

    const std::vector<HelpTopic>& catalog() const { return catalog_; }
    const std::string& footer() const { return footer_; }

    const std::optional<std::string>& openTopicID() const { return openTopicID_; }
    /// The first topic of the catalogue with the open id, or null: then the list shows.
    const HelpTopic* openTopic() const;
    /// The back button shows whenever an id is open, even one no topic has.
    bool showsBackButton() const { return openTopicID_.has_value(); }

    /// Opens the page of a topic.
    void open(std::string topicID);
    /// Back to the list; the query and its results stay.
    void back();
    /// Asks the host to close the panel.
    void close() const;

    const std::string& query() const { return query_; }
    void setQuery(std::string query);
    bool showsClearButton() const { return !query_.empty(); }
    /// The topics of the catalogue that match the query in the interface language
    /// of the moment, searched anew at each call.
    std::vector<HelpTopic> results() const;

    // The panel's fixed texts, in the interface language of the moment.
    static std::string title();
    static std::string backTitle();
    static std::string closeTitle();
    static std::string searchPlaceholder();
    static std::string noResults();
    static std::string tipTitle();
    static std::string warningTitle();

private:
    std::vector<HelpTopic> catalog_;
    std::string footer_;
    std::function<void()> onClose_;
    std::optional<std::string> openTopicID_;
    std::string query_;
};

} // namespace cadenzio
