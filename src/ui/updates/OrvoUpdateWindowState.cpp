/*
 * Derives the update window's texts, button list and visible parts from content.stage. Nothing is
 * stored besides content, so OrvoUpdateWindow asks again after a change and gets answers that fit
 * one stage.
 */
#include "ui/updates/OrvoUpdateWindowState.hpp"

#include "core/localization/Localization.hpp"

namespace cadenzio {

using Stage = OrvoUpdateWindowContent::Stage;
using Action = OrvoUpdateWindowAction;

std::string OrvoUpdateWindowState::windowTitle() const { return L("Updates"); }

std::string OrvoUpdateWindowState::heading() const {
    switch (content.stage) {
    case Stage::checking: return L("Checking for updates…");
    case Stage::updateFound: return L("Version %@ is available", content.displayVersion);
    case Stage::installing: return L("Installing version %@…", content.displayVersion);
    case Stage::installed: return L("Version %@ is installed", content.displayVersion);
    case Stage::upToDate: return L("Cadenzio Orvo %@ is the latest version.", content.displayVersion);
    case Stage::failed: return L("Update failed");
    }
    // Reached only with a value outside the enumerators; the switch has no default, so compilers
    // can warn when a new stage is not handled.
    return {};
}

std::string OrvoUpdateWindowState::message() const {
    switch (content.stage) {
    case Stage::updateFound: return L("You have version %@.", content.installedVersion);
    case Stage::installed: return L("Restart Cadenzio Orvo to use the new version.");
    // Passed on as it stands, without a lookup by L.
    case Stage::failed: return content.message;
    case Stage::checking:
    case Stage::installing:
    case Stage::upToDate: return {};
    }
    return {};
}

// An offered version without notes shows neither the heading nor an empty field.
bool OrvoUpdateWindowState::showsReleaseNotes() const {
    return content.stage == Stage::updateFound && !content.releaseNotes.empty();
}

std::string OrvoUpdateWindowState::releaseNotesHeading() const { return L("What's new"); }

bool OrvoUpdateWindowState::showsProgress() const {
    return content.stage == Stage::checking || content.stage == Stage::installing;
}

std::vector<OrvoUpdateWindowButton> OrvoUpdateWindowState::buttons() const {
    switch (content.stage) {
    case Stage::updateFound:
        // Left to right; with three buttons OrvoUpdateWindow sets the first apart on the left. The
        // third value marks the default button, one in each non-empty list.
        return {{Action::skipVersion, L("Skip This Version"), false},
                {Action::remindLater, L("Remind Me Later"), false},
                {Action::install, L("Install Update"), true}};
    case Stage::installed: return {{Action::close, L("Later"), false}, {Action::restart, L("Restart Now"), true}};
    case Stage::upToDate:
    case Stage::failed: return {{Action::close, L("OK"), true}};
    case Stage::checking:
    case Stage::installing: return {};
    }
    return {};
}

} // namespace cadenzio
