// Copies media files into a show folder's "media" folder, where tracks refer to
// them by name. A copy keeps its source's name (or takes the preferred one) in
// Unicode canonical composition, with "-1", "-2", … before the extension while
// the name is taken; existing entries are never replaced.
#pragma once

#include <filesystem>
#include <optional>
#include <string>

namespace cadenzio {

class MediaImport {
public:
    MediaImport() = delete;

    /// Copies `source` into the media folder of `showFolder` (both created when
    /// missing) and returns the stored file's name, relative to the media folder.
    /// A "/" or NUL in the preferred name becomes "_"; an empty preferred name
    /// counts as none. Bytes of either name that are not UTF-8 become U+FFFD. The
    /// copy is written under a temporary name and only then given its own, so a
    /// failed copy leaves no file under that name.
    /// Throws FileError when the media folder cannot be created,
    /// NotEnoughSpaceError when the copy would leave less free on its disk than the
    /// disk keeps in reserve (DiskReservation), and MediaImportError::Code::copyFailed,
    /// with the file system's error nested, when the copy fails.
    static std::string importAudioFile(const std::filesystem::path& source, const std::filesystem::path& showFolder,
                                       const std::optional<std::string>& preferredName = std::nullopt);

    /// The same operation for media of any kind (video and MIDI files included).
    static std::string importMediaFile(const std::filesystem::path& source, const std::filesystem::path& showFolder,
                                       const std::optional<std::string>& preferredName = std::nullopt);

    /// The same, for a source that is the caller's own to give away (a file written
    /// out for the import): it is moved into the media folder, where the two lie on
    /// one file system, so that its bytes never take room twice; elsewhere it is
    /// copied, and then removed. Made durable either way.
    static std::string moveMediaFile(const std::filesystem::path& source, const std::filesystem::path& showFolder,
                                     const std::optional<std::string>& preferredName = std::nullopt);
};

} // namespace cadenzio
