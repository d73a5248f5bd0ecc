// The two readers of the waveform cache's text. For the same bytes they give the
// same table: the compact reader takes only the form the cache is written in and
// reads it fast; the JSON reader takes every form JSON allows, as a JSON decoder
// reads it. Both take time in proportion to the text, and memory a few times its
// size.
#pragma once

#include "core/waveform/OrvoWaveform.hpp"

#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace cadenzio::OrvoWaveformCacheReader {

using Table = std::map<std::string, OrvoWaveform>;

/// The table of a text in the written form, {"name":{"peaks":[…],"rms":[…]},…}
/// without blanks, with the writer's escapes in names, "peaks" and "rms" alone and
/// each name once; none for a text in any other form.
std::optional<Table> readCompact(std::string_view text);

/// The table of any JSON object whose every value has "peaks" and "rms", arrays of
/// numbers that a float holds (other members are ignored; of repeated names the
/// last counts); empty for any other text.
Table readJson(std::string_view text);

} // namespace cadenzio::OrvoWaveformCacheReader
