// Opening, naming and replacing the open playlist: the open and save panels,
// opening a playlist file (unpacked in the background) or an old folder
// playlist, a new playlist, the two questions before the open playlist is
// replaced (stop the music? save the changes?) and the decision to quit.
#include "app/model/OrvoModel.hpp"

#include "core/io/AtomicFile.hpp"
#include "core/io/FailureReason.hpp"
#include "core/localization/Localization.hpp"
#include "core/localization/LocalizedError.hpp"
#include "core/showfiles/ShowBundlePaths.hpp"
#include "core/showfiles/ShowPackage.hpp"
#include "core/showfiles/ShowPackageError.hpp"

#include <algorithm>
#include <system_error>

namespace cadenzio {

namespace fs = std::filesystem;
using Choice = OrvoQuestion::Choice;

fs::path OrvoModel::standardizedPath(const fs::path& path) {
    std::error_code ignored;
    fs::path made = fs::absolute(path, ignored).lexically_normal();
    if (made.has_relative_path() && made.filename().empty()) made = made.parent_path();
    return made;
}

std::string OrvoModel::playlistDisplayName() const {
    if (!playlistFileURL_) return suggestedName_.value_or(L("Untitled playlist"));
    return playlistFileURL_->stem().string();
}

bool OrvoModel::refusesWhileImporting() {
    if (!importProgress_) return false;
    setStatus(LocalizedText("Songs are still being added. Try again when they are in the playlist."));
    return true;
}

// The panels --------------------------------------------------------------------------------------

void OrvoModel::promptOpenPlaylist() {
    if (!ports_.filePanels) return;
    // A folder is an old folder playlist.
    const std::vector<fs::path> chosen = whileModal([&] {
        return ports_.filePanels->chooseToOpen({L("Open playlist"), L("Open"), true, false, {}, {}});
    });
    if (!chosen.empty()) openPlaylist(chosen.front());
}

void OrvoModel::promptSaveAs(const std::function<void(bool)>& completion) {
    const std::string proposed = isUntitled() ? suggestedName_.value_or(L("Playlist")) : playlistDisplayName();
    // Chosen now: a file handed over while the panel is open comes after it.
    const std::uint64_t choice = nextChoice();
    std::optional<fs::path> chosen;
    if (ports_.filePanels)
        chosen = whileModal([&] {
            return ports_.filePanels->chooseToSave(
                {L("Save playlist"), L("Save"), proposed, std::string(CadenzioConstants::orvoPlaylistExtension),
                 L("Cadenzio Orvo playlist"),
                 playlistFileURL_ ? std::optional(playlistFileURL_->parent_path()) : std::nullopt});
        });
    bool saved = false;
    if (chosen) {
        // The playlist type is the only one offered: a name without its extension gets it.
        const std::string extension = "." + std::string(CadenzioConstants::orvoPlaylistExtension);
        if (chosen->extension() != extension) *chosen += extension;
        saved = saveAs(*chosen, choice);
    }
    if (completion) completion(saved);
}

void OrvoModel::save() {
    if (isUntitled()) {
        promptSaveAs();
        return;
    }
    // Cleared first: a save tells what it could not read, and a failed one why.
    setStatus({});
    saveNow();
}

// Opening -----------------------------------------------------------------------------------------

void OrvoModel::openPlaylist(const fs::path& url) {
    const fs::path path = standardizedPath(url);
    // The open file, however it is spelled: nothing happens, even when it changed on disk.
    if (isOpenFile(path)) return;
    std::error_code error;
    const fs::file_status found = fs::status(path, error);
    if (!fs::exists(found)) {
        // Nothing there, say a path handed over by a second start: the operator learns why nothing opens.
        if (found.type() == fs::file_type::not_found)
            setStatus(LocalizedText("The playlist file “%@” was not found.", path.filename().string()));
        return;
    }
    if (fs::is_directory(found)) {
        if (!fs::exists(path / ShowBundlePaths::manifest, error)) {
            setStatus(LocalizedText("This is not a Cadenzio Orvo playlist"));
            return;
        }
        if (refusesWhileImporting()) return;
        whenFreeToSwitch(whileAlive([this, path, choice = nextChoice()] {
            openLegacyFolder(path, choice);
        }));
        return;
    }
    // A file that is no playlist is refused before anything asks about the music.
    try {
        ShowPackage::checkReadable(path, ShowPackage::Kind::orvoPlaylist);
    } catch (const ShowPackageError& error) {
        setStatus(playlistFileProblem(path, error));
        return;
    } catch (const FileError& error) {
        setStatus(LocalizedText("Could not open the playlist: %@", messageOf(error)));
        return;
    }
    // A file on its way already is asked about once.
    if (refusesWhileImporting() || isBeingRead(path)) return;
    openPlaylistFile(path, nextChoice());
}

LocalizedText OrvoModel::playlistFileProblem(const fs::path& file, const ShowPackageError& error) {
    using Code = ShowPackageError::Code;
    const std::string name = file.filename().string();
    switch (error.code()) {
    case Code::otherKind:
        if (error.kind() == ShowPackage::Kind::show) return error.message();
        break;
    case Code::notAPackage: return LocalizedText("“%@” is not a Cadenzio Orvo playlist file.", name);
    case Code::unsupportedVersion:
        return LocalizedText("The playlist file “%@” was made by another version of Cadenzio Orvo.", name);
    case Code::unsafePath:
    case Code::corrupted: return LocalizedText("The playlist file “%@” is damaged or incomplete.", name);
    case Code::destinationNotEmpty: break;
    }
    return LocalizedText("Could not open the playlist: %@", error.message());
}

void OrvoModel::openPlaylistFile(const fs::path& file, std::uint64_t choice) {
    filesBeingRead_.push_back({choice, file});
    showOpeningCard();
    fileWorker_.post([this, file, root = openRoot_, choice] {
        OpeningRead prepared;
        LocalizedText failure;
        try {
            // A fresh unpacking that is not put in place goes with the last task that holds it.
            prepared = OpeningRead(new PreparedFolder(readPlaylistFile(file, root)), [](PreparedFolder* read) {
                std::error_code ignored;
                if (read->unpacked) fs::remove_all(*read->unpacked, ignored);
                delete read;
            });
        } catch (const ShowPackageError& error) {
            failure = playlistFileProblem(file, error);
        } catch (const FileError& error) {
            failure = LocalizedText("Could not open the playlist: %@", fileFailureText(file, error));
        } catch (const std::system_error& error) {
            failure = LocalizedText("Could not open the playlist: %@", fileFailureText(file, error));
        } catch (const std::exception&) {
            failure = LocalizedText("This is not a Cadenzio Orvo playlist");
        }
        // The main queue runs only while the model exists.
        mainQueue_.post([this, file, prepared = std::move(prepared), failure = std::move(failure), choice] {
            finishOpening(file, prepared, failure, choice);
        });
    });
}

bool OrvoModel::isBeingRead(const fs::path& file) const {
    return std::any_of(filesBeingRead_.begin(), filesBeingRead_.end(),
                       [&](const FileBeingRead& read) { return isSameFile(read.file, file); });
}

void OrvoModel::showOpeningCard() {
    // Behind a question the card would say the file is being opened while the
    // question still asks whether to open it.
    std::optional<std::string> name;
    if (modalDepth_ == 0 && !filesBeingRead_.empty()) name = filesBeingRead_.front().file.stem().string();
    publish(openingName_, std::move(name), Property::openingName);
}

bool OrvoModel::openingGivesWay(const fs::path& file, std::uint64_t choice) {
    // Songs being added belong to the open playlist; the file may be opened again once they are in.
    return currentChoice_ > choice || isOpenFile(file) || refusesWhileImporting();
}

void OrvoModel::finishOpening(const fs::path& file, const OpeningRead& prepared, const LocalizedText& failure,
                              std::uint64_t choice) {
    std::erase_if(filesBeingRead_, [&](const FileBeingRead& read) { return read.choice == choice; });
    showOpeningCard();
    if (!prepared) {
        setStatus(failure);
        return;
    }
    // A playlist chosen after this file was handed over (a new one, a folder
    // playlist, a save under a new name, maybe onto this very file, another file) stands.
    if (openingGivesWay(file, choice)) return;
    // Asked from the event loop: while the questions are open the heartbeat follows the
    // music on. Files handed over meanwhile are asked about in turn, after this one.
    inEventLoop([this, file, prepared, choice] { askToSwitchTo(file, prepared, choice); });
}

void OrvoModel::askToSwitchTo(const fs::path& file, const OpeningRead& prepared, std::uint64_t choice) {
    if (openingGivesWay(file, choice)) return;
    // Only now, with the new playlist read and checked, is the music stopped or
    // the open playlist given up. Cleared before asking: what another file handed
    // over meanwhile has to say stays.
    setStatus({});
    whenFreeToSwitch(whileAlive([this, file, prepared, choice] {
        // A save in the question may have made this very file the open one.
        if (isOpenFile(file) || refusesWhileImporting()) return;
        try {
            placeWorkingFolder(*prepared);
        } catch (const std::exception& error) {
            setStatus(LocalizedText("Could not open the playlist: %@", fileFailureText(file, error)));
            return;
        }
        switchTo(prepared->folder, file, false, true, prepared->damagedMedia);
        currentChoice_ = choice;
    }));
}

void OrvoModel::newPlaylist() {
    if (refusesWhileImporting()) return;
    whenFreeToSwitch(whileAlive([this, choice = nextChoice()] {
        if (refusesWhileImporting()) return;
        std::error_code ignored;
        fs::remove_all(untitledBundleURL_, ignored);
        setStatus({});
        // The emptied folder cannot be read: a fresh playlist is written into it.
        switchTo(untitledBundleURL_, std::nullopt, false, true);
        currentChoice_ = choice;
    }));
}

// The switch questions ----------------------------------------------------------------------------

void OrvoModel::whenFreeToSwitch(std::function<void()> action, SwitchConsent consent) {
    // Judged when it acts: what was agreed before covers neither music started
    // nor edits made since, while a question was open.
    const auto again = [this, action](const SwitchConsent& given) { whenFreeToSwitch(action, given); };
    if (isPlaying() && consent.musicStartsStopped != musicStarts_) {
        confirmStopIfPlaying(consent, again);
        return;
    }
    if (isDirty_ && consent.editsGivenUp != edits_) {
        confirmSaveIfDirty(consent, again);
        return;
    }
    action();
}

void OrvoModel::confirmStopIfPlaying(SwitchConsent consent, AfterConsent then) {
    ask(OrvoQuestion(L("Playback is running"), L("Another playlist stops playback."), false,
                     {Choice(L("Stop and continue"), Choice::Role::normal,
                             [this, alive = std::weak_ptr(alive_), consent, then]() mutable {
                                 if (alive.expired()) return;
                                 engine_.submit(TransportCommand::Stop{});
                                 consent.musicStartsStopped = musicStarts_;
                                 then(consent);
                             }),
                      Choice(L("Cancel"), Choice::Role::cancel)}));
}

void OrvoModel::confirmSaveIfDirty(SwitchConsent consent, AfterConsent then) {
    // "Don’t save" gives up the edits the question was asked about, not those made while it was open.
    const std::uint64_t editsAsked = edits_;
    ask(OrvoQuestion(L("Save changes to “%@”?", playlistDisplayName()),
                     L("If you don't save, the changes since the last save are lost."), true,
                     {Choice(L("Save"), Choice::Role::normal, whileAlive([this, consent, then] {
                                 if (isUntitled()) {
                                     promptSaveAs([consent, then](bool saved) {
                                         if (saved) then(consent);
                                     });
                                 } else {
                                     setStatus({});
                                     if (saveNow()) then(consent);
                                 }
                             })),
                      Choice(L("Cancel"), Choice::Role::cancel),
                      Choice(L("Don’t save"), Choice::Role::destructive,
                             whileAlive([consent, then, editsAsked]() mutable {
                                 consent.editsGivenUp = editsAsked;
                                 then(consent);
                             }),
                             "d")}));
}

// Quitting ------------------------------------------------------------------------------------------

OrvoModel::TerminateReply OrvoModel::handleTerminateRequest() {
    // Asked in turn until nothing is left that quitting would stop or lose and
    // nobody agreed to: music may start, and edits come, while a question is open.
    SwitchConsent consent;
    for (;;) {
        if (isPlaying() && consent.musicStartsStopped != musicStarts_) {
            const std::optional<std::size_t> answer =
                present(OrvoQuestion(L("Playback is running"), L("Quitting stops the music."), true,
                                     {Choice(L("Quit")), Choice(L("Cancel"), Choice::Role::cancel)}));
            if (answer != 0u) return TerminateReply::cancel;
            consent.musicStartsStopped = musicStarts_;
            continue;
        }
        if (!isDirty_ || consent.editsGivenUp == edits_) return TerminateReply::now;
        constexpr std::size_t saveChoice = 0, dontSaveChoice = 2;
        const std::uint64_t editsAsked = edits_;
        const std::optional<std::size_t> answer = present(OrvoQuestion(
            L("Save changes before quitting?"),
            L("If you quit without saving, the changes in “%@” since the last save will be lost.",
              playlistDisplayName()),
            true,
            {Choice(L("Save")), Choice(L("Cancel"), Choice::Role::cancel),
             Choice(L("Don’t save"), Choice::Role::destructive, {}, "d")}));
        if (answer == dontSaveChoice) {
            consent.editsGivenUp = editsAsked;
            continue;
        }
        if (answer != saveChoice) return TerminateReply::cancel;
        if (isUntitled()) {
            bool saved = false;
            promptSaveAs([&saved](bool done) { saved = done; });
            if (!saved) return TerminateReply::cancel;
            continue;
        }
        if (!saveNow()) return TerminateReply::cancel;
        setStatus({});
    }
}

} // namespace cadenzio
