#include "core/model/PlaylistAdvanceMode.hpp"

#include "core/json/JsonCoding.hpp"
#include "core/localization/Localization.hpp"

namespace cadenzio {
namespace {

constexpr std::pair<PlaylistAdvanceMode, std::string_view> kRawValues[] = {
    {PlaylistAdvanceMode::manual, "manual"},
    {PlaylistAdvanceMode::automatic, "automatic"},
};
constexpr JsonRawEnum<PlaylistAdvanceMode> kCoding{kRawValues, "PlaylistAdvanceMode"};

} // namespace

bool isFullPlaylistPlayback(PlaylistAdvanceMode mode) { return mode == PlaylistAdvanceMode::automatic; }

PlaylistAdvanceMode advanceModeFromFullPlaylistPlayback(bool fullPlayback) {
    return fullPlayback ? PlaylistAdvanceMode::automatic : PlaylistAdvanceMode::manual;
}

std::string modeToggleLabel(PlaylistAdvanceMode mode) { return isFullPlaylistPlayback(mode) ? L("Full") : L("Single"); }

JsonValue JsonCodec<PlaylistAdvanceMode>::encode(PlaylistAdvanceMode mode) { return kCoding.encode(mode); }

PlaylistAdvanceMode JsonCodec<PlaylistAdvanceMode>::decode(const JsonReader& reader) { return kCoding.decode(reader); }

} // namespace cadenzio
