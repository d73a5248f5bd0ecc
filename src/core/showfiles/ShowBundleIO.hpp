// A show folder, the on-disk form of one document: "manifest.json",
// "network.json", "groups.json", one JSON file per song in "songs" and per
// playlist in "playlists", the media in "media", and "automation". Saving
// rewrites only the JSON files whose bytes change, so unchanged files keep their
// modification times (the packed file's update reuses what did not change).
// Every operation is synchronous and keeps no state.
#pragma once

#include "core/localization/LocalizedText.hpp"
#include "core/model/ShowDocument.hpp"

#include <filesystem>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace cadenzio {

struct ShowBundleIO {
    ShowBundleIO() = delete;

    /// "<name>.cadenzio" inside the base folder; a "/" or NUL in the name becomes
    /// "_", so the folder is always a direct entry of the base folder.
    static std::filesystem::path defaultBundleURL(std::string_view name, const std::filesystem::path& baseDirectory);

    /// The "media" folder of a show folder.
    static std::filesystem::path mediaDirectory(const std::filesystem::path& showFolder);

    /// Writes the document into the folder (created when missing). Each JSON file is
    /// replaced atomically, and only when its bytes change; song and playlist files of
    /// songs and playlists the document no longer has are removed, but never a file
    /// holding a copy of a song or playlist that another file holds as well and that
    /// the reader does not use. Nothing is written through a link that leads out of
    /// the folder, nor a file larger than `load` reads (FileError, EFBIG). Media are
    /// never touched. Throws FileError or JsonEncodingError; files written before a
    /// failure stay written.
    static void save(const ShowDocument& document, const std::filesystem::path& folder);

    /// Reads the folder back into a document, songs in title order. Only regular
    /// files (or links to them) are read, none larger than `maxWholeFileBytes`. Throws
    /// ShowBundleIOError, FileError, or ShowBundleDecodingError naming the damaged file.
    /// Never writes anything.
    static ShowDocument load(const std::filesystem::path& folder);

    struct Loaded {
        ShowDocument document;
        /// Texts for the operator about what the folder holds beyond the document:
        /// a song or playlist that two files hold (the first in reading order is
        /// used; the other file is kept, and no save removes or overwrites it).
        std::vector<LocalizedText> notices;
    };
    /// `load`, with the notices about the folder.
    static Loaded loadWithNotices(const std::filesystem::path& folder);

    /// Every media path the document refers to, as stored (relative to "media").
    static std::set<std::string> referencedMediaRelativePaths(const ShowDocument& document);

    /// Copies the document's media from one show folder's "media" into another's,
    /// replacing what is there. Paths missing in the source, and paths that could
    /// lead outside either media folder, are skipped. Throws FileError; files
    /// copied before a failure stay.
    static void copyReferencedMedia(const std::filesystem::path& sourceFolder,
                                    const std::filesystem::path& destinationFolder, const ShowDocument& document);
};

} // namespace cadenzio
