#include "app/model/OrvoWaveformCache.hpp"

#include "core/io/AtomicFile.hpp"
#include "core/json/JsonCoding.hpp"
#include "core/json/JsonText.hpp"

#include <exception>

namespace cadenzio::OrvoWaveformCache {

std::map<std::string, OrvoWaveform> load(const std::filesystem::path& workingFolder) {
    std::map<std::string, OrvoWaveform> table;
    try {
        const auto text = readWholeFile(workingFolder / fileName);
        if (!text) return table;
        const JsonValue json = parseJsonText(*text);
        if (!json.is_object()) return table;
        for (const auto& [path, value] : json.items())
            table.emplace(path, JsonReader(value, path).decode<OrvoWaveform>());
    } catch (const std::exception&) {
        return {};
    }
    return table;
}

} // namespace cadenzio::OrvoWaveformCache
