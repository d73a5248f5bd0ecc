/*
 * Picks the best type the first dropped item offers, loads it during the drop and leaves the
 * import to a posted call. The order of types is therefore a ranking: handle stops at the first
 * match and tries no later type, even if loading gives no path.
 */
#include "ui/showtimeline/MarovendaMediaDrop.hpp"

#include <optional>
#include <string>

namespace cadenzio::MarovendaMediaDrop {

const std::vector<MediaDropType>& types() {
    static const std::vector<MediaDropType> laneTypes{
        MediaDropType::fileURL, MediaDropType::wav,        MediaDropType::aiff,  MediaDropType::audio,
        MediaDropType::movie,   MediaDropType::mpeg4Movie, MediaDropType::video, MediaDropType::midi};
    return laneTypes;
}

bool isEnabled(TrackKind kind) {
    return kind == TrackKind::audioMono || kind == TrackKind::audioStereo || kind == TrackKind::midi ||
           kind == TrackKind::video;
}

bool handle(const std::vector<DropItemProvider>& providers, const Uuid& trackID, const MainQueuePost& post,
            std::function<void(const Uuid&, const std::filesystem::path&)> onImportMedia) {
    if (providers.empty()) return false;
    const DropItemProvider& first = providers.front();
    for (const MediaDropType type : types()) {
        if (!first.hasItemConformingTo(type)) continue;
        const std::optional<std::string> path = DropImportedFile::path(first.loadItem(type));
        // The call runs after handle has returned, so it owns its path, track ID and callback
        // rather than referring to the arguments.
        post(0, [path, trackID, onImportMedia = std::move(onImportMedia)] {
            if (path && onImportMedia) onImportMedia(trackID, std::filesystem::path(*path));
        });
        return true;
    }
    return false;
}

} // namespace cadenzio::MarovendaMediaDrop
