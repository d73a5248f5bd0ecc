// One help topic: its identifier, symbol, title, one-line summary, search
// keywords (searched, never shown) and its blocks in display order. The topics of
// a list are told apart by their identifiers.
#pragma once

#include "core/help/HelpBlock.hpp"
#include "core/help/HelpText.hpp"

#include <string>
#include <vector>

namespace cadenzio {

struct HelpTopic {
    /// Lower-case words joined by hyphens, unique within a list ("orvo-quick-start").
    std::string id;
    /// The name of the symbol shown with the topic.
    std::string symbol;
    HelpText title;
    /// One sentence shown under the title in the topic list.
    HelpText summary;
    /// Lower-case search words separated by spaces.
    HelpText keywords;
    std::vector<HelpBlock> blocks;

    friend bool operator==(const HelpTopic&, const HelpTopic&) = default;
};

} // namespace cadenzio
