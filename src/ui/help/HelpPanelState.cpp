/*
 * Keeps the state behind the help panel: which topic id is open, the search text, and the
 * catalogue both are looked up in. Opening, going back and searching only change stored values;
 * the open topic and the search results are worked out from them on request.
 */
#include "ui/help/HelpPanelState.hpp"

#include "core/help/HelpCatalog.hpp"
#include "core/localization/Localization.hpp"

#include <algorithm>
#include <utility>

namespace cadenzio {

// The initial id is stored without checking it against the catalogue.
HelpPanelState::HelpPanelState(std::optional<std::string> initialTopicID, std::vector<HelpTopic> topics,
                               std::string footer, std::function<void()> onClose)
    : catalog_(std::move(topics)), footer_(std::move(footer)), onClose_(std::move(onClose)),
      openTopicID_(std::move(initialTopicID)) {}

// The pointer refers into this object's own catalogue, so it must not be kept longer than the
// state itself.
const HelpTopic* HelpPanelState::openTopic() const {
    if (!openTopicID_) return nullptr;
    const auto found = std::find_if(catalog_.begin(), catalog_.end(),
                                    [this](const HelpTopic& topic) { return topic.id == *openTopicID_; });
    return found == catalog_.end() ? nullptr : &*found;
}

void HelpPanelState::open(std::string topicID) { openTopicID_ = std::move(topicID); }

void HelpPanelState::back() { openTopicID_.reset(); }

void HelpPanelState::close() const {
    // Calling an empty std::function would throw, so a panel without a host callback does nothing
    // here.
    if (onClose_) onClose_();
}

void HelpPanelState::setQuery(std::string query) { query_ = std::move(query); }

std::vector<HelpTopic> HelpPanelState::results() const {
    return HelpCatalog::topicsMatching(query_, Loc::language(), catalog_);
}

std::string HelpPanelState::title() { return L("Help"); }
std::string HelpPanelState::backTitle() { return L("All topics"); }
std::string HelpPanelState::closeTitle() { return L("Close"); }
std::string HelpPanelState::searchPlaceholder() { return L("Search the help"); }
std::string HelpPanelState::noResults() { return L("No topic found. Try a different word."); }
std::string HelpPanelState::tipTitle() { return L("Tip"); }
std::string HelpPanelState::warningTitle() { return L("Important"); }

} // namespace cadenzio
