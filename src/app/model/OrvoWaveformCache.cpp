#include "app/model/OrvoWaveformCache.hpp"

#include "core/io/AtomicFile.hpp"
#include "core/json/JsonCoding.hpp"
#include "core/json/JsonText.hpp"

#include <charconv>
#include <cmath>
#include <exception>
#include <limits>
#include <optional>
#include <string_view>
#include <vector>

namespace cadenzio::OrvoWaveformCache {

namespace {

/// Reads the cache in the form it is written, {"name":{"peaks":[…],"rms":[…]},…}
/// without blanks, escapes or other members, straight into the table: a few
/// hundred songs take milliseconds where a JSON tree takes most of a second.
/// None for a text in any other form, which the JSON reader then takes.
class CompactReader {
public:
    explicit CompactReader(std::string_view text) : text_(text) {}

    std::optional<std::map<std::string, OrvoWaveform>> table() {
        std::map<std::string, OrvoWaveform> table;
        if (!take('{')) return std::nullopt;
        if (!take('}')) {
            do {
                const std::optional<std::string_view> path = name();
                if (!path || !take(':')) return std::nullopt;
                std::optional<OrvoWaveform> waveform = this->waveform();
                if (!waveform || !table.emplace(*path, std::move(*waveform)).second) return std::nullopt;
            } while (take(','));
            if (!take('}')) return std::nullopt;
        }
        if (at_ != text_.size()) return std::nullopt;
        return table;
    }

private:
    /// -?(0|[1-9][0-9]*)(.[0-9]+)?([eE][+-]?[0-9]+)?
    static bool isJsonNumber(std::string_view number) {
        std::size_t i = 0;
        const auto digits = [&] {
            const std::size_t from = i;
            while (i < number.size() && number[i] >= '0' && number[i] <= '9') ++i;
            return i > from;
        };
        if (i < number.size() && number[i] == '-') ++i;
        if (i < number.size() && number[i] == '0')
            ++i;
        else if (!digits())
            return false;
        if (i < number.size() && number[i] == '.' && (++i, !digits())) return false;
        if (i < number.size() && (number[i] == 'e' || number[i] == 'E')) {
            ++i;
            if (i < number.size() && (number[i] == '+' || number[i] == '-')) ++i;
            if (!digits()) return false;
        }
        return i == number.size();
    }

    bool take(char c) {
        if (at_ >= text_.size() || text_[at_] != c) return false;
        ++at_;
        return true;
    }

    std::optional<std::string_view> name() {
        if (!take('"')) return std::nullopt;
        const std::size_t end = text_.find('"', at_);
        if (end == std::string_view::npos) return std::nullopt;
        const std::string_view name = text_.substr(at_, end - at_);
        if (name.find('\\') != std::string_view::npos) return std::nullopt;
        for (const char c : name)
            if (static_cast<unsigned char>(c) < 0x20) return std::nullopt;
        at_ = end + 1;
        return name;
    }

    std::optional<OrvoWaveform> waveform() {
        std::optional<std::vector<float>> peaks, rms;
        if (!take('{')) return std::nullopt;
        do {
            const std::optional<std::string_view> member = name();
            if (!member || !take(':')) return std::nullopt;
            std::optional<std::vector<float>>& values = *member == "peaks" ? peaks : rms;
            if ((*member != "peaks" && *member != "rms") || values) return std::nullopt;
            values = numbers();
            if (!values) return std::nullopt;
        } while (take(','));
        if (!take('}') || !peaks || !rms) return std::nullopt;
        return OrvoWaveform{std::move(*peaks), std::move(*rms)};
    }

    std::optional<std::vector<float>> numbers() {
        std::vector<float> values;
        if (!take('[')) return std::nullopt;
        if (take(']')) return values;
        do {
            // Read as the JSON reader does, as a double.
            const std::size_t end = text_.find_first_not_of("-+.0123456789eE", at_);
            if (end == std::string_view::npos || !isJsonNumber(text_.substr(at_, end - at_))) return std::nullopt;
            double value = 0;
            const auto [stop, error] = std::from_chars(text_.data() + at_, text_.data() + end, value);
            if (error != std::errc() || stop != text_.data() + end ||
                std::fabs(value) > static_cast<double>(std::numeric_limits<float>::max()))
                return std::nullopt;
            values.push_back(static_cast<float>(value));
            at_ = end;
        } while (take(','));
        if (!take(']')) return std::nullopt;
        return values;
    }

    std::string_view text_;
    std::size_t at_ = 0;
};

} // namespace

std::map<std::string, OrvoWaveform> load(const std::filesystem::path& workingFolder) {
    std::map<std::string, OrvoWaveform> table;
    try {
        const auto text = readWholeFile(workingFolder / fileName);
        if (!text) return table;
        if (auto compact = CompactReader(*text).table()) return std::move(*compact);
        const JsonValue json = parseJsonText(*text);
        if (!json.is_object()) return table;
        for (const auto& [path, value] : json.items())
            table.emplace(path, JsonReader(value, path).decode<OrvoWaveform>());
    } catch (const std::exception&) {
        return {};
    }
    return table;
}

std::set<std::string> pathsUsedBy(const std::map<std::string, OrvoWaveform>& waveforms, const ShowDocument& document) {
    std::set<std::string> used;
    for (const Song& song : document.songs) {
        if (song.tracks.empty() || !song.tracks.front().mediaRelativePath) continue;
        const std::string& path = *song.tracks.front().mediaRelativePath;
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
    try {
        JsonValue json = JsonValue::object();
        for (const auto& [path, waveform] : table) json[path] = encodeJson(waveform);
        writeFileAtomically(workingFolder / fileName, writeJsonText(json));
    } catch (const std::exception&) {
    }
}

} // namespace cadenzio::OrvoWaveformCache
