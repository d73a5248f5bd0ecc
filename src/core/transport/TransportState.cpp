/*
 * Converts the transport state to text and back. The raw-value functions and the JSON codec all go
 * through one table, so both forms use the same words.
 */
#include "core/transport/TransportState.hpp"

#include "core/json/JsonCoding.hpp"

namespace cadenzio {
namespace {

// These texts are the JSON form too; renaming one changes what previously written data must
// contain to be read.
constexpr std::pair<TransportState, std::string_view> kTexts[] = {
    {TransportState::stopped, "stopped"},
    {TransportState::playing, "playing"},
    {TransportState::paused, "paused"},
};
constexpr JsonRawEnum<TransportState> kStates{kTexts, "TransportState"};

} // namespace

std::string_view rawValue(TransportState state) { return kStates.text(state); }

std::optional<TransportState> transportStateFromRawValue(std::string_view raw) { return kStates.parse(raw); }

JsonValue JsonCodec<TransportState>::encode(TransportState state) { return kStates.encode(state); }

TransportState JsonCodec<TransportState>::decode(const JsonReader& reader) { return kStates.decode(reader); }

} // namespace cadenzio
