/*
 * Converts stage choices to their raw text and back through one table, scanned when parsing and
 * indexed by the enum value when writing.
 */
#include "core/stage/StageContent.hpp"

#include <algorithm>
#include <array>
#include <utility>

namespace cadenzio {
namespace {

constexpr StageContent kAllCases[] = {StageContent::times, StageContent::text, StageContent::both};

// Rows must keep the enum's declaration order, since rawValue() uses the value as an index: both
// is 2 and reads the third row. A new choice needs an entry here and in kAllCases.
constexpr std::array<std::pair<StageContent::Value, std::string_view>, 3> kRawValues = {{
    {StageContent::times, "times"},
    {StageContent::text, "text"},
    {StageContent::both, "both"},
}};

} // namespace

std::span<const StageContent> StageContent::allCases() { return kAllCases; }

std::optional<StageContent> StageContent::fromRawValue(std::string_view raw) {
    const auto found =
        std::find_if(kRawValues.begin(), kRawValues.end(), [&](const auto& e) { return e.second == raw; });
    if (found == kRawValues.end()) return std::nullopt;
    return StageContent(found->first);
}

std::string_view StageContent::rawValue() const { return kRawValues[static_cast<std::size_t>(value_)].second; }

} // namespace cadenzio
