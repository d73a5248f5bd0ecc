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

void save(const std::filesystem::path& workingFolder, const std::map<std::string, OrvoWaveform>& waveforms,
          const ShowDocument& document) {
    JsonValue table = JsonValue::object();
    for (const Song& song : document.songs) {
        if (song.tracks.empty() || !song.tracks.front().mediaRelativePath) continue;
        const std::string& path = *song.tracks.front().mediaRelativePath;
        if (const auto found = waveforms.find(path); found != waveforms.end()) table[path] = encodeJson(found->second);
    }
    try {
        writeFileAtomically(workingFolder / fileName, writeJsonText(table));
    } catch (const std::exception&) {
    }
}

} // namespace cadenzio::OrvoWaveformCache
