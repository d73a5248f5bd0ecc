// The window's file panels: a modal dialog to choose what to open and one to
// choose where to save. The window shows Qt's file dialogs; tests script the
// answers. Main thread only.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace cadenzio {

class OrvoFilePanels {
public:
    struct OpenRequest {
        /// Already translated, like the prompt.
        std::string title;
        /// The title of the button that confirms the choice.
        std::string prompt;
        /// Folders may be chosen as well as files.
        bool choosesFolders = false;
        bool allowsMultipleSelection = false;
        /// A line of explanation above the files; empty: none.
        std::string message;
        /// The extensions (without the dot) of the files offered; empty: every file.
        std::vector<std::string> allowedExtensions;
        bool operator==(const OpenRequest&) const = default;
    };
    struct SaveRequest {
        std::string title;
        std::string prompt;
        /// The file name the panel proposes, without its extension.
        std::string proposedName;
        /// The only extension offered, without the dot.
        std::string fileExtension;
        /// What the files of that extension are called, already translated.
        std::string fileTypeName;
        /// The folder the panel opens in; none: where the panels usually start.
        std::optional<std::filesystem::path> folder;
        bool operator==(const SaveRequest&) const = default;
    };

    virtual ~OrvoFilePanels() = default;
    /// Shows the open panel and returns once it is closed: the chosen paths,
    /// none when it was cancelled.
    virtual std::vector<std::filesystem::path> chooseToOpen(const OpenRequest& request) = 0;
    /// Shows the save panel and returns once it is closed: the chosen path,
    /// none when it was cancelled.
    virtual std::optional<std::filesystem::path> chooseToSave(const SaveRequest& request) = 0;
};

} // namespace cadenzio
