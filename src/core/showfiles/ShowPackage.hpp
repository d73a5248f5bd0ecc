// A whole folder in one authenticated file, a packed show file or a playlist
// file: packing a folder into a new file, bringing an existing file up to date
// by appending only what changed, unpacking into an empty folder, and telling
// a file's kind by its magic. Every operation is synchronous and keeps no state;
// the optional progress callback gets fractions from 0 to 1 on the caller's thread.
// Files are streamed in chunks of 1 MiB: a few worker threads read and seal (or read
// and open) the chunks ahead, a bounded number at a time, while the caller's thread writes
// them in order, so that the file is the same as if one thread did it all, and a
// failure stops the operation right where a single thread would have stopped.
#pragma once

#include "core/io/FileHandle.hpp"
#include "core/io/FileIdentity.hpp"
#include "core/io/FileState.hpp"
#include "core/showfiles/ShowPackageKeys.hpp"
#include "core/showfiles/ShowPackageKind.hpp"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace cadenzio {

struct ShowPackage {
    using Kind = ShowPackageKind;
    using Progress = std::function<void(double)>;
    /// Picks paths of entries, as the index names them.
    using PathTest = std::function<bool(const std::string&)>;
    /// Told the version a writer is about to make the file's, right before the step
    /// that does (the header pointed at its index, or the new pack renamed into
    /// place): from then on a failure may leave the file as that version or as the
    /// one before, for a caller that cannot look at it afterwards (its drive gone).
    using Committing = std::function<void(const FileIdentity& version)>;
    /// The folder's copies, by the paths of their entries, known to hold their entry's
    /// bytes while they stand as they were found: compared with it, or put back from it.
    using KnownCopies = std::map<std::string, FileState>;

    /// Plaintext bytes per chunk record; the last chunk of a file holds the rest.
    static constexpr std::uint64_t chunkSize = 1048576;

    /// The kind whose magic the file begins with; no value when it cannot be read or has neither.
    static std::optional<Kind> kind(const std::filesystem::path& file);

    /// The packed file as it stands (`FileIdentity::of`), with a digest of its header
    /// and of the index record the header points to, as they lie in the file: every
    /// version a writer leaves has an index of its own (its entries' places, times and
    /// nonces, a new salt), so that versions of one size written within one tick of
    /// the file system's clock still differ. Without a digest when the file holds no
    /// index record where its header points; none when there is no file.
    static std::optional<FileIdentity> identity(const std::filesystem::path& package);
    /// The same, of the file open at `package`, wherever its name went.
    static FileIdentity identity(const FileHandle& package);

    /// Writes a new packed file of every regular file of the folder, under a temporary
    /// name beside the target, and then renames it over the target. Throws FileError;
    /// a failed pack leaves the target as it was and removes its temporary file.
    /// Returns the version written, as the update below does.
    static FileIdentity pack(const std::filesystem::path& folder, const std::filesystem::path& target, Kind kind,
                             const Progress& progress = {},
                             const ShowPackageKeys& keys = ShowPackageKeys::defaultKeys());
    /// The same, for a target where nothing is: when something came there meanwhile,
    /// it stays, and FileReplacedError is thrown.
    static FileIdentity packWhereNothingIs(const std::filesystem::path& folder, const std::filesystem::path& target,
                                           Kind kind, const Progress& progress = {},
                                           const ShowPackageKeys& keys = ShowPackageKeys::defaultKeys());
    /// The same, leaving out what the folder holds at, below or above the `kept` paths,
    /// and carrying the entries of those paths over from the packed file open at `from`
    /// (none: nothing is carried) as it holds them, as `update` carries them: the new
    /// file takes that file's salt, under which their records are sealed, so that no
    /// entry of it lies below another's path and each opens as it did. Throws
    /// ShowPackageError or FileError, writing nothing, when `from`'s index cannot be read.
    static FileIdentity packCarrying(const std::filesystem::path& folder, const std::filesystem::path& target,
                                     Kind kind, const std::set<std::string>& kept, const FileHandle* from,
                                     const Progress& progress = {},
                                     const ShowPackageKeys& keys = ShowPackageKeys::defaultKeys());

    /// Brings the packed file up to date with the folder: appends the files that are new
    /// or whose size or modification time changed, then a new index, makes them durable,
    /// and only then points the header at the new index, so that an interrupted update
    /// leaves the old version readable; a failure before that cuts the file back to its old
    /// length. Packs anew when the file is missing or unreadable, or when more than a
    /// quarter of it would be dead space. An unchanged folder writes nothing.
    /// The entries of `kept` paths stay as the file holds them, whatever the folder holds
    /// there (a file the folder lost is carried over, and what the folder holds below
    /// such a path, or at a path above it, is not packed, so that no entry of the file
    /// lies below another's path): a new pack copies them as they are, under the file's
    /// own salt. While `kept` names any path, a file whose index cannot
    /// be read is never replaced: its read error is thrown.
    static void update(const std::filesystem::path& folder, const std::filesystem::path& package, Kind kind,
                       const Progress& progress = {}, const ShowPackageKeys& keys = ShowPackageKeys::defaultKeys(),
                       const std::set<std::string>& kept = {});
    /// The same, through the file open at `package` (opened at its path, for reading
    /// or for updating): its index is read there and what is appended is written
    /// there, never to whatever the path leads to meanwhile (the file is opened again
    /// for writing only when it was opened for reading, and only while the path still
    /// leads to it). A new pack takes the path's name only while the path still leads
    /// to the open file, and when it does not after an update, nothing was saved at
    /// the path: FileReplacedError is thrown in both cases, and what lies at the path
    /// stays as it is. Returns the version written, as `identity` tells versions: the
    /// file that holds it (`package` itself, or the new pack, wherever its name went)
    /// with the digest of the header and index written, taken from the bytes the
    /// writer wrote, never read back through the descriptor that wrote them (some
    /// file systems give that one other bytes than the file holds); unchanged,
    /// `package` as it is. `committing` is told that version before it is put in place.
    static FileIdentity update(const std::filesystem::path& folder, FileHandle package, Kind kind,
                               const Progress& progress = {},
                               const ShowPackageKeys& keys = ShowPackageKeys::defaultKeys(),
                               const std::set<std::string>& kept = {}, const Committing& committing = {});

    /// Reads and checks the header, the kind and the index, as opening the file would.
    /// Throws ShowPackageError or FileError.
    static void checkReadable(const std::filesystem::path& package, Kind kind,
                              const ShowPackageKeys& keys = ShowPackageKeys::defaultKeys());

    /// What restoring found for the wanted paths that the folder lacked.
    struct Restoration {
        /// The paths the file holds an entry for, restored or not.
        std::set<std::string> held;
        /// Those of them that were restored.
        std::set<std::string> restored;
        /// Those of them whose entry failed its check; they were not restored.
        std::set<std::string> damaged;
        /// When the restore began to look at the folder, in nanoseconds since 1970,
        /// early enough for the file system's clock: the `changedSinceNs` of the next
        /// restore into the folder, so that a copy changed from then on is compared.
        std::int64_t lookBeganNs = 0;
        /// The copies of the paths looked at that hold their entry's bytes, as the
        /// restore found or put them: the `known` of the next restore into the folder.
        KnownCopies known;
    };

    /// Extracts again the entries that the folder lacks or cannot read, of the paths
    /// `wanted` accepts (every path when it is empty), and those of the paths
    /// `ownCopies` accepts whose file in the folder is not as the entry records it
    /// (another size or modification time, or, where its status changed at or after
    /// `changedSinceNs`, other bytes, whatever its size and time say): the folder's copy
    /// of such a path is the file's own, and one that changed was changed by someone
    /// else. A copy that stands as `known` found it is not compared again: a copy is
    /// read once for each change of it. Only a file of the folder's own counts (`PackedFile::openOwn`): a symbolic
    /// link, a folder or anything else in an entry's place is no copy of it. An entry
    /// below the path of another, which holds that place as a file, is not restored,
    /// as `unpack` leaves it out. Each is written beside the folder,
    /// renamed into place and only then given its packed modification time, so that it
    /// never looks like what a restore cut short left. Each folder on the way is opened
    /// inside the one before it, never through a symbolic link: a link or anything but a
    /// folder there, even one put in place while the restore runs, fails that entry. One
    /// entry's failure leaves the others to be tried. Throws ShowPackageError or FileError,
    /// restoring nothing, when the file's index cannot be read or is refused as `unpack`
    /// refuses it (every path is checked before any entry is written).
    static Restoration restoreMissing(const std::filesystem::path& package, const std::filesystem::path& folder,
                                      Kind kind, const PathTest& wanted = {}, const PathTest& ownCopies = {},
                                      std::optional<std::int64_t> changedSinceNs = std::nullopt,
                                      const KnownCopies& known = {},
                                      const ShowPackageKeys& keys = ShowPackageKeys::defaultKeys());
    /// The same, from the file open at `package`.
    static Restoration restoreMissing(const FileHandle& package, const std::filesystem::path& folder, Kind kind,
                                      const PathTest& wanted = {}, const PathTest& ownCopies = {},
                                      std::optional<std::int64_t> changedSinceNs = std::nullopt,
                                      const KnownCopies& known = {},
                                      const ShowPackageKeys& keys = ShowPackageKeys::defaultKeys());

    /// Extracts every packed file into the destination, which must be empty or missing,
    /// checking every record and every path on the way. A path that the system could not
    /// name below the destination (a name over NAME_MAX bytes, the whole over PATH_MAX) is
    /// refused as unsafe: what is extracted can always be packed again. Files and folders
    /// are made inside the destination, never through a symbolic link: a link met on the
    /// way, even one put in place while the extraction runs, fails it. Of entries that
    /// share a path, the one last in the file stands, as in every reading of the index;
    /// of an entry and others below its path (which only a damaged file holds), the
    /// entry stands as a file and the others, whose folder cannot be made, do not.
    /// Each file takes its packed modification time, so that an update finds it unchanged.
    /// An entry of a path that `mayLeaveOut` accepts, whose records fail their check or
    /// whose place another entry holds, is left out (nothing of it stays) and the
    /// extraction goes on; returns the paths left out. Either of an entry that may not
    /// be left out refuses the file as damaged. Throws ShowPackageError or FileError;
    /// what was extracted before a failure stays.
    static std::set<std::string> unpack(const std::filesystem::path& package, const std::filesystem::path& destination,
                                        Kind kind, const Progress& progress = {},
                                        const ShowPackageKeys& keys = ShowPackageKeys::defaultKeys(),
                                        const PathTest& mayLeaveOut = {});

    /// For tests that change the folder while a restore runs: called with each entry's
    /// path once its file is staged and its folder is open, right before the file is
    /// renamed into place. Set it only while no restore runs; an empty function removes it.
    static void setBeforePlacingForTesting(std::function<void(const std::string&)> hook);
};

} // namespace cadenzio
