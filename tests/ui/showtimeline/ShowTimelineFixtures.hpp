// The show timeline's test songs and a host that records what the view reports:
// a ten-minute song of 64 tracks of every kind (click with a tempo change and a
// ramp, LTC and MTC, audio with envelopes, automation, MIDI, video, empty lanes,
// an issue and a moved clip), the inputs a host prepares for it, and a small
// song for the behaviour tests.
#pragma once

#include "core/click/ClickGrid.hpp"
#include "core/model/Song.hpp"
#include "ui/showtimeline/qt/MarovendaTimeline.hpp"

#include <QColor>
#include <QImage>

#include <cmath>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace cadenzio::test {

// Tempo, bar length and first beat are the only things a caller chooses; the beat unit stays a
// quarter note and the sound and levels are fixed, so two grids differ in nothing but timing. With
// 120 bpm, 4 beats and a first beat at 0.5 s, beats are 0.5 s apart and bars start at 0.5, 2.5,
// 4.5 s and so on.
inline ClickSettings clickAt(double bpm, int beatsPerBar, double firstBeatSeconds) {
    return ClickSettings(bpm, beatsPerBar, 4, ClickSound::woodblock, 1, 0.7, 1, 0.4, firstBeatSeconds, false,
                         std::nullopt);
}

// The id is random on every call, so tracks with equal names stay distinct and a test has to read
// the id back instead of writing it down. Without a media path the lane stays empty unless the
// caller adds events or settings.
inline TrackDefinition showTrack(std::string name, TrackKind kind, std::optional<std::string> media = std::nullopt) {
    return TrackDefinition(Uuid::random(), std::move(name), kind, std::nullopt, {}, {}, std::move(media));
}

/// Gentle humps that differ from track to track, `count` values in 0 ... 1.
inline std::vector<float> envelopeOf(int seed, std::size_t count = 2000) {
    // No clamp is needed: 0.55 plus or minus at most 0.3 and 0.12 stays between 0.13 and 0.97. The
    // seed shifts the phase and stretches the period, so lanes with neighbouring indices look
    // different yet repeat exactly from run to run. A seed of -23 would divide by zero; track
    // indices never reach it.
    std::vector<float> values(count);
    for (std::size_t i = 0; i < count; ++i) {
        const double t = static_cast<double>(i);
        values[i] = static_cast<float>(0.55 + 0.3 * std::sin(t / (23.0 + seed)) * std::sin(t / 170.0 + seed) +
                                       0.12 * std::sin(t * 1.7 + seed));
    }
    return values;
}

/// Film-strip frames of gradients in turning hues.
inline std::vector<QImage> filmstripFrames(int count) {
    // A count of zero or less gives no frames.
    std::vector<QImage> frames;
    for (int i = 0; i < count; ++i) {
        // The image starts with undefined pixels, so the loops below have to set every one of
        // them.
        QImage frame(160, 90, QImage::Format_RGB32);
        for (int y = 0; y < frame.height(); ++y)
            for (int x = 0; x < frame.width(); ++x)
                frame.setPixelColor(x, y, QColor::fromHsv((i * 29 + x / 4) % 360, 160, 120 + y));
        frames.push_back(frame);
    }
    return frames;
}

/// The ten-minute show song and what a host hands the view for it.
struct ShowSong {
    static constexpr double seconds = 600;
    static constexpr int trackCount = 64;

    MarovendaTimeline timeline;
    /// Indices of notable tracks.
    static constexpr int click = 0, ltc = 1, drums = 2, bass = 3, vocal = 4, keys = 5, lights = 6, mtc = 7, video = 8,
                         emptyMono = 9, emptyMIDI = 10, panned = 12;

    // An index outside the song throws instead of reading past the end; a negative one turns into
    // a huge unsigned value and throws too.
    const TrackDefinition& track(int index) const { return timeline.song.tracks.at(static_cast<std::size_t>(index)); }
    TrackDefinition& track(int index) { return timeline.song.tracks.at(static_cast<std::size_t>(index)); }
    // The reference points into the track list, so copy the id if it must outlive the song or a
    // change to the list.
    const Uuid& id(int index) const { return track(index).id; }

    // The order of the steps matters: tracks are appended before they are looked up by index, and
    // offsets and MIDI events are set before the loop that derives waveforms and media ends from
    // them.
    ShowSong() {
        Song& song = timeline.song;
        song.id = Uuid::random();
        song.title = "Finale";
        song.durationSeconds = seconds;
        song.trimStartSeconds = 12;
        song.trimEndSeconds = 580;

        // Tracks are shared out between the first two groups only, which leaves the third as a
        // group without tracks.
        timeline.showGroups = {TrackGroup{Uuid::random(), "Band", {}, GroupOutputLayout::stereo, {}, std::nullopt},
                               TrackGroup{Uuid::random(), "Playback", {}, GroupOutputLayout::stereo, {}, std::nullopt},
                               TrackGroup{Uuid::random(), "In-ears", {}, GroupOutputLayout::mono, {}, std::nullopt}};
        timeline.midiDestinations = {
            MIDIDestinationItem("jack:lights", "Lights", "Lights", MIDIDestinationKind::hardwareOut),
            MIDIDestinationItem("jack:mtc", "Timecode out", "Timecode out", MIDIDestinationKind::virtualCable)};

        std::vector<TrackDefinition>& tracks = song.tracks;
        // The position of each push has to match the index constants above. A track inserted in
        // the middle would shift the ones after it and give their settings to the wrong lanes.
        tracks.push_back(showTrack("Click", TrackKind::click));
        tracks.push_back(showTrack("LTC", TrackKind::timecodeLTC));
        tracks.push_back(showTrack("Drums", TrackKind::audioStereo, "media/drums.wav"));
        tracks.push_back(showTrack("Bass", TrackKind::audioStereo, "media/bass.wav"));
        tracks.push_back(showTrack("Vocal", TrackKind::audioMono, "media/vocal.wav"));
        tracks.push_back(showTrack("Keys", TrackKind::audioStereo, "media/keys.wav"));
        tracks.push_back(showTrack("Lights", TrackKind::midi));
        tracks.push_back(showTrack("MTC", TrackKind::timecodeMTC));
        tracks.push_back(showTrack("Projection", TrackKind::video, "media/film.mov"));
        tracks.push_back(showTrack("Spare mono", TrackKind::audioMono));
        tracks.push_back(showTrack("Spare MIDI", TrackKind::midi));
        // Starts at the current size, so the stems fill indices 11 to 63 and the total stays at
        // trackCount even if a named track is added. Index 12, the panned one, divides by 3 and is
        // therefore mono.
        for (int i = static_cast<int>(tracks.size()); i < trackCount; ++i)
            tracks.push_back(showTrack("Stem " + std::to_string(i),
                                       i % 3 == 0 ? TrackKind::audioMono : TrackKind::audioStereo,
                                       "media/stem-" + std::to_string(i) + ".wav"));

        // This local hides the index constant of the same name, hence the qualified
        // ShowSong::click two lines down.
        ClickSettings click = clickAt(120, 4, 0.5);
        click.referenceTrackID = id(drums);
        track(ShowSong::click).click = click;
        track(ltc).timecodeFrameRate = TimecodeFrameRate::fps25;
        track(ltc).timecodeStartOffsetSeconds = 3600;
        track(mtc).timecodeFrameRate = TimecodeFrameRate::fps30;
        track(mtc).midiDestinationID = "jack:mtc";
        // These two events also make the lane count as having content in the loop below; the spare
        // MIDI track gets none and stays empty.
        track(lights).midiEvents = std::vector<MIDIControlEvent>{
            MIDIControlEvent(Uuid::random(), 10, MIDIControlEvent::Kind::programChange, 1, 4, 0, 0.01),
            MIDIControlEvent(Uuid::random(), 150, MIDIControlEvent::Kind::controlChange, 1, 7, 100, 0.01)};
        track(lights).midiDestinationID = "jack:lights";
        track(keys).mediaOffsetSeconds = 12.5;
        track(video).mediaDurationSeconds = seconds;
        track(vocal).mix.isMuted = true;
        // Linear between points: halfway from 30 s to 120 s, at 75 s, the volume is 0.65.
        track(bass).automation = {
            AutomationLane(Uuid::random(), AutomatableParameter::volume, AutomationInterpolation::linear,
                           {{Uuid::random(), 30, 1.0}, {Uuid::random(), 120, 0.3}, {Uuid::random(), 300, 0.8}})};
        track(panned).automation = {AutomationLane(Uuid::random(), AutomatableParameter::pan,
                                                   AutomationInterpolation::linear,
                                                   {{Uuid::random(), 60, -0.8}, {Uuid::random(), 400, 0.8}})};
        // Even indices go to the first group and odd ones to the second, so neighbouring lanes
        // belong to different groups.
        for (std::size_t i = 0; i < tracks.size(); ++i) tracks[i].groupID = timeline.showGroups[i % 2].id;

        // The first tempo change, at 300.5 s, lies exactly 150 bars of 2 s after the first beat at
        // 0.5 s.
        song.markers = {
            SongMarker(Uuid::random(), "Intro", "", 0, 14, std::nullopt),
            SongMarker(Uuid::random(), "Verse", "", 1, 60, std::nullopt),
            SongMarker(Uuid::random(), "Chorus", "lights up", 3, 150, std::nullopt),
            // Tempo changes on a bar line of the grid before them, so that the
            // bars stay at least 3 pt apart and the lane draws them.
            SongMarker(Uuid::random(), "", "", 4, 300.5, ClickChange(100, 3, 4, false)),
            SongMarker(Uuid::random(), "Build", "", 5, 419, ClickChange(110, 4, 4, true)),
            SongMarker(Uuid::random(), "Drop", "", 2, 480, std::nullopt),
        };

        for (int i = 0; i < trackCount; ++i) {
            const TrackDefinition& each = track(i);
            // MIDI events may be unset or an empty list, and both mean that there is nothing to
            // draw.
            const bool media = each.hasMedia() || (each.midiEvents && !each.midiEvents->empty());
            // Video is left to the lines after the loop, since it gets a filmstrip instead of a
            // waveform.
            if (!media || each.kind == TrackKind::video) continue;
            timeline.waveforms[each.id] = envelopeOf(i, each.kind == TrackKind::midi ? 120 : 2000);
            if (each.kind != TrackKind::midi) {
                // A scaled copy keeps the RMS curve inside the peaks at every point, at most about
                // 0.53 against 0.97. MIDI lanes get no RMS.
                std::vector<float> rms = timeline.waveforms[each.id];
                for (float& value : rms) value *= 0.55f;
                timeline.waveformRMS[each.id] = std::move(rms);
            }
            // The media end is moved by the same offset as the file, so Keys, offset by 12.5 s,
            // ends at 612.5 s.
            timeline.mediaEndSeconds[each.id] = seconds + each.mediaOffsetSeconds;
            timeline.mediaCaptions[each.id] = {each.name + ".wav", 48000.0, std::nullopt, std::nullopt, std::nullopt};
        }
        // Replaces the "Lights.wav" caption that the loop has just given this track.
        timeline.mediaCaptions[id(lights)] = {"Lights", std::nullopt, std::nullopt, "Program · Control", std::nullopt};
        timeline.videoFilmstrips[id(video)] = filmstripFrames(24);
        timeline.mediaEndSeconds[id(video)] = seconds;
        timeline.mediaCaptions[id(video)] = {"film.mov", 48000.0, std::nullopt, std::nullopt, std::nullopt};
        timeline.trackIssues[id(vocal)] = "File missing";
        // Has to come after the loop, which gives the vocal a caption like any other audio track.
        timeline.mediaCaptions.erase(id(vocal));
        timeline.playheadSeconds = 95;
        timeline.selectedTrackID = id(bass);
        timeline.canAddTrack = true;
        timeline.auditionLoopSeconds = std::pair{96.5, 104.5};
        // The callback holds copies of the ids and no reference to this object, so it stays valid
        // when the song or its timeline is copied or moved.
        const Uuid bassID = id(bass);
        const Uuid pannedID = id(panned);
        timeline.trackAutomationState = [bassID, pannedID](const Uuid& trackID) {
            if (trackID == bassID) return TrackAutomationDisplayState{true, false, AutomatableParameter::volume};
            if (trackID == pannedID) return TrackAutomationDisplayState{false, true, AutomatableParameter::pan};
            return TrackAutomationDisplayState::hidden;
        };
    }
};

} // namespace cadenzio::test
