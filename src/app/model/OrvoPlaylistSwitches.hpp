// The switches from the open playlist to another one. Every playlist the
// operator chooses in its place (a file handed over or chosen in the open panel,
// a new playlist, an old folder playlist, a save under a new name) is a
// `Switch`, numbered in the order chosen, with the file it opens, how that file
// was when it was read and what the operator agreed to lose for it. This decides
// which question a switch (or a quit) still waits for, what gives way to what,
// whether what was read may still be put in place, and whether the open
// playlist's file may be written over unasked; the model asks it and acts.
// Main thread only. It looks at no file itself: the model hands it what the file
// system says.
#pragma once

#include "core/io/FileIdentity.hpp"

#include <cstdint>
#include <filesystem>
#include <optional>
#include <vector>

namespace cadenzio {

class OrvoPlaylistSwitches final {
public:
    /// What the operator agreed to lose: the music as it had started (the count of
    /// its starts when they agreed to stop it) and the edits as they stood when the
    /// save question was asked ("Don’t save"). Music started or edits made after
    /// that are not covered.
    struct Consent {
        std::optional<std::uint64_t> musicStartsStopped;
        std::optional<std::uint64_t> editsGivenUp;
    };
    /// One playlist chosen in place of the open one.
    struct Switch {
        /// Its place in the order of choices, from 1.
        std::uint64_t order = 0;
        /// The playlist file it opens; none for a new playlist, a folder playlist or
        /// a save under a new name.
        std::optional<std::filesystem::path> file;
        /// The file as it was when it was read; none until it is read.
        std::optional<FileIdentity> asRead;
        Consent consent;
    };
    /// The question that must be asked before a switch or a quit acts.
    enum class Due { nothing, stopQuestion, saveQuestion };
    /// The open playlist's file now, against how this window last read or wrote it;
    /// `unreadable` when it is there but cannot be read, so that nothing can be told
    /// of what it holds (the model tells that apart from `changed`).
    enum class OpenFile { asKnown, changed, gone, unreadable };

    /// A playlist chosen now, after every earlier one.
    Switch choose(std::optional<std::filesystem::path> file = std::nullopt);
    /// How many playlists have been chosen so far.
    std::uint64_t choicesMade() const { return choicesMade_; }

    // Reading the file of a switch -------------------------------------------------------------

    /// Its file is being read.
    void startReading(const Switch& opening);
    /// The reading ended; `asRead` is how the file was when the reading began (none when it failed).
    void finishReading(Switch& opening, std::optional<FileIdentity> asRead);
    /// The switches whose file is being read, in the order chosen.
    const std::vector<Switch>& beingRead() const { return reading_; }
    /// Whether what was read may be put in place: the file is still as it was read.
    static bool isStillAsRead(const Switch& opening, const std::optional<FileIdentity>& now) {
        return opening.asRead && opening.asRead == now;
    }

    // What gives way ----------------------------------------------------------------------------

    /// Whether a playlist chosen after the switch has taken effect, however the two
    /// finished: the switch gives way.
    bool givesWay(const Switch& pending) const { return latestInEffect_ > pending.order; }
    /// The switch took effect: its playlist is the open one, or (`replacesPlaylist`
    /// false) the open one was saved under its name. The open file is known by then
    /// (`knowOpenFile`): its playlist may have been saved on the way. The music it
    /// was agreed to stop has been stopped.
    void tookEffect(const Switch& done, bool replacesPlaylist);
    /// Counts the playlists made the open one: a question about the open playlist
    /// holds to the one it was raised for. A save under a new name keeps the count.
    std::uint64_t playlistsOpened() const { return playlistsOpened_; }
    /// Whether the open playlist was made the open one while the switch was
    /// already chosen and waiting (files handed over together): it is in view
    /// only until the switch acts.
    bool replacesOneOpenedMeanwhile(const Switch& pending) const { return openedWhenChosen_ >= pending.order; }

    // What the operator agreed to ---------------------------------------------------------------

    void noteMusicStart() { ++musicStarts_; }
    void noteEdit() { ++edits_; }
    /// The edits made so far, which a save question asks about.
    std::uint64_t edits() const { return edits_; }
    /// The question still due before a switch or a quit with this consent acts:
    /// first the music playing, then what is unsaved. Music a switch stopped when
    /// it took effect plays no more, whatever `playing` (the transport as last
    /// shown) still says, until it starts again.
    Due due(const Consent& consent, bool playing, bool unsaved) const;
    /// "Stop and continue" or "Quit": the music as it has started is agreed to stop.
    void agreeToStop(Consent& consent) const { consent.musicStartsStopped = musicStarts_; }

    // The open playlist's file ------------------------------------------------------------------

    /// The open file as this window read or last wrote it; none for the untitled
    /// playlist. Known before anything may save the playlist into it.
    void knowOpenFile(std::optional<FileIdentity> file);
    /// The open file as this window read or last wrote it.
    const std::optional<FileIdentity>& openFileAsKnown() const { return openFile_; }
    /// A save of the open file ended where nobody can look at what it left (the
    /// file's drive went away): the file may be as this window knows it, or that
    /// version with part of what the save appended after it (which reads as that
    /// version: the header still points at its index), or `writing`, the version
    /// the save was putting in place once it got that far. Each is this window's
    /// own until the file is known anew (`knowOpenFile`).
    void mayHaveLeftOpenFile(std::optional<FileIdentity> writing);
    /// The open file as it is `now`: as this window knows it (or as a save cut
    /// short may have left it), changed by someone else, or gone.
    OpenFile openFile(const std::optional<FileIdentity>& now) const;

private:
    std::uint64_t choicesMade_ = 0;
    /// The latest choice, by order, that took effect.
    std::uint64_t latestInEffect_ = 0;
    std::uint64_t playlistsOpened_ = 0;
    /// How many playlists had been chosen when the open one was made the open
    /// one by a switch; 0 before any was.
    std::uint64_t openedWhenChosen_ = 0;
    std::uint64_t musicStarts_ = 0;
    /// The music as it had started when a switch that took effect stopped it.
    std::optional<std::uint64_t> musicStoppedBySwitch_;
    std::uint64_t edits_ = 0;
    std::vector<Switch> reading_;
    std::optional<FileIdentity> openFile_;
    /// A save of the open file was cut short where nobody could look at what it left.
    bool cutShort_ = false;
    /// The version that save was putting in place, once it got that far.
    std::optional<FileIdentity> writing_;
};

} // namespace cadenzio
