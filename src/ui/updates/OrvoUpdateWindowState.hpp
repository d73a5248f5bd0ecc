// What the update window shows at each stage of an update session: a heading, a
// message, the release notes of an offered version (plain text), whether work is
// under way, and its buttons from left to right. All texts in the application's
// language.
#pragma once

#include <string>
#include <vector>

namespace cadenzio {

/// The operator's answer; closing the window answers `close`.
enum class OrvoUpdateWindowAction { install, remindLater, skipVersion, restart, close };

struct OrvoUpdateWindowContent {
    enum class Stage { checking, updateFound, installing, installed, upToDate, failed };

    Stage stage = Stage::checking;
    /// The offered version (the installed one when up to date).
    std::string displayVersion;
    std::string installedVersion;
    std::string releaseNotes;
    /// Why it failed.
    std::string message;

    friend bool operator==(const OrvoUpdateWindowContent&, const OrvoUpdateWindowContent&) = default;
};

struct OrvoUpdateWindowButton {
    OrvoUpdateWindowAction action;
    std::string title;
    /// Return presses it.
    bool isDefault = false;

    friend bool operator==(const OrvoUpdateWindowButton&, const OrvoUpdateWindowButton&) = default;
};

struct OrvoUpdateWindowState {
    static constexpr int width = 480;
    static constexpr int inset = 20;
    static constexpr int spacing = 10;
    static constexpr int notesHeight = 200;

    OrvoUpdateWindowContent content;

    std::string windowTitle() const;
    std::string heading() const;
    std::string message() const;
    bool showsReleaseNotes() const;
    std::string releaseNotesHeading() const;
    /// Checking and installing: an indefinite progress bar, no buttons.
    bool showsProgress() const;
    std::vector<OrvoUpdateWindowButton> buttons() const;
};

} // namespace cadenzio
