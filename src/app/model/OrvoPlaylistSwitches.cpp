/*
 * Answers questions about playlist switches by comparing counters that rise with each choice,
 * music start and edit. choose hands out the order, startReading and finishReading bracket the
 * reading of the file, and tookEffect records the order that givesWay compares against. A consent
 * stores the counter as it stood on agreement, so a later start or edit makes it stale.
 * Separately, the open file's known identity is kept for openFile to compare with the disk.
 */
#include "app/model/OrvoPlaylistSwitches.hpp"

#include <algorithm>

namespace cadenzio {

OrvoPlaylistSwitches::Switch OrvoPlaylistSwitches::choose(std::optional<std::filesystem::path> file) {
    Switch chosen;
    chosen.order = ++choicesMade_;
    chosen.file = std::move(file);
    return chosen;
}

void OrvoPlaylistSwitches::startReading(const Switch& opening) { reading_.push_back(opening); }

void OrvoPlaylistSwitches::finishReading(Switch& opening, std::optional<FileIdentity> asRead) {
    // Matched by order because reading_ holds copies, whose other fields may differ from the
    // caller's switch by now.
    std::erase_if(reading_, [&](const Switch& read) { return read.order == opening.order; });
    opening.asRead = asRead;
}

void OrvoPlaylistSwitches::tookEffect(const Switch& done, bool replacesPlaylist) {
    // The latest by order, not the last to finish: an opening that waited on its
    // questions never undoes a choice made after it.
    latestInEffect_ = std::max(latestInEffect_, done.order);
    if (done.consent.musicStartsStopped) musicStoppedBySwitch_ = done.consent.musicStartsStopped;
    if (!replacesPlaylist) return;
    ++playlistsOpened_;
    // With choices 1 and 2 made before 1 takes effect, this becomes 2, so switch 2 counts as
    // waiting meanwhile (2 >= 2) and a later switch 3 does not.
    openedWhenChosen_ = choicesMade_;
}

OrvoPlaylistSwitches::Due OrvoPlaylistSwitches::due(const Consent& consent, bool playing, bool unsaved) const {
    // Consent given at start 3 covers only start 3: once the count is 4, the question is due
    // again.
    if (playing && consent.musicStartsStopped != musicStarts_ && musicStoppedBySwitch_ != musicStarts_)
        return Due::stopQuestion;
    if (unsaved && consent.editsGivenUp != edits_) return Due::saveQuestion;
    return Due::nothing;
}

void OrvoPlaylistSwitches::knowOpenFile(std::optional<FileIdentity> file) {
    openFile_ = file;
    cutShort_ = false;
    writing_.reset();
}

void OrvoPlaylistSwitches::mayHaveLeftOpenFile(std::optional<FileIdentity> writing) {
    cutShort_ = true;
    writing_ = writing;
}

OrvoPlaylistSwitches::OpenFile OrvoPlaylistSwitches::openFile(const std::optional<FileIdentity>& now) const {
    if (!now) return OpenFile::gone;
    if (now == openFile_) return OpenFile::asKnown;
    if (!cutShort_) return OpenFile::changed;
    const bool written = writing_ && now == writing_;
    // No longer than the version being written, once that is known.
    const bool appendedTo = openFile_ && openFile_->contents && now->contents == openFile_->contents &&
                            now->size > openFile_->size && (!writing_ || now->size <= writing_->size);
    return written || appendedTo ? OpenFile::asKnown : OpenFile::changed;
}

} // namespace cadenzio
