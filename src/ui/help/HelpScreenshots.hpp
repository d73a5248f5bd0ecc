// Where the screenshots of the help are found: one PNG per screenshot name and
// language, "help-<name>-<language code>.png", in the application's resources
// folder "Help" and, for a build run from its source tree, in the tree's
// "Resources/Help". A screenshot is looked up in the asked language only; there
// is no fall-back to the other language.
#pragma once

#include "core/localization/AppLanguage.hpp"

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace cadenzio {

struct HelpScreenshots {
    /// "help-", the name, "-", "cs" for Czech or "en" for any other language, ".png".
    static std::string fileName(std::string_view name, AppLanguage language);

    /// The folders searched, in order: "share/cadenzio-orvo/Help" beside the
    /// folder of the running program, then the source tree's "Resources/Help".
    static std::vector<std::filesystem::path> standardFolders();

    /// The first of the folders that holds the file of that name and language.
    static std::optional<std::filesystem::path> url(std::string_view name, AppLanguage language,
                                                    const std::vector<std::filesystem::path>& folders);
    static std::optional<std::filesystem::path> url(std::string_view name, AppLanguage language) {
        return url(name, language, standardFolders());
    }
};

} // namespace cadenzio
