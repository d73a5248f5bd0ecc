// The collector of AudioTagReader: merging, total folding and ordering of tags.
#include "core/tags/AudioTagReader.hpp"

#include "core/tags/TagTables.hpp"

#include <algorithm>
#include <string.h>

namespace cadenzio {
namespace {

constexpr std::string_view separator = " / ";

bool contains(std::string_view haystack, std::string_view needle) {
    // memmem runs in linear time, whatever the texts.
    return ::memmem(haystack.data(), haystack.size(), needle.data(), needle.size()) != nullptr;
}

// True when the merged value `stored` already holds `value`.
bool covers(std::string_view stored, std::string_view value) {
    if (stored == value) return true;
    const std::string leading = std::string(value) + std::string(separator);
    const std::string following = std::string(separator) + std::string(value);
    return stored.starts_with(leading) || contains(stored, following);
}

struct TotalNames {
    std::string_view key;
    std::array<std::string_view, 2> names;
};

constexpr std::array<TotalNames, 2> totals{{
    {"track", {"TRACKTOTAL", "TOTALTRACKS"}},
    {"disc", {"DISCTOTAL", "TOTALDISCS"}},
}};

} // namespace

void AudioTagReader::Collector::add(std::string_view key, std::string_view value) {
    if (full()) return;
    ++fields_;
    store(key, value);
}

void AudioTagReader::Collector::addNamed(std::string_view name, std::string_view value) {
    if (full()) return;
    ++fields_;
    const std::string spelled = trimmed(name);
    const std::string upperName = upper(spelled);
    if (upperName.empty()) return;
    for (const std::string_view prefix : TagTables::skippedPrefixes()) {
        if (upperName.starts_with(prefix)) return;
    }
    const auto known = TagTables::namedFields().find(upperName);
    store(known == TagTables::namedFields().end() ? spelled : known->second, value);
}

void AudioTagReader::Collector::store(std::string_view key, std::string_view value) {
    // The file chooses its texts: each is capped before anything compares,
    // merges, composes or stores it, so that a letter with a million marks costs
    // what an ordinary name does (composing it took time that grows with the
    // square of its length).
    std::string trimmedValue = cappedForDisplay(trimmed(value), storedCap);
    if (key.empty() || trimmedValue.empty()) return;
    const std::string cappedKey = cappedForDisplay(key, storedCap);
    const auto found = index_.find(cappedKey);
    if (found == index_.end()) {
        const std::size_t bytes = cappedKey.size() + trimmedValue.size();
        if (bytes > maxStoredBytes - storedBytes_) return;
        storedBytes_ += bytes;
        index_.emplace(cappedKey, pairs_.size());
        pairs_.push_back({cappedKey, std::move(trimmedValue)});
        return;
    }
    Pair& pair = pairs_[found->second];
    if (pair.offered >= maxValuesPerKey) return;
    ++pair.offered;
    if (covers(pair.value, trimmedValue)) return;
    std::string merged = cappedForDisplay(pair.value + std::string(separator) + trimmedValue, storedCap);
    if (merged.size() > pair.value.size() && merged.size() - pair.value.size() > maxStoredBytes - storedBytes_) return;
    storedBytes_ = storedBytes_ - pair.value.size() + merged.size();
    pair.value = std::move(merged);
}

std::vector<SongTag> AudioTagReader::Collector::sorted() const {
    // Totals, in insertion order, fold into their number ("3" and "12" give "3/12")
    // unless it has one already; a total without a number is dropped.
    std::vector<const Pair*> kept;
    std::vector<std::string> values;
    kept.reserve(pairs_.size());
    for (const Pair& pair : pairs_) kept.push_back(&pair);
    for (const Pair& pair : pairs_) values.push_back(pair.value);
    for (const TotalNames& total : totals) {
        const auto number = index_.find(total.key);
        for (const Pair*& pair : kept) {
            if (!pair) continue;
            const std::string upperKey = upper(pair->key);
            if (std::find(total.names.begin(), total.names.end(), upperKey) == total.names.end()) continue;
            if (number != index_.end()) {
                std::string& value = values[number->second];
                if (value.find('/') == std::string::npos)
                    value = cappedForDisplay(value + "/" + pair->value, storedCap);
            }
            pair = nullptr;
        }
    }

    std::vector<SongTag> tags;
    tags.reserve(pairs_.size());
    for (const std::string_view key : TagTables::knownOrder()) {
        const auto found = index_.find(key);
        if (found != index_.end() && kept[found->second])
            tags.push_back({pairs_[found->second].key, values[found->second]});
    }
    const auto& order = TagTables::knownOrder();
    for (std::size_t i = 0; i < pairs_.size(); ++i) {
        if (!kept[i] || std::find(order.begin(), order.end(), pairs_[i].key) != order.end()) continue;
        tags.push_back({pairs_[i].key, values[i]});
    }
    return tags;
}

} // namespace cadenzio
