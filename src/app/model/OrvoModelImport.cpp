// Adding songs: every offered file is classified on a background thread, the
// operator is asked about files that cannot be added and about the sound of
// videos, and the accepted files are copied into the working folder's media on
// every core at once. The copies are applied in the order the files were
// offered, each as one new song at the next position; every file that fails is
// named in the status line with its reason and takes no position. The
// demonstration import fills an empty playlist this way at start.
#include "app/model/OrvoModel.hpp"

#include "app/model/OrvoImportCopy.hpp"
#include "core/import/ImportedMediaKind.hpp"
#include "core/localization/Localization.hpp"
#include "core/product/CadenzioConstants.hpp"
#include "core/text/LocalizedStandardOrder.hpp"

#include <algorithm>
#include <system_error>

namespace cadenzio {

namespace fs = std::filesystem;

namespace {

using Case = OrvoImportItem::Kind::Case;

/// Of a longer list, this many lines are shown before the count of the rest.
constexpr std::size_t kShortListLines = 7;
// A list of eight is shown whole, while nine lines give seven and "2 more", so the count of the
// rest is never one.
constexpr std::size_t kShortListLimit = 8;

/// The demonstration import's crossfade, trims and volume.
constexpr double kDemoCrossfadeSeconds = 4;
constexpr double kDemoThirdSongVolume = 0.71;
/// How often the demonstration import looks whether the songs are in.
constexpr double kDemoPollSeconds = 0.1;

// Playlists and rejected files fall out here, so a caller may hand runImport a mixed list.
bool isAccepted(const OrvoImportItem& item) { return item.kind.value == Case::audio || item.kind.value == Case::video; }

/// Every file of the run that could not be added so far, each with its reason.
LocalizedText importFailureText(const std::vector<LocalizedText>& failures) {
    // applyCopies adds a failure before it calls this, so the list holds at least one entry.
    if (failures.size() == 1) return LocalizedText("Could not add a song: %@", failures.front());
    return LocalizedText("Could not add %ld songs: %@", static_cast<std::int64_t>(failures.size()),
                         LocalizedText::joined(failures, "; "));
}

} // namespace

/// The copies of one import, applied in the order the files were offered.
struct OrvoModel::ImportRun {
    // Only accepted files. The index here is also the index into copies and arrived, which
    // runImport gives the same length.
    std::vector<OrvoImportItem> items;
    std::vector<OrvoImportCopy::Outcome> copies;
    // Marks the slots of copies that hold a result. A failed copy counts as arrived too, otherwise
    // the files after it would wait forever.
    std::vector<bool> arrived;
    /// Each file that failed, with why, in offered order.
    std::vector<LocalizedText> failures;
    // Playlist position for the first added song; with none, addSong is given no position.
    std::optional<std::int64_t> at;
    // Files dealt with so far, failed ones included, and thus the index of the next to apply. It
    // differs from added, which counts songs only and sets the next position.
    std::size_t applied = 0;
    std::int64_t added = 0;
};

std::string OrvoModel::shortList(const std::vector<std::string>& lines) {
    std::string text;
    const bool shortened = lines.size() > kShortListLimit;
    const std::size_t shown = shortened ? kShortListLines : lines.size();
    for (std::size_t i = 0; i < shown; ++i) {
        if (i > 0) text += '\n';
        text += lines[i];
    }
    if (shortened) text += "\n" + L("…and %ld more", static_cast<std::int64_t>(lines.size() - kShortListLines));
    return text;
}

// Audio extensions come first, then video, then the playlist's own. One that stands in two of the
// lists is kept once, at its first place.
std::vector<std::string> OrvoModel::importableExtensions() {
    std::vector<std::string> extensions;
    const auto add = [&](std::string_view extension) {
        if (std::find(extensions.begin(), extensions.end(), extension) == extensions.end())
            extensions.emplace_back(extension);
    };
    for (const std::string_view extension : ImportedMediaKind::extensions(ImportedMediaKind::audio)) add(extension);
    for (const std::string_view extension : OrvoImportItem::videoExtensions) add(extension);
    add(CadenzioConstants::orvoPlaylistExtension);
    return extensions;
}

void OrvoModel::promptImport() {
    if (!ports_.filePanels || refusesWhileSaving()) return;
    std::vector<fs::path> chosen = whileModal([&] {
        return ports_.filePanels->chooseToOpen({
            .title = L("Add songs"),
            .prompt = L("Add"),
            .choosesFolders = false,
            .allowsMultipleSelection = true,
            .message =
                L("Choose audio or video files – each becomes a song in the playlist (from a video only the sound)."),
            .allowedExtensions = importableExtensions(),
        });
    });
    if (!chosen.empty()) importFiles(std::move(chosen));
}

void OrvoModel::importFiles(std::vector<fs::path> urls, std::optional<std::int64_t> at) {
    // A set importProgress_ also serves as the lock: while one import classifies or copies, a
    // second one is dropped without a message.
    if (importProgress_ || urls.empty() || refusesWhileSaving()) return;
    publish(importProgress_, std::optional(ImportProgress{0, static_cast<std::int64_t>(urls.size())}),
            Property::importProgress);
    // Shared by the functions the workers hand back. No lock guards the countdown, so those
    // functions must run one at a time.
    struct Classifying {
        std::vector<OrvoImportItem> items;
        std::size_t remaining = 0;
    };
    auto classifying =
        std::make_shared<Classifying>(Classifying{std::vector<OrvoImportItem>(urls.size()), urls.size()});
    for (std::size_t i = 0; i < urls.size(); ++i) {
        // The job holds this as a bare pointer, so it carries a weak reference to alive_ as well
        // and looks at that before it touches the model.
        importWorkers_.post([this, alive = std::weak_ptr(alive_), classifying, i, at, url = urls[i],
                             stop = importWorkers_.stopToken()] {
            // The capture's initializer runs classify while the worker builds this function. What
            // is handed back only stores the finished result.
            return std::function<void()>([this, alive, classifying, i, at, item = OrvoImportItem::classify(url, stop)] {
                if (alive.expired()) return;
                classifying->items[i] = item;
                // Results may come in any order; each goes to its own index, and only the last one
                // moves on to the questions.
                if (--classifying->remaining > 0) return;
                // Must be cleared before confirmImport, because runImport returns at once while
                // importProgress_ is set.
                publish(importProgress_, std::optional<ImportProgress>(), Property::importProgress);
                confirmImport(std::move(classifying->items), at);
            });
        });
    }
}

void OrvoModel::confirmImport(std::vector<OrvoImportItem> items, std::optional<std::int64_t> at) {
    if (items.empty()) return;
    // When nothing but playlists were offered, the first is opened and the others are ignored. A
    // playlist among other files is turned into a rejected item below instead.
    if (std::all_of(items.begin(), items.end(),
                    [](const OrvoImportItem& item) { return item.kind.value == Case::playlist; })) {
        openPlaylist(items.front().url);
        return;
    }
    std::vector<std::string> videoLines;
    std::vector<std::string> rejectedLines;
    std::vector<OrvoImportItem> audio;
    for (OrvoImportItem& item : items) {
        if (item.kind.value == Case::playlist)
            item.kind = OrvoImportItem::Kind::rejected(L("this is a playlist – open it with Open"));
        const std::string name = item.url.filename().string();
        switch (item.kind.value) {
        case Case::video: videoLines.push_back("• " + name); break;
        case Case::rejected: rejectedLines.push_back("• " + name + " – " + item.kind.reason); break;
        case Case::audio: audio.push_back(item); break;
        case Case::playlist: break;
        }
    }
    // With audio files alone there is nothing to ask, so copying starts at once.
    if (videoLines.empty() && rejectedLines.empty()) {
        runImport(items, at);
        return;
    }
    const std::string rejectedBlock =
        rejectedLines.empty() ? std::string() : "\n\n" + L("Cannot be added:") + "\n" + shortList(rejectedLines);
    // Builds the action of an answer. It keeps its own copy of the files, since the question is
    // answered after this method has returned.
    const auto importing = [this, at](std::vector<OrvoImportItem> chosen) {
        return whileAlive([this, at, chosen = std::move(chosen)] { runImport(chosen, at); });
    };
    // The files were offered to the playlist open now: asked about only while it is.
    const auto askAboutThem = [this](const OrvoQuestion& question) {
        askAboutOpenPlaylist(question, whileAlive([this] {
                                 setStatus(
                                     LocalizedText("The songs were not added: another playlist was opened meanwhile."));
                             }));
    };
    using Choice = OrvoQuestion::Choice;
    // Without videos the only answer is OK, which still adds the audio files. If every file was
    // rejected that list is empty and runImport does nothing.
    if (videoLines.empty()) {
        askAboutThem(
            OrvoQuestion(rejectedLines.size() == 1 ? L("This file cannot be added") : L("Some files cannot be added"),
                         L("Cadenzio Orvo adds audio files and the sound from videos (MP4, MOV, M4V).") + rejectedBlock,
                         false, {Choice(L("OK"), Choice::Role::normal, importing(audio))}));
        return;
    }
    std::string message =
        shortList(videoLines) + "\n\n" + L("Only the sound is added as a song – the video is not played.");
    if (!audio.empty()) message += " " + L("Audio files are added either way.");
    message += rejectedBlock;
    const std::string title = videoLines.size() == 1
                                  ? L("Add the sound from the video?")
                                  : L("Add the sound from %ld videos?", static_cast<std::int64_t>(videoLines.size()));
    // Cancel refuses only the videos: its action imports the audio files. "Add sound" passes the
    // whole list, from which runImport drops the rejected files.
    askAboutThem(OrvoQuestion(title, message, false,
                              {Choice(L("Add sound"), Choice::Role::normal, importing(items)),
                               Choice(L("Cancel"), Choice::Role::cancel, importing(audio))}));
}

void OrvoModel::runImport(const std::vector<OrvoImportItem>& items, std::optional<std::int64_t> at) {
    auto run = std::make_shared<ImportRun>();
    std::copy_if(items.begin(), items.end(), std::back_inserter(run->items), isAccepted);
    // Looked at again because another import may have begun while the question was open.
    if (importProgress_ || run->items.empty()) return;
    const std::size_t count = run->items.size();
    // All slots exist before the first job is posted, so a result can be stored by index in
    // whatever order the copies finish.
    run->copies.resize(count);
    run->arrived.assign(count, false);
    run->at = at;
    publish(importProgress_, std::optional(ImportProgress{0, static_cast<std::int64_t>(count)}),
            Property::importProgress);
    // Every copy goes into the folder current now, even should another become current.
    const fs::path target = bundleURL_;
    // Read once here, so that every copy of this run is made for the same rate and no worker has
    // to ask the model.
    const double playbackRate = songSampleRate();
    for (std::size_t i = 0; i < count; ++i) {
        const OrvoImportItem& item = run->items[i];
        importWorkers_.post([this, alive = std::weak_ptr(alive_), run, i, target, playbackRate, url = item.url,
                             isVideo = item.kind.value == Case::video, stop = importWorkers_.stopToken()] {
            // As in importFiles, the copying happens in the capture's initializer on the worker;
            // the function's body stores the outcome and applies what is due.
            return std::function<void()>(
                [this, alive, run, i,
                 copied = OrvoImportCopy::copy(url, isVideo, target, playbackRate, stop)]() mutable {
                    if (alive.expired()) return;
                    run->copies[i] = std::move(copied);
                    run->arrived[i] = true;
                    applyCopies(*run);
                });
        });
    }
}

// Called after every arrival, it applies the unbroken row of arrived copies from the front. If
// file 2 arrives first nothing happens; file 0 then applies itself, and file 1 applies both 1 and
// 2.
void OrvoModel::applyCopies(ImportRun& run) {
    const std::size_t count = run.items.size();
    while (run.applied < count && run.arrived[run.applied]) {
        const std::size_t i = run.applied;
        if (const std::optional<OrvoImportCopy::Copied>& copied = run.copies[i].copied) {
            ShowDocument edited = document_;
            // The offset counts added songs, not files. With at 5 and the second of three files
            // failing, the first goes to 5 and the third to 6.
            OrvoLibrary::addSong(edited, OrvoImportCopy::title(run.items[i].url), copied->mediaRelativePath,
                                 copied->channelCount, copied->durationSeconds, copied->tags,
                                 run.at ? std::optional(*run.at + run.added) : std::nullopt);
            setDocument(std::move(edited));
            mediaAddedSinceSaved_.insert(copied->mediaRelativePath);
            ++run.added;
        } else {
            run.failures.push_back(run.copies[i].failure);
            // The whole status line is written anew with each failure, so it names all files that
            // failed up to now.
            setStatus(importFailureText(run.failures));
        }
        ++run.applied;
        publish(importProgress_,
                std::optional(ImportProgress{static_cast<std::int64_t>(run.applied), static_cast<std::int64_t>(count)}),
                Property::importProgress);
    }
    // The steps below run once for the run, after the last file, and not for each song.
    if (run.applied < count) return;
    publish(importProgress_, std::optional<ImportProgress>(), Property::importProgress);
    // If every file failed the document is unchanged: the engine needs no reload and the playlist
    // does not become dirty.
    if (run.added == 0) return;
    reloadEngineKeepingTransport();
    setDirty();
    scanMissingMedia();
}

// The demonstration import -----------------------------------------------------------------------

void OrvoModel::importDemoIfRequested() {
    const std::optional<fs::path>& folder = ports_.environment.importFolder;
    if (!folder || !hasLibraryOverride()) return;
    // Songs already in the playlist end it here, so a later start with the same folder does not
    // add them again.
    if (const Playlist* list = playlist(); list && !list->items.empty()) return;
    std::vector<fs::path> entries;
    std::error_code error;
    for (fs::directory_iterator it(*folder, error), end; !error && it != end; it.increment(error))
        entries.push_back(it->path());
    // An error midway through the folder discards the names read so far; a partial list is not
    // imported.
    if (error) entries.clear();
    const LocalizedStandardOrder order(Loc::language().rawValue());
    // A directory is read in no particular order, and the order offered decides the playlist
    // positions, so the names are sorted first.
    std::stable_sort(entries.begin(), entries.end(), [&order](const fs::path& a, const fs::path& b) {
        return order(a.filename().string(), b.filename().string());
    });
    importFiles(std::move(entries));
    finishDemoImportWhenCopied();
}

// Looks whether the import and any save are over, and if not has the scheduler call it again after
// kDemoPollSeconds.
void OrvoModel::finishDemoImportWhenCopied() {
    // Its edits and its save wait for a save under way too.
    if (importProgress_ || isSaving_) {
        if (ports_.scheduler)
            ports_.scheduler->after(kDemoPollSeconds, whileAlive([this] { finishDemoImportWhenCopied(); }));
        return;
    }
    setFullMode(true);
    setCrossfade(kDemoCrossfadeSeconds);
    // The songs in playlist order, those of items without a song passed over.
    std::vector<Uuid> songs;
    if (const Playlist* list = playlist())
        for (const PlaylistItem& item : list->items)
            if (document_.song(item.songID)) songs.push_back(item.songID);
    for (std::size_t position = 0; position < songs.size(); ++position) {
        // The lookup cannot come back empty here, as only items whose song was found were
        // collected.
        const double d = document_.song(songs[position])->durationSeconds;
        // The trims repeat every four songs, the first of each four staying untrimmed. For 60
        // seconds, position 1 gets 6 and no second value, position 2 gets 0 and 48, position 3
        // gets 3 and 52. The fractions keep the cuts of short songs in proportion: at 24 seconds
        // position 1 gets 4.
        switch (position % 4) {
        case 1: setTrim(songs[position], std::min(d / 6, 6.0), std::nullopt); break;
        case 2: setTrim(songs[position], 0, d - std::min(d / 5, 12.0)); break;
        case 3: setTrim(songs[position], std::min(d / 10, 3.0), d - std::min(d / 6, 8.0)); break;
        default: break;
        }
        // Compares the position itself, not the remainder: the seventh song shares the third one's
        // trim rule but keeps its volume.
        if (position == 2) setVolume(songs[position], kDemoThirdSongVolume);
    }
    saveAutomatically();
}

} // namespace cadenzio
