/*
 * Builds a screenshot's file name once, then probes each given folder in order and returns the
 * first regular file found, or nothing when none has it.
 */
#include "ui/help/HelpScreenshots.hpp"

#include <system_error>

namespace cadenzio {

std::string HelpScreenshots::fileName(std::string_view name, AppLanguage language) {
    std::string file = "help-";
    file += name;
    file += language == AppLanguage::czech ? "-cs" : "-en";
    file += ".png";
    return file;
}

std::vector<std::filesystem::path> HelpScreenshots::standardFolders() {
    std::vector<std::filesystem::path> folders;
    std::error_code error;
    // The link gives the running program's full path; two parent steps turn /opt/x/bin/app into
    // /opt/x, where "share" is appended. If the link can't be read, this folder is left out.
    const std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", error);
    if (!error) folders.push_back(program.parent_path().parent_path() / "share" / "cadenzio-orvo" / "Help");
#ifdef CADENZIO_SOURCE_TREE
    folders.push_back(std::filesystem::path(CADENZIO_SOURCE_TREE) / "Resources" / "Help");
#endif
    return folders;
}

std::optional<std::filesystem::path> HelpScreenshots::url(std::string_view name, AppLanguage language,
                                                          const std::vector<std::filesystem::path>& folders) {
    const std::string file = fileName(name, language);
    for (const std::filesystem::path& folder : folders) {
        std::filesystem::path candidate = folder / file;
        // Taking an error code keeps a missing or unreadable folder from throwing, so the search
        // moves on.
        std::error_code error;
        if (std::filesystem::is_regular_file(candidate, error)) return candidate;
    }
    return std::nullopt;
}

} // namespace cadenzio
