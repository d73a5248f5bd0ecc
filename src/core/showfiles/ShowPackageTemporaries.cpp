#include "core/showfiles/ShowPackageTemporaries.hpp"

#include "core/foundation/Uuid.hpp"

#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <system_error>
#include <vector>

namespace cadenzio {
namespace {

namespace fs = std::filesystem;

constexpr std::string_view kPackingSuffix = ".tmp";
constexpr std::string_view kSavingSuffix = ".saving";
constexpr std::string_view kRestoringInfix = ".restoring-";
/// A UUID in its upper-case text form.
constexpr std::size_t kUuidSize = 36;
/// "." and such a UUID.
constexpr std::size_t kUuidPartSize = 1 + kUuidSize;

/// Taken when the program is loaded.
const fs::file_time_type processStart = fs::file_time_type::clock::now();

/// The names of the temporary files this process could not remove when their
/// operation ended. Each holds a UUID of its own: no other file bears it.
class LeftBehind {
public:
    void add(const std::string& name) {
        const std::lock_guard lock(mutex_);
        names_.insert(name);
    }
    bool contains(const std::string& name) {
        const std::lock_guard lock(mutex_);
        return names_.contains(name);
    }
    void erase(const std::string& name) {
        const std::lock_guard lock(mutex_);
        names_.erase(name);
    }

private:
    std::mutex mutex_;
    std::set<std::string> names_;
};

LeftBehind& leftBehind() {
    static LeftBehind names;
    return names;
}

fs::path hiddenBeside(const fs::path& target, std::string_view suffix) {
    return target.parent_path() /
           ("." + target.filename().string() + "." + Uuid::random().string() + std::string(suffix));
}

bool isUuidText(std::string_view text) {
    const std::optional<Uuid> parsed = Uuid::fromString(text);
    return parsed && parsed->string() == text;
}

/// The target's name in ".<target name>.<UUID><suffix>", or none.
std::optional<std::string_view> targetName(std::string_view name, std::string_view suffix) {
    // The dot, a target name of one character at least, the UUID part and the suffix.
    if (name.size() <= 1 + kUuidPartSize + suffix.size() || !name.starts_with('.') || !name.ends_with(suffix))
        return std::nullopt;
    name.remove_prefix(1);
    name.remove_suffix(suffix.size());
    if (name[name.size() - kUuidPartSize] != '.' || !isUuidText(name.substr(name.size() - kUuidSize)))
        return std::nullopt;
    return name.substr(0, name.size() - kUuidPartSize);
}

/// The folder's name in ".<folder name>.restoring-<UUID>", or none.
std::optional<std::string_view> restoredFolderName(std::string_view name) {
    if (name.size() <= 1 + kRestoringInfix.size() + kUuidSize || !name.starts_with('.')) return std::nullopt;
    name.remove_prefix(1);
    const std::string_view uuid = name.substr(name.size() - kUuidSize);
    name.remove_suffix(kUuidSize);
    if (!name.ends_with(kRestoringInfix) || !isUuidText(uuid)) return std::nullopt;
    name.remove_suffix(kRestoringInfix.size());
    return name;
}

bool isTarget(std::string_view name, std::string_view extension) {
    return name.size() > extension.size() && name.ends_with(extension);
}

bool isSavingName(std::string_view name, std::string_view extension) {
    const std::optional<std::string_view> target = targetName(name, kSavingSuffix);
    return target && isTarget(*target, extension);
}

} // namespace

fs::path ShowPackageTemporaries::packing(const fs::path& target) { return hiddenBeside(target, kPackingSuffix); }

fs::path ShowPackageTemporaries::saving(const fs::path& target) { return hiddenBeside(target, kSavingSuffix); }

fs::path ShowPackageTemporaries::restoring(const fs::path& folder) {
    return folder.parent_path() /
           ("." + folder.filename().string() + std::string(kRestoringInfix) + Uuid::random().string());
}

bool ShowPackageTemporaries::isTemporaryName(std::string_view name, std::string_view extension) {
    if (isSavingName(name, extension)) return true;
    if (const std::optional<std::string_view> folder = restoredFolderName(name); folder && isTarget(*folder, extension))
        return true;
    const std::optional<std::string_view> packed = targetName(name, kPackingSuffix);
    return packed && (isTarget(*packed, extension) || isSavingName(*packed, extension));
}

void ShowPackageTemporaries::remove(const fs::path& temporary) {
    std::error_code error;
    // Not there to remove, it may be on a drive that is gone for now.
    if (!fs::remove(temporary, error)) leftBehind().add(temporary.filename().string());
}

void ShowPackageTemporaries::removeStale(const fs::path& folder, std::string_view extension) {
    std::error_code error;
    std::vector<fs::path> stale;
    for (fs::directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
        const std::string name = it->path().filename().string();
        if (!isTemporaryName(name, extension)) continue;
        std::error_code ignored;
        if (!it->is_regular_file(ignored) || it->is_symlink(ignored)) continue;
        const fs::file_time_type changed = it->last_write_time(ignored);
        if (!ignored && (changed < processStart || leftBehind().contains(name))) stale.push_back(it->path());
    }
    for (const fs::path& path : stale)
        if (fs::remove(path, error)) leftBehind().erase(path.filename().string());
}

} // namespace cadenzio
