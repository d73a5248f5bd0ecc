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

std::map<std::string, OrvoWaveform> usedBy(const std::map<std::string, OrvoWaveform>& waveforms,
                                           const ShowDocument& document) {
    std::map<std::string, OrvoWaveform> used;
    for (const Song& song : document.songs) {
        if (song.tracks.empty() || !song.tracks.front().mediaRelativePath) continue;
        const std::string& path = *song.tracks.front().mediaRelativePath;
        if (const auto found = waveforms.find(path); found != waveforms.end()) used.insert(*found);
    }
    return used;
}

void write(const std::filesystem::path& workingFolder, const std::map<std::string, OrvoWaveform>& table) {
    try {
        JsonValue json = JsonValue::object();
        for (const auto& [path, waveform] : table) json[path] = encodeJson(waveform);
        writeFileAtomically(workingFolder / fileName, writeJsonText(json));
    } catch (const std::exception&) {
    }
}

} // namespace cadenzio::OrvoWaveformCache
