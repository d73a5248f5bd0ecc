// What the user interface asks about the loaded song: its load problems, whether
// its media changed, its tracks' waveforms and media ends, its MIDI content, and
// test messages to a MIDI destination.
#include "audio/engine/PlaybackEngine.hpp"
#include "audio/engine/media/LoadedMediaQueries.hpp"
#include "audio/midi/MIDIOutput.hpp"
#include "audio/midi/MIDIScheduler.hpp"
#include "audio/midi/MIDIUniqueID.hpp"

namespace cadenzio {

// The song queries start from the loaded song as the published document now defines it, so an edit
// shows in their answers without a new decode. The shared pointer is copied under the render lock
// and the comparison runs after its release. If the document lacks the song or defines it the
// same, the loaded object itself is returned; otherwise a new one is built from the document's
// definition and the loaded song. With no song loaded, these queries answer with an empty map or
// 0.
std::shared_ptr<const LoadedSong> PlaybackEngine::currentSongAsDefined() const {
    std::shared_ptr<const LoadedSong> current;
    {
        std::lock_guard guard(renderLock_);
        current = currentSong_.loaded;
    }
    if (!current) return nullptr;
    const std::shared_ptr<const ShowDocument> shown = document();
    const Song* defined = shown ? shown->song(current->song().id) : nullptr;
    if (!defined || *defined == current->song()) return current;
    return std::make_shared<const LoadedSong>(*defined, *current);
}

std::map<Uuid, LocalizedText> PlaybackEngine::currentSongLoadIssues() const {
    const auto song = currentSongAsDefined();
    return song ? song->issues() : std::map<Uuid, LocalizedText>{};
}

std::int64_t PlaybackEngine::loadedMediaSignature() const {
    const auto song = currentSongAsDefined();
    return song ? LoadedMediaQueries::loadedMediaSignature(*song) : 0;
}

std::map<Uuid, std::vector<float>> PlaybackEngine::trackWaveformPeaks() {
    const auto song = currentSongAsDefined();
    if (!song) return {};
    return waveformCache_.peaks(*song, timelineSourceSeconds(song->song().id));
}

std::map<Uuid, std::vector<float>> PlaybackEngine::trackWaveformRMS() const {
    const auto song = currentSongAsDefined();
    return song ? waveformCache_.rms(*song) : std::map<Uuid, std::vector<float>>{};
}

std::map<Uuid, double> PlaybackEngine::trackMediaEndSeconds() const {
    const auto song = currentSongAsDefined();
    if (!song) return {};
    double rate = 0;
    {
        // currentSongAsDefined takes the render lock too, and that mutex is not recursive, so the
        // song has to be fetched before this scope. The media ends are worked out after it,
        // without holding up a render cycle.
        const auto lock = lockForQuery();
        rate = playbackSampleRate();
    }
    return LoadedMediaQueries::trackMediaEndSeconds(*song, rate);
}

std::map<Uuid, MIDIContentSummary> PlaybackEngine::trackMIDIContentSummaries() const {
    const auto song = currentSongAsDefined();
    return song ? LoadedMediaQueries::trackMIDIContentSummaries(*song) : std::map<Uuid, MIDIContentSummary>{};
}

void PlaybackEngine::sendMIDITest(const std::vector<std::vector<std::uint8_t>>& messages,
                                  const std::optional<std::string>& destinationID) {
    const auto destination = MIDIUniqueID::parse(destinationID);
    if (!destination) return;
    MIDIOutput* output = midiOutput();
    if (!output) return;
    for (const auto& message : messages) {
        if (!MIDIScheduler::isShortChannelMessage(message)) continue;
        // Absent data bytes go out as 0 and the size tells how many bytes count: {0xC0, 5} is sent
        // as 0xC0, 5, 0 with size 2. Reading message[0] relies on the check above to turn away an
        // empty message.
        output->send(*destination, message[0], message.size() > 1 ? message[1] : 0, message.size() > 2 ? message[2] : 0,
                     static_cast<int>(message.size()), 0);
    }
}

} // namespace cadenzio
