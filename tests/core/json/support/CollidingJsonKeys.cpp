/*
 * Builds the text of one JSON object directly, so repeated keys stay in it, and lets the JSON
 * writer quote and escape each key.
 */
#include "core/json/support/CollidingJsonKeys.hpp"

#include "core/json/JsonCoding.hpp"
#include "core/json/JsonText.hpp"

namespace cadenzio::testing {

std::string jsonObjectOf(const std::vector<std::string>& keys) {
    std::string text = "{";
    for (std::size_t i = 0; i < keys.size(); ++i) {
        if (i > 0) text += ',';
        text += writeJsonText(JsonValue(keys[i])) + ':' + std::to_string(i);
    }
    return text + '}';
}

} // namespace cadenzio::testing
