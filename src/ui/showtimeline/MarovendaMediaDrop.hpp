// A file dropped onto a lane of the show timeline, without any widget. Audio,
// MIDI and video lanes take drops of the eight lane types; only the first dropped
// item counts, loaded as the first of those types it offers (a file URL whenever
// it has one). The drop is answered at once; the item's path is handed to the
// host on a later turn of the main loop, and an item that yields no path is
// dropped silently. The host decides whether the file is imported.
#pragma once

#include "core/foundation/Uuid.hpp"
#include "core/model/TrackKind.hpp"
#include "ui/controls/MainQueuePost.hpp"
#include "ui/timeline/DropItemProvider.hpp"
#include "ui/timeline/MediaDropType.hpp"

#include <filesystem>
#include <functional>
#include <vector>

namespace cadenzio::MarovendaMediaDrop {

/// The file URL, WAV, AIFF, audio, movie, MPEG-4 movie, video and MIDI types, in this order.
const std::vector<MediaDropType>& types();
/// Mono and stereo audio, MIDI and video lanes take drops; timecode and click lanes do not.
bool isEnabled(TrackKind kind);

/// Handles a drop on the track's lane; whether it was taken. The dropped file's
/// path reaches `onImportMedia` through `post`.
bool handle(const std::vector<DropItemProvider>& providers, const Uuid& trackID, const MainQueuePost& post,
            std::function<void(const Uuid&, const std::filesystem::path&)> onImportMedia);

} // namespace cadenzio::MarovendaMediaDrop
