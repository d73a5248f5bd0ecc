/*
 * Gathers from the model what the transport area draws: the meters, the trim and the header. `of`
 * first settles which song the header is about, since title, length, start and clock position all
 * follow from that choice, and then fills in the playlist's figures and the button actions. Titles
 * come from the shared `texts`, which keeps them by song id, so its owner must have changed songs
 * forgotten before this runs. The small functions below convert peaks and build texts without the
 * model.
 */
#include "app/window/OrvoTransportAreaInputs.hpp"

#include "app/model/OrvoModel.hpp"
#include "app/window/OrvoSongTexts.hpp"
#include "core/foundation/Clamping.hpp"
#include "core/levels/MeterScale.hpp"
#include "core/library/OrvoLibrary.hpp"
#include "core/localization/Localization.hpp"
#include "core/preflight/PreflightChecker.hpp"

#include <algorithm>
#include <cmath>

namespace cadenzio {

namespace {

/// The peak within this much of full scale lights the clip lamp.
constexpr double clipDecibels = -0.1;

} // namespace

OrvoTransportAreaInputs OrvoTransportAreaInputs::of(OrvoModel& model, OrvoSongTexts& texts, Clocks clocks) {
    OrvoTransportAreaInputs area;
    const Playlist* playlist = OrvoLibrary::playlist(model.document());
    const bool hasItems = playlist && !playlist->items.empty();
    // A song being prepared is shown at its start, saying so, until it sounds;
    // while another song sounds meanwhile, that song and its clock stay, and the
    // chip under its title names the one being prepared.
    const Song* chosen = model.preparingSong();
    const bool soundsMeanwhile = chosen && model.soundingIndexWhilePreparing();
    // Null in two cases: no song is being prepared, or another still sounds. The second still
    // needs `chosen`, which is why both pointers are kept for the lines below.
    const Song* preparing = soundsMeanwhile ? nullptr : chosen;
    const Song* song = preparing ? preparing : model.currentSong();
    const TransportSnapshot& snapshot = model.snapshot();
    area.trimDecibels = model.document().manifest.outputTrimDecibels;
    area.meterLevels = levels(model.outputPeaks());
    area.meterClipping = clipping(model.outputPeaks());

    ZeloTransportHeaderInputs& header = area.header;
    // The first call works the texts out if none are kept; the second finds them by the same id.
    header.songTitle = song ? texts.of(*song).title : "—";
    header.songTagLine = song ? texts.of(*song).tagLine : "";
    if (song)
        if (const auto issue = model.songIssues().find(song->id); issue != model.songIssues().end())
            header.songIssue = issue->second;
    header.playlistName = L("Playlist");
    header.snapshot = snapshot;
    header.isPreparing = preparing != nullptr;
    if (soundsMeanwhile) header.songBeingPrepared = texts.of(*chosen).title;
    header.songDuration = song ? song->transportDurationSeconds() : 0;
    // Keeps the start between 0 and the song's length: in a song of 180 s a trim of -1 gives 0 and
    // one of 200 gives 180. The inner maximum stops a negative length from making the start
    // negative.
    header.playRegionStartSeconds =
        song ? std::min(std::max(0.0, song->trimStartSeconds), std::max(0.0, song->durationSeconds)) : 0;
    // Changes the header's own copy, so it must come after the snapshot and the start are set. A
    // start of 12.5 s at 48000 Hz puts the position at sample 600000; `snapshot` itself keeps the
    // engine's position.
    if (preparing) {
        header.snapshot.samplePosition = saturatedInt64(header.playRegionStartSeconds * snapshot.sampleRate);
        header.snapshot.countInRemainingSeconds = 0;
    }
    header.playlistTotalDuration = model.totalSeconds();
    header.outputMeterLevels = area.meterLevels;
    header.outputMeterClipping = area.meterClipping;
    header.isPlaying = snapshot.state == TransportState::playing;
    header.clockMode = clocks.song;
    header.canGoPreviousSong = hasItems;
    header.canGoNextSong = model.nextTargetIndex().has_value();
    header.onToggleClockMode = std::move(clocks.toggleSong);
    // This action and those below hold the model by reference, so the model must outlive the
    // returned inputs and any copy of their actions.
    header.onPlayPause = [&model] { model.togglePlayPause(); };
    header.onStop = [&model] { model.engine().submit(TransportCommand::Stop{}); };
    header.onPreviousSong = [&model] { model.previous(); };
    header.onNextSong = [&model] { model.next(); };
    header.onFadeOut = [&model] { model.fadeOut(); };
    header.isFadingOut = snapshot.isFadingOut;
    header.hasClick = false;
    header.clickEnabled = true;
    header.subtitle = subtitle(snapshot.sampleRate);
    // Songs overlap in Full mode only, so otherwise the remaining time is worked out with 0. The
    // elapsed time below tests `chosen`, not `preparing`, and so counts as 0 even while another
    // song still sounds.
    const double crossfade = model.isFullMode() && playlist ? playlist->crossfadeMilliseconds / 1000 : 0;
    // From the start of the chosen song, which none of the time played belongs to.
    header.playlistRemaining =
        model.playlistLengths().remainingSeconds(model.currentIndex(), chosen ? 0 : model.elapsedSeconds(),
                                                 crossfade, model.preselectedIndex(), model.stopAfterIndex());
    header.titleColumnWidth = titleColumnWidth;
    header.timeScale = timeScale;
    header.playlistClockMode = clocks.playlist;
    header.onTogglePlaylistClockMode = std::move(clocks.togglePlaylist);
    // Armed and enabled are independent: a stop already armed still reads as armed when the mode
    // leaves the switch disabled.
    header.stopAfterSong = TransportStopAfterSong{
        .isArmed = model.stopAfterItemID().has_value(),
        .isEnabled = model.isFullMode() && hasItems,
        .help = stopAfterHelp(),
        .action = [&model] { model.toggleStopAfterCurrent(); },
    };
    return area;
}

std::vector<double> OrvoTransportAreaInputs::levels(const std::vector<double>& peaks) {
    std::vector<double> positions;
    positions.reserve(peaks.size());
    for (const double peak : peaks) positions.push_back(MeterScale::positionFromLinearPeak(peak));
    return positions;
}

std::vector<bool> OrvoTransportAreaInputs::clipping(const std::vector<double>& peaks) {
    std::vector<bool> flags;
    flags.reserve(peaks.size());
    // The test for a positive peak comes before the logarithm, which has no finite value at 0;
    // infinite and NaN peaks do not light the lamp either. A peak of 0.99 is about -0.09 dB and
    // lights it, 0.98 is about -0.18 dB and does not. Flags keep the order of the peaks, as
    // `levels` does, so equal indexes belong together.
    for (const double peak : peaks)
        flags.push_back(peak > 0 && std::isfinite(peak) && 20 * std::log10(peak) >= clipDecibels);
    return flags;
}

std::string OrvoTransportAreaInputs::subtitle(double sampleRate) {
    return L("%@ kHz · stereo", PreflightChecker::kilohertzText(sampleRate));
}

std::string OrvoTransportAreaInputs::stopAfterHelp() {
    return L("Stop after this song") + " – " +
           L("The playing song plays to its end (without crossfade) and playback stops. With a song chosen by ↑↓ it "
             "stops after that one. Key S. Click again to cancel.");
}

} // namespace cadenzio
