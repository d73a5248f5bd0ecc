/*
 * Takes a newer release from a downloaded archive to the tree that "current" names. The
 * constructor checks the versions and the layout, takes the lock and makes the work folder; the
 * caller then puts the archive at archivePath(), calls verify() and, once that succeeds,
 * install(). The two share one open descriptor, so what is unpacked is the file that was checked.
 * Failures surface as exceptions, while the removal of leftovers and older trees ignores its
 * errors.
 */
#include "app/updates/UpdateInstallation.hpp"

#include "app/updates/UpdateArchive.hpp"
#include "app/updates/UpdateError.hpp"
#include "app/updates/UpdatePublicKey.hpp"
#include "app/updates/UpdateVersion.hpp"
#include "core/io/AtomicFile.hpp"
#include "core/io/SafeRelativePath.hpp"
#include "core/localization/Localization.hpp"

#include <cassert>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

namespace cadenzio {
namespace {

// Both names tie creation to cleanup: removeLeftovers() finds abandoned work folders by this
// prefix and a half-made link by its fixed name.
constexpr std::string_view workFolderPrefix = ".update-";
constexpr std::string_view newLinkName = ".current.new";

[[noreturn]] void fail(const std::string& detail) {
    throw UpdateError(UpdateError::Code::installFailed, L("The update could not be installed: %@", detail));
}

// Reads errno, so nothing that may change it can run between the failed call and this one; callers
// that must close a descriptor first save errno and put it back.
[[noreturn]] void failWithErrno(const std::filesystem::path& path, const char* action) {
    fail(FileError::fromErrno(path, action, errno).what());
}

void closeIfOpen(int& descriptor) {
    if (descriptor >= 0) ::close(descriptor);
    descriptor = -1;
}

/// A verified archive mapped into memory for the signature check.
class MappedFile {
public:
    MappedFile(int descriptor, std::size_t size, const std::filesystem::path& path) : size_(size) {
        data_ = ::mmap(nullptr, size, PROT_READ, MAP_PRIVATE, descriptor, 0);
        // A constructor that throws never reaches the destructor, so munmap() is not called on
        // MAP_FAILED.
        if (data_ == MAP_FAILED) failWithErrno(path, "read");
    }
    ~MappedFile() { ::munmap(data_, size_); }
    MappedFile(const MappedFile&) = delete;
    MappedFile& operator=(const MappedFile&) = delete;

    std::span<const std::uint8_t> bytes() const { return {static_cast<const std::uint8_t*>(data_), size_}; }

private:
    void* data_;
    std::size_t size_;
};

} // namespace

// The version and layout checks come before the lock, so a refused item leaves the disk untouched.
// From the lock on, each failed system call here closes the descriptor by hand, because the
// destructor does not run when a constructor throws.
UpdateInstallation::UpdateInstallation(UpdateInstallLocation location, UpdateItem item,
                                       const std::string& installedVersion)
    : location_(std::move(location)), item_(std::move(item)) {
    const auto offered = UpdateVersion::parse(item_.version);
    const auto installed = UpdateVersion::parse(installedVersion);
    // An equal version is refused too: 0.48.0 does not install over 0.48.0. A version that cannot
    // be parsed, on either side, counts as not newer.
    if (!offered || !installed || *offered <= *installed) {
        throw UpdateError(UpdateError::Code::notNewer,
                          L("Version %@ is not newer than the installed version %@.", item_.version, installedVersion));
    }
    std::error_code error;
    const bool laidOut = location_.installedTree.parent_path().filename() == "versions" &&
                         std::filesystem::is_symlink(location_.currentLink(), error) &&
                         SafeRelativePath::isSafe(location_.executableName) &&
                         location_.executableName.find('/') == std::string::npos;
    if (!laidOut) fail(L("this copy of Cadenzio Orvo does not run from a folder it can update"));

    // The versions folder itself is the lock: no lock file is left behind.
    const std::filesystem::path lockPath = location_.versionsFolder();
    lockDescriptor_ = ::open(lockPath.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (lockDescriptor_ < 0) failWithErrno(lockPath, "open");
    // The kernel drops this lock when the process ends, so a killed attempt does not block the
    // next one. LOCK_NB reports a held lock at once instead of waiting.
    if (::flock(lockDescriptor_, LOCK_EX | LOCK_NB) != 0) {
        const int lockError = errno;
        closeIfOpen(lockDescriptor_);
        if (lockError == EWOULDBLOCK) fail(L("another copy of Cadenzio Orvo is installing an update"));
        errno = lockError;
        failWithErrno(lockPath, "lock");
    }
    // Runs only with the lock held; otherwise it could delete the work folder of an attempt still
    // in progress.
    removeLeftovers();
    // mkdtemp() writes the chosen name over the six X's, so the string must be writable and is the
    // folder's path afterwards. Being inside the versions folder keeps the later rename of the
    // tree within one file system.
    std::string pattern = (location_.versionsFolder() / (std::string(workFolderPrefix) + "XXXXXX")).string();
    if (::mkdtemp(pattern.data()) == nullptr) {
        const int mkdtempError = errno;
        closeIfOpen(lockDescriptor_);
        errno = mkdtempError;
        failWithErrno(location_.versionsFolder(), "create a folder in");
    }
    workFolder_ = pattern;
}

UpdateInstallation::~UpdateInstallation() {
    closeIfOpen(archiveDescriptor_);
    std::error_code ignored;
    // Removed before the lock is released, so the next attempt does not meet this folder half
    // deleted. After a switch the tree has already been moved out of it.
    std::filesystem::remove_all(workFolder_, ignored);
    closeIfOpen(lockDescriptor_);
}

void UpdateInstallation::removeLeftovers() const {
    std::error_code ignored;
    for (const auto& entry : std::filesystem::directory_iterator(location_.versionsFolder(), ignored)) {
        if (entry.path().filename().string().starts_with(workFolderPrefix)) {
            std::filesystem::remove_all(entry.path(), ignored);
        }
    }
    std::filesystem::remove(location_.root / newLinkName, ignored);
}

void UpdateInstallation::verify(const UpdatePublicKey& key) {
    // Forgets an earlier result first: if this check fails, install() finds no verified archive.
    closeIfOpen(archiveDescriptor_);
    const std::filesystem::path path = archivePath();
    const int descriptor = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    if (descriptor < 0) failWithErrno(path, "open");
    struct stat status {};
    if (::fstat(descriptor, &status) != 0 || !S_ISREG(status.st_mode)) {
        ::close(descriptor);
        fail(FileError::notARegularFile(path).what());
    }
    // Comparing lengths first spares mapping and checking a truncated or overlong download.
    if (static_cast<std::uint64_t>(status.st_size) != item_.length) {
        ::close(descriptor);
        throw UpdateError(UpdateError::Code::lengthMismatch, L("The download is not as long as the update feed says."));
    }
    bool signedByKey = false;
    try {
        const MappedFile archive(descriptor, static_cast<std::size_t>(status.st_size), path);
        signedByKey = key.verifies(archive.bytes(), item_.signature);
    } catch (...) {
        ::close(descriptor);
        throw;
    }
    if (!signedByKey) {
        ::close(descriptor);
        throw UpdateError(UpdateError::Code::signatureMismatch,
                          L("The signature of the update does not match. The update was not installed."));
    }
    // Kept open for install(), which does not look the path up again; a file put there later under
    // the same name is not the one unpacked.
    archiveDescriptor_ = descriptor;
}

std::filesystem::path UpdateInstallation::install(std::stop_token stop) {
    assert(archiveDescriptor_ >= 0 && "install() after a successful verify()");
    if (archiveDescriptor_ < 0 || ::lseek(archiveDescriptor_, 0, SEEK_SET) != 0) failWithErrno(archivePath(), "read");
    const std::filesystem::path tree = workFolder_ / "tree";
    // Fails when the folder exists, so unpacking starts from an empty one.
    if (::mkdir(tree.c_str(), 0755) != 0) failWithErrno(tree, "create");
    UpdateArchive::unpack(archiveDescriptor_, tree, std::move(stop));

    struct stat executable {};
    const std::filesystem::path executablePath = tree / location_.executableName;
    // stat() follows links, so the executable may be a symbolic link as long as it leads to a
    // regular file its owner may run.
    if (::stat(executablePath.c_str(), &executable) != 0 || !S_ISREG(executable.st_mode) ||
        (executable.st_mode & S_IXUSR) == 0) {
        fail(L("the archive does not contain %@", location_.executableName));
    }
    // Everything unpacked reaches the disk before the new tree can start.
    const int treeDescriptor = ::open(tree.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    // Flushes the whole file system that holds the tree, so one call covers every unpacked file
    // and folder.
    if (treeDescriptor < 0 || ::syncfs(treeDescriptor) != 0) {
        const int syncError = errno;
        if (treeDescriptor >= 0) ::close(treeDescriptor);
        errno = syncError;
        failWithErrno(tree, "write");
    }
    ::close(treeDescriptor);
    return switchTo(tree);
}

std::filesystem::path UpdateInstallation::switchTo(const std::filesystem::path& tree) const {
    // The link's text stays relative, such as versions/0.48.0, so it still holds if the root
    // folder is moved.
    const std::filesystem::path relativeTarget = std::filesystem::path("versions") / item_.version;
    const std::filesystem::path target = location_.root / relativeTarget;
    std::error_code error;
    // The link's text is relative to the root, so it is joined to the root before it is resolved.
    // If "current" already names the target, that tree must not be removed below; the freshly
    // unpacked copy then goes with the work folder.
    const std::filesystem::path current = std::filesystem::weakly_canonical(
        location_.root / std::filesystem::read_symlink(location_.currentLink(), error), error);
    if (!error && current == target) return target / location_.executableName; // installed before, not yet started

    // A tree left by an attempt killed between the rename and the switch; it never started.
    std::filesystem::remove_all(target, error);
    if (error) fail(FileError::fromErrno(target, "remove", error.value()).what());
    if (::rename(tree.c_str(), target.c_str()) != 0) failWithErrno(target, "create");
    // The renamed tree is synced before the link changes, so that "current" does not come to name
    // a folder a power loss could undo.
    syncFolder(location_.versionsFolder());

    const std::filesystem::path newLink = location_.root / newLinkName;
    std::filesystem::remove(newLink, error);
    // symlink() cannot replace an existing name, so the link is made under a temporary one and
    // renamed over "current".
    if (::symlink(relativeTarget.c_str(), newLink.c_str()) != 0) failWithErrno(newLink, "create");
    if (::rename(newLink.c_str(), location_.currentLink().c_str()) != 0)
        failWithErrno(location_.currentLink(), "replace");
    syncFolder(location_.root);

    removeOlderTrees(target);
    return target / location_.executableName;
}

// With 0.47.0 running and 0.48.0 just installed, 0.46.0 goes and both others stay. A tree that
// cannot be removed does not fail the install, as the switch is already done.
void UpdateInstallation::removeOlderTrees(const std::filesystem::path& newTree) const {
    std::error_code ignored;
    for (const auto& entry : std::filesystem::directory_iterator(location_.versionsFolder(), ignored)) {
        const std::filesystem::path& path = entry.path();
        // is_directory() follows links, so links are ruled out first.
        if (entry.is_symlink(ignored) || !entry.is_directory(ignored)) continue;
        if (!UpdateVersion::parse(path.filename().string())) continue;
        if (path == newTree || path == location_.installedTree) continue;
        std::filesystem::remove_all(path, ignored);
    }
}

} // namespace cadenzio
