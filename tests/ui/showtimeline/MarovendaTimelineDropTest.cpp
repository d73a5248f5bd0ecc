/*
 * The tests here put a real timeline view on screen, send it Qt drag and drop events that carry
 * file URLs, and check what becomes of the song. A drop goes from the lane to the timeline's
 * import callback, which decodes the file, asks the planner about it and either records a refusal
 * or copies the file and hands the changed timeline back to the view. One test follows a file that
 * is taken; the other follows files turned down by the planner and drops that the lane itself does
 * not take.
 */
#include "ui/showtimeline/qt/MarovendaTimelineView.hpp"

#include "audio/decoding/AudioFileDecoder.hpp"
#include "audio/waveform/WaveformPreview.hpp"
#include "core/import/MediaImport.hpp"
#include "core/import/MediaImportPlanner.hpp"
#include "support/ScratchFolder.hpp"
#include "support/SongFixtures.hpp"
#include "ui/showtimeline/MarovendaTrackLane.hpp"
#include "ui/showtimeline/ShowTimelineFixtures.hpp"
#include "ui/showtimeline/qt/MarovendaTrackLaneView.hpp"
#include "ui/showtimeline/qt/MarovendaTrackRow.hpp"

#include <QApplication>
#include <QDropEvent>
#include <QMimeData>
#include <QTest>
#include <QUrl>

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <fstream>
#include <string>
#include <vector>

namespace cadenzio {
namespace {

/// A 16-bit PCM WAV file of a sine, one second at 48 kHz, with the channels given.
void writeWav(const std::filesystem::path& path, int channels) {
    // One second of sound, so the frame count equals the rate. Stereo gives 48000 * 2 channels * 2
    // bytes = 192000 data bytes.
    constexpr int rate = 48000;
    const auto frames = static_cast<std::uint32_t>(rate);
    const std::uint32_t dataBytes = frames * static_cast<std::uint32_t>(channels) * 2;
    std::ofstream out(path, std::ios::binary);
    // Both helpers write the value's bytes in the machine's own order. WAV fields are
    // little-endian, so the header is valid only when the test runs on a little-endian machine.
    const auto u32 = [&](std::uint32_t value) { out.write(reinterpret_cast<const char*>(&value), 4); };
    const auto u16 = [&](std::uint16_t value) { out.write(reinterpret_cast<const char*>(&value), 2); };
    out.write("RIFF", 4);
    // The RIFF size counts what follows this field: 4 bytes of "WAVE", 24 of the format chunk with
    // its header and 8 of the data chunk's header make 36. A stereo file writes 192036.
    u32(36 + dataBytes);
    out.write("WAVEfmt ", 8);
    u32(16);
    u16(1);
    u16(static_cast<std::uint16_t>(channels));
    u32(rate);
    u32(rate * static_cast<std::uint32_t>(channels) * 2);
    u16(static_cast<std::uint16_t>(channels * 2));
    u16(16);
    out.write("data", 4);
    u32(dataBytes);
    for (std::uint32_t i = 0; i < frames; ++i) {
        // The product is evaluated from the left in double, so 440 * i is never computed as an
        // integer. The peak of 12000 stays well within the 16-bit range.
        const auto sample = static_cast<std::int16_t>(12000 * std::sin(2 * 3.14159265 * 440 * i / rate));
        // Each channel gets the same sample, interleaved frame by frame; the cast to unsigned
        // keeps the bit pattern of negative values.
        for (int c = 0; c < channels; ++c) u16(static_cast<std::uint16_t>(sample));
    }
}

/// The show edition's window as far as a drop goes: a dropped file is offered to
/// the import planner as a file for the song's track; what the planner takes is
/// copied into the show folder, measured and handed back to the view, what it
/// refuses leaves the song as it was and is told.
struct ImportingHost {
    // Declared first because the initializer of showFolder uses it, and members are initialized in
    // the order of declaration.
    testing::ScratchFolder scratch;
    std::filesystem::path showFolder = scratch / "Finale.cadenzio";
    MarovendaTimeline timeline;
    MarovendaTimelineView view;
    std::vector<std::string> refusals;

    ImportingHost() {
        timeline.song = testing::makeSong(1, {test::showTrack("Guitar", TrackKind::audioStereo),
                                              test::showTrack("Keys", TrackKind::midi),
                                              test::showTrack("Click", TrackKind::click)});
        timeline.song.tracks[2].click = test::clickAt(120, 4, 0);
        // Set before the timeline is handed to the view below. It captures this, so the host has
        // to stay where it was constructed.
        timeline.onImportMedia = [this](const Uuid& track, const std::filesystem::path& file) {
            importMedia(track, file);
        };
        view.resize(900, 300);
        view.setTimeline(timeline);
        view.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&view));
    }

    // trackID must name a track of the song, because the search result further down is
    // dereferenced directly.
    void importMedia(const Uuid& trackID, const std::filesystem::path& file) {
        // The channel count starts empty and the length at 0. When decoding throws, the candidate
        // goes to the planner with just these values.
        ImportCandidate candidate{file.filename().string(), ImportedMediaKind::detect(file), std::nullopt, 0};
        WaveformEnvelope envelope;
        if (candidate.kind == ImportedMediaKind::audio) {
            try {
                const PCMBuffer sound = AudioFileDecoder::decode(file);
                candidate.channelCount = sound.channelCount();
                // The cast makes this a floating-point division: 48000 frames at 48000 Hz give 1.0
                // s.
                candidate.durationSeconds = static_cast<double>(sound.frames()) / sound.sampleRate();
                envelope = WaveformPreview::makeEnvelope(sound.interleavedSamples(), sound.channelCount(), 400);
            } catch (const std::exception&) {
                // Unreadable: the planner says so.
            }
        }
        // The file takes the place of the track's media: the track itself does not count against the limit.
        const ImportPlan plan =
            MediaImportPlanner::plan({candidate}, static_cast<std::int64_t>(timeline.song.tracks.size()) - 1);
        // Returning here, before anything is copied or changed, is what leaves the song and the
        // show folder untouched after a refusal.
        if (plan.tracks.empty()) {
            refusals.push_back(MediaImportPlanner::summary(0, "tracks", plan.skipped));
            return;
        }
        TrackDefinition& track = *std::find_if(timeline.song.tracks.begin(), timeline.song.tracks.end(),
                                               [&](const TrackDefinition& each) { return each.id == trackID; });
        // The stored path is relative to the show folder and uses the name that the import
        // returns, as in "media/Guitar take 2.wav".
        track.mediaRelativePath = "media/" + MediaImport::importMediaFile(file, showFolder);
        // An import can lengthen the song but not shorten it.
        timeline.song.durationSeconds = std::max(timeline.song.durationSeconds, candidate.durationSeconds);
        timeline.waveforms[trackID] = envelope.peaks;
        timeline.waveformRMS[trackID] = envelope.rms;
        timeline.mediaEndSeconds[trackID] = candidate.durationSeconds;
        // Handed over last, once path, length and envelope agree. The tests read the song back
        // from the view, so without this call they would still see the old one.
        view.setTimeline(timeline);
    }

    MarovendaTrackLaneView* lane(int index) const { return view.row(index)->lane(); }

    /// Drags the files over the lane and drops them; whether the lane took the drop.
    bool drop(int index, const std::vector<std::filesystem::path>& files) {
        QWidget* target = lane(index);
        // The events hold only a pointer to this object, so it has to outlive both of them.
        QMimeData data;
        QList<QUrl> urls;
        for (const auto& file : files) urls.append(QUrl::fromLocalFile(QString::fromStdString(file.string())));
        data.setUrls(urls);
        const QPoint at(200, 30);
        QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        // sendEvent delivers synchronously, so the answer can be read at once. A lane that ignores
        // the enter event gets no drop, as in a real Qt drag.
        QApplication::sendEvent(target, &enter);
        if (!enter.isAccepted()) return false;
        EXPECT_EQ(view.state().dropTargetTrackID(), timeline.song.tracks[static_cast<std::size_t>(index)].id)
            << "the lane is the drop target while the file hovers";
        QDropEvent dropped(QPointF(at), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(target, &dropped);
        EXPECT_FALSE(view.state().dropTargetTrackID()) << "the outline goes with the drop";
        const bool taken = dropped.isAccepted();
        // The file reaches the host on a later turn.
        QCoreApplication::processEvents();
        // True also for a file that the planner then refuses; that outcome shows in refusals.
        return taken;
    }
};

TEST(MarovendaTimelineDropTest, ADroppedFileIsImportedThroughThePlannerIntoTheShowFolder) {
    ImportingHost host;
    const std::filesystem::path stereo = host.scratch / "in" / "Guitar take 2.wav";
    std::filesystem::create_directories(stereo.parent_path());
    writeWav(stereo, 2);
    // A valid mono file, so its absence from the media folder comes from being second in the drop
    // and not from a refusal.
    const std::filesystem::path other = host.scratch / "in" / "ignored.wav";
    writeWav(other, 1);

    EXPECT_EQ(host.lane(0)->mainLayer(), MarovendaTrackLane::MainLayer::emptyHint);
    EXPECT_TRUE(host.drop(0, {stereo, other}));
    EXPECT_TRUE(host.refusals.empty());
    const TrackDefinition& guitar = host.view.timeline().song.tracks[0];
    EXPECT_EQ(guitar.mediaRelativePath, "media/Guitar take 2.wav") << "only the first dropped file";
    EXPECT_TRUE(std::filesystem::exists(host.showFolder / "media" / "Guitar take 2.wav"));
    EXPECT_FALSE(std::filesystem::exists(host.showFolder / "media" / "ignored.wav"));
    EXPECT_EQ(host.lane(0)->mainLayer(), MarovendaTrackLane::MainLayer::media) << "the lane draws the new envelope";
}

TEST(MarovendaTimelineDropTest, WhatThePlannerRefusesLeavesTheSongAsItWas) {
    ImportingHost host;
    std::filesystem::create_directories(host.scratch / "in");
    const std::filesystem::path surround = host.scratch / "in" / "Surround.wav";
    // A complete file whose channel count alone is the problem, so the reason can name the 6
    // channels.
    writeWav(surround, 6);
    const std::filesystem::path notes = host.scratch / "in" / "notes.txt";
    // The temporary stream is destroyed at the end of the statement, which flushes and closes the
    // file before it is dropped.
    std::ofstream(notes) << "cue list";
    const std::filesystem::path broken = host.scratch / "in" / "broken.wav";
    std::ofstream(broken) << "RIFF and nothing else";
    // A copy, so that later changes to the view's song would show in the comparison.
    const Song before = host.view.timeline().song;

    const struct {
        std::filesystem::path file;
        const char* reason;
    } refused[] = {{surround, "Surround \u2013 6 channels \u2013 only mono and stereo are supported for now"},
                   {notes, "notes \u2013 unsupported format"},
                   {broken, "broken \u2013 the file cannot be read"}};
    for (const auto& c : refused) {
        EXPECT_TRUE(host.drop(0, {c.file})) << "the lane takes the drop; the host decides";
        ASSERT_FALSE(host.refusals.empty());
        // Refusals pile up over the loop, so the newest one is checked, and only for containing
        // the reason within the whole summary.
        EXPECT_NE(host.refusals.back().find(c.reason), std::string::npos) << host.refusals.back();
    }
    EXPECT_EQ(host.view.timeline().song, before);
    EXPECT_FALSE(std::filesystem::exists(host.showFolder / "media"));

    // A click lane takes no drops at all, and a folder is no file to drop.
    EXPECT_FALSE(host.drop(2, {surround}));
    EXPECT_FALSE(host.drop(0, {host.scratch / "in"}));
    // Still the three from the loop: had either of the last two drops reached the planner and been
    // refused, there would be more.
    EXPECT_EQ(host.refusals.size(), 3u);
}

} // namespace
} // namespace cadenzio
