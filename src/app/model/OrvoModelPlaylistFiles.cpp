// Opening, naming and replacing the open playlist: the open and save panels,
// opening a playlist file (unpacked in the background) or an old folder
// playlist, the files a second start hands over, a new playlist, the two
// questions before the open playlist is replaced (stop the music? save the
// changes?) and the decision to quit. What a switch under way waits for and what
// gives way to what is decided by `OrvoPlaylistSwitches`.
#include "app/model/OrvoModel.hpp"

#include "core/io/AtomicFile.hpp"
#include "core/io/FailureReason.hpp"
#include "core/localization/Localization.hpp"
#include "core/showfiles/ShowBundlePaths.hpp"
#include "core/showfiles/ShowPackage.hpp"
#include "core/showfiles/ShowPackageError.hpp"

#include <algorithm>
#include <system_error>

namespace cadenzio {

namespace fs = std::filesystem;
using Choice = OrvoQuestion::Choice;
using Due = OrvoPlaylistSwitches::Due;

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

LocalizedText OrvoModel::stillAddingSongs() {
    return LocalizedText("Songs are still being added. Try again when they are in the playlist.");
}

bool OrvoModel::refusesWhileImporting() {
    if (!importProgress_) return false;
    setStatus(stillAddingSongs());
    return true;
}

void OrvoModel::sayAboutOpening(const Switch& opening, LocalizedText text) {
    // What was said about files chosen with it or after it stays beside it.
    if (statusSaidAfter_ >= opening.order && !status_.empty())
        text = LocalizedText::joined({statusText_, std::move(text)}, " ");
    setStatus(std::move(text));
}

// The panels --------------------------------------------------------------------------------------

void OrvoModel::promptOpenPlaylist() {
    if (!ports_.filePanels || refusesWhileSaving()) return;
    // A folder is an old folder playlist.
    const std::vector<fs::path> chosen = whileModal([&] {
        return ports_.filePanels->chooseToOpen({L("Open playlist"), L("Open"), true, false, {}, {}});
    });
    if (!chosen.empty()) openPlaylist(chosen.front());
}

void OrvoModel::promptSaveAs(const std::function<void(bool)>& completion) { promptSaveAs(completion, std::nullopt); }

void OrvoModel::promptSaveAs(const std::function<void(bool)>& completion, const std::optional<fs::path>& beingOpened) {
    if (refusesWhileSaving()) {
        if (completion) completion(false);
        return;
    }
    // The open file changed on disk, as the last look at it found: its own name
    // holds another version. The file itself is not looked at here: its drive may
    // not answer.
    const std::string proposed = isUntitled() ? suggestedName_.value_or(L("Playlist"))
                                 : openFileSeen_.file == OrvoPlaylistSwitches::OpenFile::changed
                                     ? L("%@ copy", playlistDisplayName())
                                     : playlistDisplayName();
    // The open file's folder, unless its drive was found removed: the folder left
    // behind is on this computer's own disk, and the panel starts where it usually does.
    std::optional<fs::path> folder;
    if (playlistFileURL_ && !openFileSeen_.driveGone) folder = playlistFileURL_->parent_path();
    // Chosen now: a file handed over while the panel is open comes after it.
    const Switch choice = switches_.choose();
    std::optional<fs::path> chosen;
    if (ports_.filePanels)
        chosen = whileModal([&] {
            return ports_.filePanels->chooseToSave({L("Save playlist"), L("Save"), proposed,
                                                    std::string(CadenzioConstants::orvoPlaylistExtension),
                                                    L("Cadenzio Orvo playlist"), folder});
        });
    bool saved = false;
    if (chosen) {
        // The playlist type is the only one offered: a name without its extension gets it.
        const std::string extension = "." + std::string(CadenzioConstants::orvoPlaylistExtension);
        if (chosen->extension() != extension) *chosen += extension;
        saved = saveAs(*chosen, choice, beingOpened);
    }
    if (completion) completion(saved);
}

void OrvoModel::save() {
    if (refusesWhileSaving()) return;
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
    if (refusesWhileSaving()) return;
    if (std::optional<Refusal> refusal = startOpening(url)) setStatus(std::move(refusal->text));
}

void OrvoModel::openHandedOver(const std::vector<fs::path>& files) {
    if (waitsForSave([this, files] { openHandedOver(files); })) return;
    // Said at once for all of them, after every playlist among them was chosen:
    // their openings clear only what was said before they were chosen.
    std::vector<LocalizedText> refusals;
    for (const fs::path& file : files) {
        std::optional<Refusal> refusal = startOpening(file);
        if (!refusal) continue;
        refusals.push_back(refusal->namesFile ? std::move(refusal->text)
                                              : LocalizedText("“%@”: %@", standardizedPath(file).filename().string(),
                                                              std::move(refusal->text)));
    }
    if (!refusals.empty()) setStatus(LocalizedText::joined(std::move(refusals), " "));
}

std::optional<OrvoModel::Refusal> OrvoModel::startOpening(const fs::path& url) {
    const fs::path path = standardizedPath(url);
    // The open file, however it is spelled, as this window read or wrote it:
    // nothing happens. Changed on disk since (another version copied over it), it
    // is read and asked about like any other playlist.
    if (isOpenFileAsKnown(path)) return std::nullopt;
    std::error_code error;
    const fs::file_status found = fs::status(path, error);
    // Nothing there, say a path handed over by a second start: the operator learns why nothing opens.
    if (found.type() == fs::file_type::not_found)
        return Refusal{LocalizedText("The playlist file “%@” was not found.", path.filename().string())};
    if (!fs::exists(found))
        return Refusal{
            LocalizedText("Could not open the playlist: %@", fileFailureText(path, std::system_error(error)))};
    if (fs::is_directory(found)) {
        if (!fs::exists(path / ShowBundlePaths::manifest, error))
            return Refusal{LocalizedText("This is not a Cadenzio Orvo playlist"), false};
        if (importProgress_) return Refusal{stillAddingSongs(), false};
        whenFreeToSwitch(switches_.choose(), [this, path](const Switch& agreed) { openLegacyFolder(path, agreed); });
        return std::nullopt;
    }
    // A file that is no playlist is refused before anything asks about the music.
    try {
        ShowPackage::checkReadable(path, ShowPackage::Kind::orvoPlaylist);
    } catch (const ShowPackageError& error) {
        // Of another kind (a show of the other edition), it says what it is, not its name.
        return Refusal{playlistFileProblem(path, error), error.code() != ShowPackageError::Code::otherKind};
    } catch (const FileError& error) {
        return Refusal{LocalizedText("Could not open the playlist: %@", fileFailureText(path, error))};
    }
    if (importProgress_) return Refusal{stillAddingSongs(), false};
    // A file on its way already is asked about once.
    if (!isBeingRead(path)) openPlaylistFile(switches_.choose(path));
    return std::nullopt;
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

void OrvoModel::openPlaylistFile(const Switch& opening) {
    switches_.startReading(opening);
    showOpeningCard();
    fileWorker_.post([this, opening, root = openRoot_] {
        const fs::path& file = *opening.file;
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
        mainQueue_.post([this, opening, prepared = std::move(prepared), failure = std::move(failure)] {
            finishOpening(opening, prepared, failure);
        });
    });
}

bool OrvoModel::isBeingRead(const fs::path& file) const {
    return std::any_of(switches_.beingRead().begin(), switches_.beingRead().end(),
                       [&](const Switch& read) { return isSameFile(*read.file, file); });
}

void OrvoModel::showOpeningCard() {
    // Behind a question the card would say the file is being opened while the
    // question still asks whether to open it.
    std::optional<std::string> name;
    if (modalDepth_ == 0 && !switches_.beingRead().empty()) name = switches_.beingRead().front().file->stem().string();
    publish(openingName_, std::move(name), Property::openingName);
}

bool OrvoModel::openingGivesWay(const Switch& opening) {
    const fs::path& file = *opening.file;
    // A playlist chosen after this file was handed over (a new one, a folder
    // playlist, a save under a new name, another file) stands, and so does the file
    // when this window's playlist is in it by now (a save onto it).
    if (isOpenFileAsKnown(file)) return true;
    if (switches_.givesWay(opening)) {
        sayAboutOpening(opening, LocalizedText("“%@” was not opened: another playlist was chosen after it.",
                                               file.filename().string()));
        return true;
    }
    // Songs being added belong to the open playlist; the file may be opened again once they are in.
    return refusesWhileImporting();
}

bool OrvoModel::isStillAsRead(const Switch& opening) {
    if (OrvoPlaylistSwitches::isStillAsRead(opening, ShowPackage::identity(*opening.file))) return true;
    // Saved over or replaced since it was read: what was read is not that file any more.
    sayAboutOpening(opening, LocalizedText("“%@” changed on disk while it was being opened and was not opened. "
                                           "Open it again.",
                                           opening.file->filename().string()));
    return false;
}

void OrvoModel::finishOpening(Switch opening, const OpeningRead& prepared, const LocalizedText& failure) {
    switches_.finishReading(opening, prepared ? prepared->identity : std::nullopt);
    showOpeningCard();
    if (!prepared) {
        sayAboutOpening(opening, failure);
        return;
    }
    // The open file's own name read again: what the reading found there is what
    // the window knows of the open file now (the save question says so).
    if (namesOpenFile(*opening.file, prepared->identity)) openFileSeen_.file = switches_.openFile(prepared->identity);
    if (openingGivesWay(opening)) return;
    // Asked from the event loop: while the questions are open the heartbeat follows the
    // music on. Files handed over meanwhile are asked about in turn, after this one.
    inEventLoop([this, opening, prepared] { askToSwitchTo(opening, prepared); });
}

void OrvoModel::askToSwitchTo(const Switch& opening, const OpeningRead& prepared) {
    if (openingGivesWay(opening) || !isStillAsRead(opening)) return;
    // Only now, with the new playlist read and checked, is the music stopped or
    // the open playlist given up. What was said before the file was chosen is
    // cleared before asking; what files chosen with it or after it have to say stays.
    if (statusSaidAfter_ < opening.order) setStatus({});
    whenFreeToSwitch(opening, [this, prepared](const Switch& agreed) {
        // A save in the question may have put this window's playlist into this
        // very file, and the file may have changed while the questions were open.
        const fs::path& file = *agreed.file;
        if (isOpenFileAsKnown(file) || refusesWhileImporting() || !isStillAsRead(agreed)) return;
        // The open file read again takes the place of its working folder: a cache
        // still being written for the folder must not land in what replaces it.
        waveformWriter_.flush();
        try {
            placeWorkingFolder(*prepared);
        } catch (const std::exception& error) {
            sayAboutOpening(agreed, LocalizedText("Could not open the playlist: %@", fileFailureText(file, error)));
            return;
        }
        replaceOpenPlaylist(agreed, prepared->folder, file, agreed.asRead, prepared->drive, prepared->damagedMedia,
                            prepared->copiesLook);
    });
}

void OrvoModel::newPlaylist() {
    if (refusesWhileSaving() || refusesWhileImporting()) return;
    whenFreeToSwitch(switches_.choose(), [this](const Switch& agreed) {
        if (refusesWhileImporting()) return;
        std::error_code ignored;
        fs::remove_all(untitledBundleURL_, ignored);
        setStatus({});
        // The emptied folder cannot be read: a fresh playlist is written into it.
        replaceOpenPlaylist(agreed, untitledBundleURL_, std::nullopt, std::nullopt);
    });
}

void OrvoModel::replaceOpenPlaylist(const Switch& agreed, const fs::path& bundle, const std::optional<fs::path>& file,
                                    std::optional<FileIdentity> fileAsKnown, const FileDrive& drive,
                                    std::set<std::string> damagedMedia, std::optional<CopiesLook> copiesLook) {
    // Only now, with every question answered and nothing left that could keep the
    // switch from acting, does the music the operator agreed to stop stop.
    if (agreed.consent.musicStartsStopped) engine_.submit(TransportCommand::Stop{});
    // Opened while this one waited (files handed over together), the open
    // playlist was in view only until now: the status names it.
    std::optional<std::string> shownUntilNow;
    if (switches_.replacesOneOpenedMeanwhile(agreed)) shownUntilNow = playlistDisplayName();
    // Another folder: the first save looks at its copies changed since the
    // opening looked at them, else since its stamp.
    copiesLook_ = std::move(copiesLook);
    switchTo(bundle, file, fileAsKnown, drive, false, true, std::move(damagedMedia));
    switches_.tookEffect(agreed, true);
    if (shownUntilNow)
        sayAboutOpening(agreed,
                        LocalizedText("“%@” was opened, then “%@” after it.", *shownUntilNow, playlistDisplayName()));
}

// The switch questions ----------------------------------------------------------------------------

void OrvoModel::whenFreeToSwitch(Switch pending, AfterConsent action) {
    // Judged when it acts: what was agreed before covers neither music started
    // nor edits made since, while a question was open.
    const auto again = [this, action](const Switch& given) { whenFreeToSwitch(given, action); };
    // A save started meanwhile (an automatic one, as the songs' facts come in
    // while a question is open) reads the working folder that the switch would
    // remove: the switch waits for it, and says so.
    if (waitsForSave([again, pending] { again(pending); })) {
        setStatus(LocalizedText("Finishing the save of “%@” first.", playlistDisplayName()));
        statusLastsWhileSaving_ = true;
        return;
    }
    // What waited for a save (the phone's edits, say, sent while the question's
    // save wrote the file) is done in the playlist it was meant for first.
    runHeldTasks(FileWork::waitedFor);
    switch (switches_.due(pending.consent, isPlaying(), isDirty_)) {
    case Due::stopQuestion: confirmStopIfPlaying(std::move(pending), again); return;
    case Due::saveQuestion: confirmSaveIfDirty(std::move(pending), again); return;
    case Due::nothing: break;
    }
    action(pending);
}

void OrvoModel::confirmStopIfPlaying(Switch pending, AfterConsent then) {
    // The answer is the operator's consent: the music plays on until the switch
    // acts, and goes on when a later question or the file itself ends the switch.
    // Of files handed over together, it says which one it is about.
    const std::string message = pending.file ? L("Opening “%@” stops playback.", pending.file->stem().string())
                                             : L("Another playlist stops playback.");
    ask(OrvoQuestion(L("Playback is running"), message, false,
                     {Choice(L("Stop and continue"), Choice::Role::normal,
                             [this, alive = std::weak_ptr(alive_), pending, then]() mutable {
                                 if (alive.expired()) return;
                                 switches_.agreeToStop(pending.consent);
                                 then(pending);
                             }),
                      Choice(L("Cancel"), Choice::Role::cancel)}));
}

void OrvoModel::confirmSaveIfDirty(Switch pending, AfterConsent then) {
    // "Don’t save" gives up the edits the question was asked about, not those made while it was open.
    const std::uint64_t editsAsked = switches_.edits();
    // The open file changed on disk, as the last look at it found (its version on
    // disk may be the one to be opened), is not saved over: the playlist goes to a
    // new file. The save looks again, beside the window.
    const bool changedOnDisk = !isUntitled() && openFileSeen_.file == OrvoPlaylistSwitches::OpenFile::changed;
    const std::string message =
        changedOnDisk ? changedOnDiskText(true) : L("If you don't save, the changes since the last save are lost.");
    ask(OrvoQuestion(
        L("Save changes to “%@”?", playlistDisplayName()), message, true,
        {Choice(L("Save"), Choice::Role::normal, whileAlive([this, pending, then, changedOnDisk]() mutable {
                    if (isUntitled()) {
                        promptSaveAs(
                            [pending, then](bool saved) {
                                if (saved) then(pending);
                            },
                            pending.file);
                        return;
                    }
                    setStatus({});
                    // The file is judged again: changed since the question, it is asked about anew.
                    OpenFileSave save;
                    save.toldOfChange = changedOnDisk;
                    save.beingOpened = pending.file;
                    save.consent = &pending.consent;
                    if (saveIntoOpenFile(save)) then(pending);
                })),
         Choice(L("Cancel"), Choice::Role::cancel),
         Choice(L("Don’t save"), Choice::Role::destructive, whileAlive([pending, then, editsAsked]() mutable {
                    pending.consent.editsGivenUp = editsAsked;
                    then(pending);
                }),
                "d")}));
}

// Quitting ------------------------------------------------------------------------------------------

OrvoModel::TerminateReply OrvoModel::handleTerminateRequest() {
    // A save under way is not asked about, nor waited for here: its drive may not
    // answer for long. The window offers to quit without waiting.
    if (isSaving_) {
        setStatus(savingToDisk_ ? LocalizedText("Cadenzio Orvo quits once the playlist is saved to the disk mounted "
                                                "at “%@”.",
                                                savingToDisk_->string())
                                : LocalizedText("Cadenzio Orvo quits once the playlist is saved."));
        statusLastsWhileSaving_ = true;
        publish(quitWaitsForSave_, true, Property::quitWaitsForSave);
        return TerminateReply::afterSave;
    }
    // Asked in turn until nothing is left that quitting would stop or lose and
    // nobody agreed to: music may start, and edits come, while a question is open.
    // Songs still being added are unsaved changes too.
    OrvoPlaylistSwitches::Consent consent;
    for (;;) {
        // What waited for a save belongs to this playlist: asked about with it.
        runHeldTasks(FileWork::waitedFor);
        const Due due = switches_.due(consent, isPlaying(), isDirty_ || importProgress_.has_value());
        if (due == Due::nothing) return TerminateReply::now;
        if (due == Due::stopQuestion) {
            const std::optional<std::size_t> answer =
                present(OrvoQuestion(L("Playback is running"), L("Quitting stops the music."), true,
                                     {Choice(L("Quit")), Choice(L("Cancel"), Choice::Role::cancel)}));
            if (answer != 0u) return TerminateReply::cancel;
            switches_.agreeToStop(consent);
            continue;
        }
        constexpr std::size_t saveChoice = 0, dontSaveChoice = 2;
        const std::uint64_t editsAsked = switches_.edits();
        const std::optional<std::size_t> answer =
            present(OrvoQuestion(L("Save changes before quitting?"),
                                 L("If you quit without saving, the changes in “%@” since the last save will be lost.",
                                   playlistDisplayName()),
                                 true,
                                 {Choice(L("Save")), Choice(L("Cancel"), Choice::Role::cancel),
                                  Choice(L("Don’t save"), Choice::Role::destructive, {}, "d")}));
        if (answer == dontSaveChoice) {
            consent.editsGivenUp = editsAsked;
            continue;
        }
        // Songs not copied yet cannot be saved: the operator quits once they are in.
        if (answer != saveChoice || refusesWhileImporting()) return TerminateReply::cancel;
        if (isUntitled()) {
            bool saved = false;
            promptSaveAs([&saved](bool done) { saved = done; });
            if (!saved) return TerminateReply::cancel;
            continue;
        }
        // Changed on disk, the file is asked about; its "Don’t save" quits without saving.
        OpenFileSave save;
        save.consent = &consent;
        if (!saveIntoOpenFile(save)) return TerminateReply::cancel;
        setStatus({});
    }
}

} // namespace cadenzio
