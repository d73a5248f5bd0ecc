#include "core/showfiles/ShowPackageTemporaries.hpp"

#include "core/foundation/Uuid.hpp"

#include <optional>
#include <string>
#include <system_error>
#include <vector>

namespace cadenzio {
namespace {

namespace fs = std::filesystem;

constexpr std::string_view kPackingSuffix = ".tmp";
constexpr std::string_view kSavingSuffix = ".saving";
/// "." and a UUID in its upper-case text form.
constexpr std::size_t kUuidPartSize = 37;

/// Taken when the program is loaded.
const fs::file_time_type processStart = fs::file_time_type::clock::now();

fs::path hiddenBeside(const fs::path& target, std::string_view suffix) {
    return target.parent_path() /
           ("." + target.filename().string() + "." + Uuid::random().string() + std::string(suffix));
}

/// The target's name in ".<target name>.<UUID><suffix>", or none.
std::optional<std::string_view> targetName(std::string_view name, std::string_view suffix) {
    if (!name.starts_with('.') || !name.ends_with(suffix)) return std::nullopt;
    name.remove_prefix(1);
    name.remove_suffix(suffix.size());
    if (name.size() <= kUuidPartSize || name[name.size() - kUuidPartSize] != '.') return std::nullopt;
    const std::string_view uuid = name.substr(name.size() - kUuidPartSize + 1);
    const std::optional<Uuid> parsed = Uuid::fromString(uuid);
    if (!parsed || parsed->string() != uuid) return std::nullopt;
    return name.substr(0, name.size() - kUuidPartSize);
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

bool ShowPackageTemporaries::isTemporaryName(std::string_view name, std::string_view extension) {
    if (isSavingName(name, extension)) return true;
    const std::optional<std::string_view> packed = targetName(name, kPackingSuffix);
    return packed && (isTarget(*packed, extension) || isSavingName(*packed, extension));
}

void ShowPackageTemporaries::removeStale(const fs::path& folder, std::string_view extension) {
    std::error_code error;
    std::vector<fs::path> stale;
    for (fs::directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
        if (!isTemporaryName(it->path().filename().string(), extension)) continue;
        std::error_code ignored;
        if (!it->is_regular_file(ignored) || it->is_symlink(ignored)) continue;
        const fs::file_time_type changed = it->last_write_time(ignored);
        if (!ignored && changed < processStart) stale.push_back(it->path());
    }
    for (const fs::path& path : stale) fs::remove(path, error);
}

} // namespace cadenzio
