/*
 * Turns a folder's waveform cache into a table and back, and picks out the entries a document
 * refers to. Loading tries the fast reader first, falls back on the general one and treats a
 * failure as an empty cache, while writing lets its errors reach the caller.
 */
#include "app/model/OrvoWaveformCache.hpp"

#include "app/model/OrvoWaveformCacheReader.hpp"
#include "core/io/AtomicFile.hpp"
#include "core/json/JsonCoding.hpp"
#include "core/json/JsonText.hpp"

#include <exception>
#include <string>
#include <utility>

namespace cadenzio::OrvoWaveformCache {

std::map<std::string, OrvoWaveform> read(std::string_view text) {
    // An empty cache "{}" gives a table that is present but empty, so the JSON reader runs only
    // for text in another form.
    if (auto compact = OrvoWaveformCacheReader::readCompact(text)) return std::move(*compact);
    return OrvoWaveformCacheReader::readJson(text);
}

std::map<std::string, OrvoWaveform> load(const std::filesystem::path& workingFolder) {
    try {
        const auto text = readWholeFile(workingFolder / fileName);
        if (!text) return {};
        return read(*text);
    } catch (const std::exception&) {
        return {};
    }
}

std::set<std::string> pathsUsedBy(const std::map<std::string, OrvoWaveform>& waveforms, const ShowDocument& document) {
    std::set<std::string> used;
    for (const Song& song : document.songs) {
        if (song.tracks.empty() || !song.tracks.front().mediaRelativePath) continue;
        const std::string& path = *song.tracks.front().mediaRelativePath;
        // Only paths that have a waveform go in, which is why usedBy can call at() without it
        // throwing; songs sharing a path yield one entry.
        if (waveforms.contains(path)) used.insert(path);
    }
    return used;
}

std::map<std::string, OrvoWaveform> usedBy(const std::map<std::string, OrvoWaveform>& waveforms,
                                           const ShowDocument& document) {
    std::map<std::string, OrvoWaveform> used;
    for (const std::string& path : pathsUsedBy(waveforms, document)) used.emplace(path, waveforms.at(path));
    return used;
}

void write(const std::filesystem::path& workingFolder, const std::map<std::string, OrvoWaveform>& table) {
    const std::filesystem::path file = workingFolder / fileName;
    // Member by member, as a JSON object of the table writes them: the table's
    // names are distinct and in order already, and a JSON object would look each
    // one up among all those before it.
    std::string text = "{";
    for (const auto& [path, waveform] : table) {
        // The opening brace alone has size 1, so the first member gets no comma before it.
        if (text.size() > 1) text += ',';
        text += writeJsonText(JsonValue(path));
        text += ':';
        try {
            text += writeJsonText(encodeJson(waveform));
        } catch (const JsonEncodingError& error) {
            throw FileError(file, "Could not write " + file.string() + ": " + error.nestedIn(path).what());
        }
    }
    text += '}';
    // Reached only once the whole table is encoded, so a waveform that cannot be encoded leaves
    // the existing file untouched.
    writeFileAtomically(file, text);
}

} // namespace cadenzio::OrvoWaveformCache
