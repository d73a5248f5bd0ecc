// Saving the open playlist: the working folder first (only JSON files that
// changed, media no song uses any more removed, the waveform cache), then the
// playlist file brought up to date in place, or, under a new name, packed into
// a hidden file beside the target that is renamed over it, and last the stamp.
// At every moment the playlist file is either its old or its new version, and
// so is what opens from it. No save writes over a file that changed on disk
// since this window read or wrote it: one the operator asked for asks first, one
// nobody asked for leaves it. The check and the write hold to one open file: the
// file is looked at again right before it is written, through the descriptor
// that every read and write of the save then goes through, and the stamp is that
// file's; another version put at its name meanwhile is neither written over nor
// taken for this window's own. The working folder is the file's own copy: a song
// file there that someone else changed is taken back from the file, never packed
// over it; one changed since a save or the opening last looked is compared byte
// for byte, once for each change of it, and only a file of the folder's own is a
// copy (a link or a folder in its place is none), as the packer sees it. A save
// through a symbolic link writes the file it points to and leaves the link a
// link. A failure says why in the status, naming the user's file (never a hidden
// one) and the system's reason, or that the file's drive was removed during the
// save: the version the file had and the one the save was writing are then both
// this window's own once the drive is back. Hidden files of saves that were cut
// short go at the next save to their folder. A song the working folder has no
// copy of its own for keeps in a new file the audio the open one held for it.
//
// Every save writes the working folder's document on the main thread and leaves
// all it does on the playlist's drive (the file and its folder looked at, the
// playlist file packed or brought up to date, lost audio taken back from it; for
// Save As the target looked at first) to the busy-work port, which runs it on a
// thread of its own while the window's heartbeat and every command go on: a save
// the operator asked for waits for it in an event loop of its own, and what its
// work found in the file's place is judged on the main thread, which runs the
// work again or asks; an automatic save, started from timers and queued tasks,
// ends from the main queue. No call on the playlist's drive is made on the main
// thread: where it must answer without looking (the save panel's name and
// folder, the save question's words) it answers from what the last look found.
// Meanwhile nothing writes into the working folder or replaces it: the pools'
// results and the phone's edits wait until the save has ended, an automatic save
// comes due once (both are done before anything replaces the playlist they were
// meant for), a switch or a quit waits for the save and says so, what would
// write the file or replace the playlist is refused with a word why until the
// save ends, and a file handed over and the questions wait for the event loop.
// Edits of the document made meanwhile stay, unsaved. A working folder that
// lost its document is never packed.
#include "app/model/OrvoModel.hpp"

#include "core/io/AtomicFile.hpp"
#include "core/io/FailureReason.hpp"
#include "core/io/FileHandle.hpp"
#include "core/io/FileIdentity.hpp"
#include "core/io/FileReplacedError.hpp"
#include "core/io/MountPoint.hpp"
#include "core/io/Trash.hpp"
#include "core/localization/Localization.hpp"
#include "core/localization/LocalizedError.hpp"
#include "core/localization/LocalizedText.hpp"
#include "core/showfiles/PackedFile.hpp"
#include "core/showfiles/ShowBundleIO.hpp"
#include "core/showfiles/ShowBundlePaths.hpp"
#include "core/showfiles/ShowPackage.hpp"
#include "core/showfiles/ShowPackageTemporaries.hpp"

#include <cerrno>
#include <cstdio>
#include <exception>
#include <limits>
#include <memory>
#include <set>
#include <system_error>
#include <thread>

namespace cadenzio {

namespace fs = std::filesystem;
using Choice = OrvoQuestion::Choice;

namespace {

/// The first component of each path: the entries of the media folder they lie in.
std::set<std::string> firstComponents(const std::set<std::string>& paths) {
    std::set<std::string> names;
    for (const std::string& path : paths)
        if (const fs::path relative(path); !relative.empty()) names.insert(relative.begin()->string());
    return names;
}

/// Removes what saves to the folder that were cut short left there.
void removeStaleTemporaries(const fs::path& folder) {
    ShowPackageTemporaries::removeStale(folder, "." + std::string(CadenzioConstants::orvoPlaylistExtension));
}

/// A folder at the path that is not an old folder playlist, which a save must not replace.
bool isForeignFolder(const fs::path& path) {
    std::error_code error;
    return fs::is_directory(fs::symlink_status(path, error)) && !fs::exists(path / ShowBundlePaths::manifest, error);
}

/// The files' names, joined by commas.
std::string fileNames(const std::set<std::string>& paths) {
    std::string names;
    for (const std::string& path : paths) names += (names.empty() ? "" : ", ") + fs::path(path).filename().string();
    return names;
}

/// Refuses to write a playlist file from a working folder that lost its document:
/// such a file would open no more, and the one on disk keeps its last version.
void requireDocument(const fs::path& bundle) {
    if (!PackedFile::isOwn(bundle, std::string(ShowBundlePaths::manifest)))
        throw LocalizedError(LocalizedText("its working copy on this computer lost the playlist’s document; the file "
                                           "keeps its last saved version"));
}

/// "Could not save the playlist: " and why the file work failed.
LocalizedText saveFailureText(const fs::path& file, const std::exception_ptr& failure) {
    try {
        std::rethrow_exception(failure);
    } catch (const std::exception& error) {
        return LocalizedText("Could not save the playlist: %@", fileFailureText(file, error));
    }
}

} // namespace

std::string OrvoModel::packedMediaPath(const std::string& mediaRelativePath) {
    return std::string(ShowBundlePaths::mediaDirectory) + "/" + mediaRelativePath;
}

std::set<std::string> OrvoModel::mediaPathsIn(const std::set<std::string>& packedPaths) {
    const std::string media = packedMediaPath("");
    std::set<std::string> paths;
    for (const std::string& path : packedPaths)
        if (path.starts_with(media)) paths.insert(path.substr(media.size()));
    return paths;
}

OrvoModel::LostMedia OrvoModel::restoreLostMedia(const std::set<std::string>& referenced, const fs::path& bundle,
                                                 const FileHandle* file, const std::set<std::string>& added,
                                                 const CopiesLook& before) {
    LostMedia media;
    std::set<std::string> wanted, own;
    for (const std::string& path : referenced) {
        const std::string packed = packedMediaPath(path);
        if (!PackedFile::isOwn(bundle, packed)) media.lost.insert(packed);
        wanted.insert(packed);
        if (!added.contains(path)) own.insert(packed);
    }
    if (!file) return media;
    ShowPackage::Restoration restoration;
    try {
        restoration = ShowPackage::restoreMissing(
            *file, bundle, ShowPackage::Kind::orvoPlaylist,
            [&](const std::string& path) { return wanted.contains(path); },
            [&](const std::string& path) { return own.contains(path); }, before.beganNs, before.known);
    } catch (const std::exception&) {
        // Nothing lost, the file is brought up to date as it can be (or packed anew).
        media.fileUnreadable = !media.lost.empty();
        media.fileWasRead = media.fileUnreadable;
        return media;
    }
    media.fileWasRead = !media.lost.empty() || !restoration.held.empty();
    media.look = CopiesLook{restoration.lookBeganNs, std::move(restoration.known)};
    media.damaged = std::move(restoration.damaged);
    // What could not be put back, the file keeps as it holds it: a copy someone
    // else changed is never packed over it.
    for (const std::string& path : restoration.held)
        if (!restoration.restored.contains(path)) media.held.insert(path);
    std::erase_if(media.lost, [&](const std::string& path) { return PackedFile::isOwn(bundle, path); });
    media.lost.insert(media.held.begin(), media.held.end());
    return media;
}

void OrvoModel::noteDamagedMedia(const LostMedia& media) {
    if (media.fileWasRead) damagedMedia_ = mediaPathsIn(media.damaged);
}

LocalizedText OrvoModel::lostMediaText(const LostMedia& media, bool intoNewFile) {
    std::set<std::string> kept, damaged, missing;
    for (const std::string& path : media.lost)
        (media.damaged.contains(path) ? damaged : media.held.contains(path) ? kept : missing).insert(path);
    std::vector<LocalizedText> sentences;
    const auto add = [&](const std::set<std::string>& paths, LocalizedText sentence) {
        if (!paths.empty()) sentences.push_back(std::move(sentence));
    };
    add(kept, LocalizedText("Could not read %@. The playlist file keeps the audio it held for it.", fileNames(kept)));
    add(damaged, LocalizedText("Could not read %@. Its audio in the playlist file is damaged.", fileNames(damaged)));
    add(missing,
        intoNewFile
            ? LocalizedText("Could not read %@. The saved playlist file holds no audio for it.", fileNames(missing))
            : LocalizedText("Could not read %@. Its audio is missing: the playlist file holds none for it.",
                            fileNames(missing)));
    return LocalizedText::joined(std::move(sentences), " ");
}

bool OrvoModel::writeWorkingFolder(const fs::path& file) {
    // The stamp says the folder holds what the file holds. From here until the
    // file is up to date it does not: without a stamp, a save cut short opens
    // again as the file's own version, never as a mix of the old and the new.
    if (playlistFileURL_) {
        std::error_code ignored;
        fs::remove(stampFile(bundleURL_), ignored);
        syncFolder(bundleURL_.parent_path());
    }
    try {
        ShowBundleIO::save(document_, bundleURL_);
    } catch (const std::exception& error) {
        setStatus(LocalizedText("Could not save the playlist: %@", fileFailureText(file, error)));
        return false;
    }
    pruneUnusedMedia();
    saveWaveforms();
    return true;
}

void OrvoModel::pruneUnusedMedia() {
    // Files being added are not in the document yet.
    if (importProgress_) return;
    // A path in a subfolder keeps its whole subfolder.
    const std::set<std::string> used = firstComponents(ShowBundleIO::referencedMediaRelativePaths(document_));
    std::error_code error;
    fs::directory_iterator entries(ShowBundleIO::mediaDirectory(bundleURL_), error);
    if (error) return;
    std::vector<fs::path> unused;
    for (const fs::directory_entry& entry : entries) {
        const std::string name = entry.path().filename().string();
        if (!name.starts_with(".") && !used.contains(name)) unused.push_back(entry.path());
    }
    for (const fs::path& path : unused) fs::remove_all(path, error);
}

bool OrvoModel::saveNow() { return saveIntoOpenFile({}); }

bool OrvoModel::saveIntoOpenFile(const OpenFileSave& save) {
    // The file is looked at by the save's file work, beside the window: its drive
    // may not answer for long.
    return saveInPlace(save);
}

bool OrvoModel::askAboutChangedFile(const OpenFileSave& save) {
    if (!save.toldOfChange) {
        const std::uint64_t editsAsked = switches_.edits();
        constexpr std::size_t saveChoice = 0, dontSaveChoice = 2;
        std::vector<Choice> choices{Choice(L("Save")), Choice(L("Cancel"), Choice::Role::cancel)};
        if (save.consent) choices.emplace_back(L("Don’t save"), Choice::Role::destructive, nullptr, "d");
        const std::optional<std::size_t> answer =
            present(OrvoQuestion(L("Save changes to “%@”?", playlistDisplayName()),
                                 changedOnDiskText(save.consent != nullptr), true, choices));
        if (save.consent && answer == dontSaveChoice) {
            save.consent->editsGivenUp = editsAsked;
            return true;
        }
        if (answer != saveChoice) return false;
    }
    // Into a new file: the version on disk stays unless the operator names it in the panel.
    bool saved = false;
    promptSaveAs([&saved](bool done) { saved = done; }, save.beingOpened);
    return saved;
}

bool OrvoModel::askAboutGoneFile(const OpenFileSave& save) {
    const std::uint64_t playlistAsked = switches_.playlistsOpened();
    // Return writes nothing where the drive was: a file put there lies on this
    // computer's own disk, hidden by the drive's own folder once it is back.
    constexpr std::size_t saveAsChoice = 0, saveThereChoice = 1;
    const std::optional<std::size_t> answer = present(OrvoQuestion(
        L("Save changes to “%@”?", playlistDisplayName()),
        L("“%@” is no longer there — was the drive removed? Save there puts the playlist on this computer’s own "
          "disk, into the folder the drive left behind.",
          playlistFileURL_->filename().string()),
        true, {Choice(L("Save As…")), Choice(L("Save there")), Choice(L("Cancel"), Choice::Role::cancel)}));
    if (answer == saveAsChoice) {
        bool saved = false;
        promptSaveAs([&saved](bool done) { saved = done; }, save.beingOpened);
        return saved;
    }
    if (answer != saveThereChoice) return false;
    // Judged again as it acts: the playlist asked about may have been replaced while
    // the question was open, and the file may be back (as it was, or another version).
    if (switches_.playlistsOpened() != playlistAsked) return false;
    OpenFileSave there = save;
    there.toldOfGone = true;
    return saveIntoOpenFile(there);
}

std::string OrvoModel::changedOnDiskText(bool offersDontSave) const {
    const std::string name = playlistFileURL_->filename().string();
    if (!offersDontSave)
        return L("“%@” changed on disk after it was opened or saved here. Save puts your changes into a new file.",
                 name);
    return L("“%@” changed on disk after it was opened or saved here. Save puts your changes into a new file; if you "
             "don't save, they are lost.",
             name);
}

LocalizedText OrvoModel::cannotBeReadText(const fs::path& file) {
    return LocalizedText("Could not save the playlist: %@",
                         LocalizedText("“%@” cannot be read. Use Save As to save the playlist to a new file.",
                                       file.filename().string()));
}

OrvoModel::CopiesLook OrvoModel::lastLookAtCopies(const std::optional<CopiesLook>& look, const fs::path& bundle) {
    if (look) return *look;
    const std::optional<FileIdentity> stamp = FileIdentity::of(stampFile(bundle));
    return CopiesLook{stamp ? stamp->modifiedNs : std::numeric_limits<std::int64_t>::min(), {}};
}

struct OrvoModel::InPlaceSave {
    // Given on the main thread.
    bool asked = true;
    FileWork fileWork = FileWork::waitedFor;
    /// The open file, as the window names it.
    fs::path file;
    /// The file as this window knows it; none when it is to be written anew.
    std::optional<FileIdentity> expected;
    /// The device of the file's folder when it was last read or written here.
    std::optional<std::uint64_t> knownFolderDevice;
    std::set<std::string> referenced;
    std::set<std::string> added;
    fs::path bundle;
    CopiesLook before;
    std::uint64_t editsSaved = 0;
    std::uint64_t playlistsOpened = 0;

    // Found and done by the file work.
    LostMedia lost;
    std::exception_ptr failure;
    /// The file's folder was gone, or on another drive, when the work began.
    bool offItsDrive = false;
    /// What stood at the name when the work began was not the file as this window
    /// knows it: `found` (none: nothing was there), left as it was.
    bool foundOther = false;
    std::optional<FileIdentity> found;
    /// Another file took the open one's place while it was written.
    bool replaced = false;
    /// The file as the save left it, when it is at the name still.
    std::optional<FileIdentity> identity;
    /// The version the save was putting in place, once it got that far.
    std::optional<FileIdentity> writing;
    /// The drive of what was found or written, looked at with it.
    FileDrive drive;
    /// The file's drive was there when the work began, and gone when it failed.
    bool driveRemovedMeanwhile = false;

    /// Told on the main thread once the work has ended: the playlist is saved.
    bool saved = false;
};

bool OrvoModel::saveInPlace(const OpenFileSave& request) {
    const auto save = std::make_shared<InPlaceSave>();
    save->asked = request.asked;
    save->fileWork = request.asked ? FileWork::waitedFor : request.automaticWork;
    // Copies changed since are compared byte for byte; taken before the folder is
    // written, which takes its stamp away.
    save->before = lastLookAtCopies(copiesLook_, bundleURL_);
    if (!writeWorkingFolder(playlistFileURL_.value_or(playlistDisplayName()))) return false;
    // What is saved is the document as it is now: an edit made while the file is
    // written stays unsaved.
    save->editsSaved = switches_.edits();
    if (!playlistFileURL_) {
        publish(isDirty_, false, Property::isDirty);
        return true;
    }
    save->file = *playlistFileURL_;
    if (!request.toldOfGone) save->expected = switches_.openFileAsKnown();
    save->knownFolderDevice = openFileFolderDevice_;
    save->referenced = ShowBundleIO::referencedMediaRelativePaths(document_);
    save->added = mediaAddedSinceSaved_;
    save->bundle = bundleURL_;
    save->playlistsOpened = switches_.playlistsOpened();
    savingToDisk_ = openFileDisk_;
    if (save->fileWork == FileWork::started && ports_.busyWork) {
        startFileWork([this, save] { writeInPlace(*save); },
                      [this, save](std::exception_ptr failure) {
                          if (failure && !save->failure) save->failure = failure;
                          save->saved = endSaveInPlace(*save);
                      });
        return save->saved;
    }
    using OpenFile = OrvoPlaylistSwitches::OpenFile;
    // What the work found in the file's place is judged here, and the work runs
    // again for a file this window may write: a few times at most, should the
    // file change under every look.
    constexpr int mostLooks = 3;
    for (int looks = 1;; ++looks) {
        writeFiles([this, save] { writeInPlace(*save); });
        if (!save->foundOther || !save->asked) return endSaveInPlace(*save);
        const OpenFile onDisk = switches_.openFile(save->found);
        openFileSeen_ = {onDisk, save->offItsDrive};
        if (onDisk == OpenFile::changed || looks == mostLooks) break;
        if (onDisk == OpenFile::asKnown) {
            // A version a save cut short left there: the one known from now on.
            knowOpenFile(save->found, save->drive);
            save->expected = save->found;
            continue;
        }
        // Gone: nothing to write over, but where its drive seems removed a new
        // file would go to the folder the drive leaves behind.
        if (!request.toldOfGone && save->offItsDrive) return askAboutGoneFile(request);
        save->expected.reset();
    }
    return askAboutChangedFile(request);
}

void OrvoModel::writeInPlace(InPlaceSave& save) {
    // What an earlier look of this save found goes.
    save.lost = {};
    save.failure = nullptr;
    save.foundOther = save.replaced = false;
    save.found = save.identity = save.writing = std::nullopt;
    save.drive = {};
    // Through a symbolic link, the file it points to: the link stays a link.
    const fs::path writtenFile = fileWrittenAt(save.file);
    // A drive removed during the save takes the file's folder with it.
    const auto driveIsGone = [&] {
        const std::optional<std::uint64_t> now = folderDevice(writtenFile.parent_path());
        return !now || now != save.knownFolderDevice;
    };
    save.offItsDrive = driveIsGone();
    // The playlist file carries the waveform cache as it is now.
    waveformWriter_.flush();
    removeStaleTemporaries(writtenFile.parent_path());
    // One open file from the check to the stamp: what is read, written and
    // stamped is the file that was checked, whatever comes to its name meanwhile.
    std::optional<FileIdentity> opened;
    try {
        std::optional<FileHandle> package;
        try {
            package = FileHandle::openForReadingIfPresent(writtenFile);
        } catch (const FileError&) {
            save.lost.fileUnreadable = true;
            return;
        }
        if (package) opened = ShowPackage::identity(*package);
        if (opened != save.expected) {
            save.foundOther = true;
            save.found = opened;
            if (opened) save.drive = driveOf(save.file);
            return;
        }
        // A song's audio that the working folder lost, or holds as someone else
        // changed it, is never dropped from the file: it is taken back from the
        // file, or else its entry stays as it is. A file that cannot be read is
        // not written over: the only copy of that audio may be in it.
        save.lost =
            restoreLostMedia(save.referenced, save.bundle, package ? &*package : nullptr, save.added, save.before);
        if (save.lost.fileUnreadable) return;
        requireDocument(save.bundle);
        // The version as it was written, not as it reads back.
        save.identity =
            package ? ShowPackage::update(save.bundle, std::move(*package), ShowPackage::Kind::orvoPlaylist, {},
                                          ShowPackageKeys::defaultKeys(), save.lost.held,
                                          [&](const FileIdentity& version) { save.writing = version; })
                    : ShowPackage::packWhereNothingIs(save.bundle, writtenFile, ShowPackage::Kind::orvoPlaylist);
        writeStamp(*save.identity, save.bundle);
    } catch (const FileReplacedError&) {
        save.replaced = true;
    } catch (const std::exception&) {
        save.failure = std::current_exception();
        // Whole or cut short, what the save left in the file it opened is this
        // window's own doing: the next save brings it up to date, never taking
        // it for someone else's version.
        const std::optional<FileIdentity> now = ShowPackage::identity(writtenFile);
        if (opened && now && now->isSameFileAs(*opened)) save.identity = now;
    }
    if (save.identity) save.drive = driveOf(save.file);
    save.driveRemovedMeanwhile =
        !save.offItsDrive && (save.replaced || save.failure) && !save.identity && driveIsGone();
}

bool OrvoModel::endSaveInPlace(InPlaceSave& save) {
    // Another playlist in its place by now: what the save found is not this one's.
    if (switches_.playlistsOpened() != save.playlistsOpened) return false;
    noteDamagedMedia(save.lost);
    if (save.lost.look) copiesLook_ = std::move(save.lost.look);
    const fs::path& file = save.file;
    if (save.driveRemovedMeanwhile) return driveRemovedDuringSave(file, save.writing);
    using OpenFile = OrvoPlaylistSwitches::OpenFile;
    if (save.foundOther) {
        // Nobody asked for this save: what was found in the file's place was
        // judged only now.
        const OpenFile onDisk = switches_.openFile(save.found);
        openFileSeen_ = {onDisk, save.offItsDrive};
        if (onDisk == OpenFile::asKnown) {
            // A version a save cut short left there: the one known from now on,
            // and saved again as such.
            knowOpenFile(save.found, save.drive);
            return saveAutomatically(save.fileWork);
        }
        const std::string name = file.filename().string();
        setStatus(onDisk == OpenFile::gone
                      ? LocalizedText("“%@” is no longer there, so the playlist was not saved. Use Save or Save As to "
                                      "save it.",
                                      name)
                      : LocalizedText("“%@” changed on disk after it was opened or saved here, and was not saved "
                                      "over. Use Save As to save the playlist to a new file.",
                                      name));
        statusWarnsOfOpenFile_ = true;
        return false;
    }
    if (save.replaced) {
        openFileSeen_ = {OpenFile::changed, false};
        setStatus(LocalizedText("“%@” changed on disk during the save; your changes were not saved there",
                                file.filename().string()));
        statusWarnsOfOpenFile_ = true;
        return false;
    }
    if (save.lost.fileUnreadable) {
        openFileSeen_ = {OpenFile::unreadable, save.offItsDrive};
        setStatus(cannotBeReadText(file));
        return false;
    }
    if (save.identity) knowOpenFile(save.identity, save.drive);
    if (save.failure) {
        setStatus(saveFailureText(file, save.failure));
        return false;
    }
    for (const std::string& path : save.added) mediaAddedSinceSaved_.erase(path);
    checkMedia();
    if (switches_.edits() == save.editsSaved) publish(isDirty_, false, Property::isDirty);
    if (!save.lost.lost.empty()) setStatus(lostMediaText(save.lost));
    return true;
}

bool OrvoModel::driveRemovedDuringSave(const fs::path& file, std::optional<FileIdentity> writing) {
    switches_.mayHaveLeftOpenFile(writing);
    // Before the version written was put in place, the drive holds the one it had.
    setStatus(driveRemovedText(file, !writing));
    return false;
}

LocalizedText OrvoModel::driveRemovedText(const fs::path& file, bool changesNotOnIt) {
    const std::string name = file.filename().string();
    if (changesNotOnIt)
        return LocalizedText("The drive of “%@” was removed during the save. Your changes did not reach it.", name);
    return LocalizedText("The drive of “%@” was removed during the save. Save again when it is back.", name);
}

void OrvoModel::writeFiles(const std::function<void()>& work) {
    if (!ports_.busyWork) {
        work();
        return;
    }
    publish(isSaving_, true, Property::isSaving);
    struct Ended {
        OrvoModel& model;
        ~Ended() {
            model.endFileWork();
            model.postEventLoopTurn();
            // Run from the main queue, as they came: a held task may ask a question.
            if (!model.heldWhileSaving_.empty() || model.automaticSaveDue_)
                model.mainQueue_.post(model.whileAlive([&model = model] { model.runHeldTasks(); }));
        }
    } ended{*this};
    whileModal([&] { ports_.busyWork->run(work); });
}

void OrvoModel::startFileWork(std::function<void()> work, std::function<void(std::exception_ptr)> then) {
    publish(isSaving_, true, Property::isSaving);
    const auto end = [this, then = std::move(then)](std::exception_ptr failure) {
        endFileWork();
        then(failure);
        // What waited for the event loop, and the tasks held meanwhile, as after a save waited for.
        postEventLoopTurn();
        if (!heldWhileSaving_.empty() || automaticSaveDue_) mainQueue_.post(whileAlive([this] { runHeldTasks(); }));
    };
    ports_.busyWork->start(std::move(work),
                           [this, end, mainThread = std::this_thread::get_id()](std::exception_ptr failure) {
                               if (std::this_thread::get_id() == mainThread)
                                   end(failure);
                               else
                                   mainQueue_.post(whileAlive([end, failure] { end(failure); }));
                           });
}

void OrvoModel::endFileWork() {
    publish(isSaving_, false, Property::isSaving);
    if (statusLastsWhileSaving_) setStatus({});
    publish(quitWaitsForSave_, false, Property::quitWaitsForSave);
}

void OrvoModel::afterSaving(std::function<void()> task) {
    // Behind those held already, so that the pools' results keep their order.
    if (isSaving_ || !heldWhileSaving_.empty())
        heldWhileSaving_.push_back(std::move(task));
    else
        task();
}

void OrvoModel::runHeldTasks(FileWork dueSave) {
    {
        const bool outer = !std::exchange(runsHeldTasks_, true);
        struct Done {
            OrvoModel& model;
            bool outer;
            ~Done() {
                if (outer) model.runsHeldTasks_ = false;
            }
        } done{*this, outer};
        // A save that starts meanwhile holds the rest again.
        while (!isSaving_ && !heldWhileSaving_.empty()) {
            std::function<void()> task = std::move(heldWhileSaving_.front());
            heldWhileSaving_.pop_front();
            task();
        }
        if (!outer) return;
    }
    if (!isSaving_ && heldWhileSaving_.empty() && std::exchange(automaticSaveDue_, false)) saveAutomatically(dueSave);
}

bool OrvoModel::refusesWhileSaving() {
    if (!isSaving_) return false;
    setStatus(LocalizedText("The playlist is being saved. Try again when it is saved."));
    statusLastsWhileSaving_ = true;
    return true;
}

bool OrvoModel::waitsForSave(std::function<void()> again) {
    if (!isSaving_) return false;
    // The event loop's tasks wait while the save is counted as open.
    inEventLoop(std::move(again));
    return true;
}

void OrvoModel::PoolResults::post(std::function<void()> task) {
    model_.mainQueue_.post([&model = model_, task = std::move(task)]() mutable { model.afterSaving(std::move(task)); });
}

bool OrvoModel::saveAutomatically(FileWork fileWork) {
    // One at a time, and one for all that comes due meanwhile: it runs once the
    // save under way and the tasks held for it are done.
    if (isSaving_ || runsHeldTasks_) {
        automaticSaveDue_ = true;
        return false;
    }
    OpenFileSave automatic;
    automatic.asked = false;
    automatic.automaticWork = fileWork;
    return saveIntoOpenFile(automatic);
}

bool OrvoModel::namesOpenFile(const fs::path& path, const std::optional<FileIdentity>& now) const {
    if (!playlistFileURL_) return false;
    const std::optional<FileIdentity>& known = switches_.openFileAsKnown();
    return standardizedPath(path) == standardizedPath(*playlistFileURL_) || (now && known && now->isSameFileAs(*known));
}

bool OrvoModel::isOpenFileAsKnown(const fs::path& path) {
    const std::optional<FileIdentity>& known = switches_.openFileAsKnown();
    if (!playlistFileURL_ || !known) return false;
    const std::optional<FileIdentity> now = ShowPackage::identity(path);
    // Without a digest it may be a file nobody can read (its mode changed): that
    // is no version this window knows.
    if (!now || (!now->contents && !FileHandle::isReadable(path))) return false;
    if (!namesOpenFile(path, now) || switches_.openFile(now) != OrvoPlaylistSwitches::OpenFile::asKnown) return false;
    // A version a save cut short left there is the one known from now on, on its drive as it was.
    if (now != known) knowOpenFile(now, {openFileFolderDevice_, openFileDisk_});
    return true;
}

void OrvoModel::knowOpenFile(std::optional<FileIdentity> file, const FileDrive& drive) {
    switches_.knowOpenFile(file);
    openFileFolderDevice_ = drive.device;
    openFileDisk_ = drive.disk;
    openFileSeen_ = {};
    if (statusWarnsOfOpenFile_) setStatus({});
}

std::optional<std::uint64_t> OrvoModel::folderDevice(const fs::path& folder) {
    const std::optional<FileIdentity> identity = FileIdentity::of(folder);
    if (!identity) return std::nullopt;
    return identity->device;
}

OrvoModel::FileDrive OrvoModel::driveOf(const fs::path& file) {
    const fs::path folder = fileWrittenAt(file).parent_path();
    FileDrive drive{folderDevice(folder), std::nullopt};
    if (drive.device) drive.disk = mountPointOf(folder);
    return drive;
}

fs::path OrvoModel::fileWrittenAt(const fs::path& path) {
    // Link by link, as the system follows them: a link to a file not there yet
    // writes that file. A loop of links, or a chain longer than the system
    // follows, is an entry like any other.
    constexpr int mostLinksFollowed = 40;
    fs::path file = path;
    std::error_code error;
    for (int followed = 0; followed < mostLinksFollowed; ++followed) {
        if (!fs::is_symlink(fs::symlink_status(file, error))) return file;
        const fs::path pointedTo = fs::read_symlink(file, error);
        if (error) return path;
        // A relative link points from its own folder; an absolute one replaces the path.
        file = file.parent_path() / pointedTo;
    }
    return path;
}

bool OrvoModel::savesToSameName(const fs::path& a, const fs::path& b) {
    const fs::path first = fileWrittenAt(standardizedPath(a)), second = fileWrittenAt(standardizedPath(b));
    if (first.filename() != second.filename()) return false;
    const std::optional<FileIdentity> folder = FileIdentity::of(first.parent_path());
    const std::optional<FileIdentity> otherFolder = FileIdentity::of(second.parent_path());
    return folder && otherFolder && folder->isSameFileAs(*otherFolder);
}

bool OrvoModel::saveAs(const fs::path& target) { return saveAs(target, switches_.choose(), std::nullopt); }

struct OrvoModel::TargetLook {
    /// The file a save to the target writes: through a symbolic link, the file it
    /// points to, so that the link stays a link.
    fs::path writtenFile;
    /// The target is the file being opened in the open playlist's place.
    bool isBeingOpened = false;
    /// The target is the open file, however it is reached, and how that stands now
    /// (unreadable: there, but nobody can read it).
    bool isOpenFile = false;
    std::optional<FileIdentity> openFileNow;
    bool openFileUnreadable = false;
    /// A folder that is no old folder playlist is in the way.
    bool isForeignFolder = false;
    /// The drive of the target's folder, and the working folder's key for the target.
    FileDrive drive;
    fs::path key;
};

bool OrvoModel::saveAs(const fs::path& target, const Switch& choice, const std::optional<fs::path>& beingOpened) {
    const fs::path file = standardizedPath(target);
    // Cleared first: a save tells what it could not read, and a failed one why;
    // what is said while it writes the file stays.
    setStatus({});
    // The target, and the open file where the target is it, are looked at beside
    // the window: either drive may not answer for long.
    TargetLook look;
    savingToDisk_.reset();
    writeFiles([&, openFile = playlistFileURL_, root = openRoot_] {
        look.writtenFile = fileWrittenAt(file);
        look.isBeingOpened = beingOpened && isSameFile(file, *beingOpened);
        look.isOpenFile = openFile && savesToSameName(*openFile, file);
        if (look.isOpenFile) {
            look.openFileNow = ShowPackage::identity(*openFile);
            look.openFileUnreadable =
                look.openFileNow && !look.openFileNow->contents && !FileHandle::isReadable(*openFile);
        }
        look.isForeignFolder = isForeignFolder(look.writtenFile);
        look.drive = driveOf(file);
        look.key = workingFolder(file, root);
    });
    // Written over, the file would open as this playlist: the version asked for
    // would be gone, however the name chosen reaches it.
    if (look.isBeingOpened) {
        setStatus(LocalizedText(
            "Could not save the playlist: %@",
            LocalizedText("“%@” is the playlist file being opened. Choose another name.", file.filename().string())));
        return false;
    }
    // The open file, however it is reached (a link to it or to its folder, a bind
    // mount), saves in place: the file keeps what only it holds. Changed on disk
    // since, it is someone else's version, which the operator chose to replace: it
    // is written anew, as any other file, so that nothing of that version stays.
    // Another name of it (a hard link) is another file to the operator, who finds
    // the playlist there afterwards: it is written as any other file.
    // Gone, it holds nothing: the file is written anew where the operator named it,
    // with nothing more asked.
    if (look.isOpenFile) {
        using OpenFile = OrvoPlaylistSwitches::OpenFile;
        const OpenFile onDisk = look.openFileUnreadable ? OpenFile::unreadable : switches_.openFile(look.openFileNow);
        if (onDisk != OpenFile::changed && onDisk != OpenFile::gone) return saveNow();
    }
    const fs::path& writtenFile = look.writtenFile;
    // Songs being added are copied into the working folder, which moves below.
    if (refusesWhileImporting()) return false;
    // Only an old folder playlist is replaced by the file; any other folder stays.
    if (look.isForeignFolder) {
        setStatus(LocalizedText(
            "Could not save the playlist: %@",
            LocalizedText("“%@” is a folder, not a playlist. Choose another name.", file.filename().string())));
        return false;
    }
    const CopiesLook before = lastLookAtCopies(copiesLook_, bundleURL_);
    if (!writeWorkingFolder(file)) return false;
    const std::uint64_t editsSaved = switches_.edits();
    savingToDisk_ = look.drive.disk;

    // The working folder follows the file to its key; where it cannot move, it
    // stays in use under its old name.
    const fs::path& key = look.key;
    struct Written {
        LostMedia lost;
        std::exception_ptr failure;
        /// The target's drive was removed during the save.
        bool driveRemoved = false;
        /// The new file as it was written, and its drive.
        FileIdentity identity;
        FileDrive drive;
        /// Nothing is in the way of the working folder at its key.
        bool keyCleared = false;
    } written;
    writeFiles([&, referenced = ShowBundleIO::referencedMediaRelativePaths(document_), bundle = bundleURL_,
                openFile = playlistFileURL_, asKnown = switches_.openFileAsKnown(), added = mediaAddedSinceSaved_,
                root = openRoot_] {
        // Lost audio is taken back only from the open file as this window knows it:
        // another version may hold other audio under the same name.
        std::optional<FileHandle> known;
        try {
            if (openFile) known = FileHandle::openForReadingIfPresent(fileWrittenAt(*openFile));
            if (known && ShowPackage::identity(*known) != asKnown) known.reset();
        } catch (const FileError&) {
        }
        written.lost = restoreLostMedia(referenced, bundle, known ? &*known : nullptr, added, before);
        removeStaleTemporaries(writtenFile.parent_path());
        const fs::path temporary = ShowPackageTemporaries::saving(writtenFile);
        std::optional<Trash::Item> trashed;
        waveformWriter_.flush();
        try {
            requireDocument(bundle);
            // Of a song the working folder has no copy of its own for, the new file
            // holds what the open one held, and nothing the folder holds in its place.
            written.identity =
                ShowPackage::packCarrying(bundle, temporary, ShowPackage::Kind::orvoPlaylist, written.lost.lost,
                                          written.lost.held.empty() ? nullptr : &*known);
            // An old folder playlist in the way goes to the trash; a file is replaced
            // by the rename itself, so that the target is never missing. A folder that
            // came meanwhile and is no playlist fails the rename.
            std::error_code error;
            if (fs::is_directory(fs::symlink_status(writtenFile, error)) && !isForeignFolder(writtenFile))
                trashed = Trash::home().moveToTrash(writtenFile);
            if (::rename(temporary.c_str(), writtenFile.c_str()) != 0)
                throw FileError::fromErrno(file, "replace", errno);
            syncFolder(writtenFile.parent_path());
        } catch (const std::exception&) {
            ShowPackageTemporaries::remove(temporary);
            if (trashed) {
                try {
                    Trash::putBack(*trashed, writtenFile);
                } catch (const FileError&) {
                    // It stays in the trash, where the operator finds it.
                }
            }
            written.failure = std::current_exception();
            // Not renamed into place: whatever the drive holds, the playlist is not in it.
            written.driveRemoved = folderDevice(writtenFile.parent_path()) != look.drive.device;
            return;
        }
        written.drive = driveOf(file);
        if (key.lexically_normal() == bundle.lexically_normal()) return;
        try {
            createOpenRoot(root);
            std::error_code ignored;
            fs::remove_all(key, ignored);
            written.keyCleared = true;
        } catch (const std::exception&) {
        }
    });
    noteDamagedMedia(written.lost);
    if (written.lost.look) copiesLook_ = std::move(written.lost.look);
    if (written.failure) {
        setStatus(written.driveRemoved ? driveRemovedText(file, true) : saveFailureText(file, written.failure));
        return false;
    }

    fs::path working = bundleURL_;
    if (written.keyCleared) {
        std::error_code error;
        fs::rename(bundleURL_, key, error);
        if (!error) {
            working = key;
            // The music plays on from what is decoded: the audio only moved.
            engine_.relocateBundle(key);
        }
    }
    // What was written, not what lies at the name by now: a file put there since is
    // somebody else's.
    writeStamp(written.identity, working);
    // The folder holds what was saved; an edit made while the file was written
    // stays, unsaved.
    std::optional<ShowDocument> editedMeanwhile;
    if (switches_.edits() != editsSaved) editedMeanwhile = document_;
    switchTo(working, file, written.identity, written.drive, true, false, mediaPathsIn(written.lost.damaged));
    switches_.tookEffect(choice, false);
    if (editedMeanwhile) {
        setDocument(std::move(*editedMeanwhile));
        setDirty();
        reloadEngineKeepingTransport();
    }
    if (!written.lost.lost.empty()) setStatus(lostMediaText(written.lost, true));
    return true;
}

} // namespace cadenzio
