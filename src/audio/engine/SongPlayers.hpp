// The MIDI and timecode players of one installed song: a scheduler per MIDI
// track that has messages, and an MTC generator per MTC track with its frame
// rate, offset and destination. They are built on the control thread, where
// creating them and looking up destinations may allocate and ask the system,
// and handed to the render thread together with the song; the render thread only
// drives them (process, seek, silence, start and stop), which allocates nothing.
#pragma once

#include "audio/engine/song/LoadedSong.hpp"
#include "audio/midi/MIDIScheduler.hpp"
#include "audio/timecode/MTCGenerator.hpp"
#include "core/foundation/Uuid.hpp"

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>

namespace cadenzio {

class MIDIOutput;

class SongPlayers final {
public:
    /// The endpoint of the destination whose unique ID text is exactly the given
    /// one; 0 when the system lists none.
    using DestinationLookup = std::function<std::uint32_t(const std::string& uniqueID)>;

    /// A scheduler for every media entry with MIDI events whose track is a MIDI
    /// track, loaded and pointed at the track's destination, and a configured
    /// generator for every MTC track. `output` may be null (nothing is sent).
    SongPlayers(const LoadedSong& song, MIDIOutput* output, const DestinationLookup& lookup);
    SongPlayers(const SongPlayers&) = delete;
    SongPlayers& operator=(const SongPlayers&) = delete;

    /// Whether players of the song send MIDI: it has a MIDI track with messages
    /// (from a file or its control events) or an MTC track.
    static bool sendsMIDI(const LoadedSong& song);

    /// The song's edited definition: schedulers take their tracks' destinations,
    /// generators are kept for the MTC tracks that stay (and configured again),
    /// dropped for those that went and made for new ones, sending to `output`
    /// when the players had none. Control thread, while the render thread does
    /// not drive these players.
    void reconfigure(const Song& song, const DestinationLookup& lookup, MIDIOutput* output);
    /// Schedulers take their tracks' destinations; nothing else changes.
    void syncMIDIDestinations(const Song& song);

    MIDIScheduler* scheduler(const Uuid& trackID) const;
    MTCGenerator* mtcGenerator(const Uuid& trackID) const;
    bool hasMTC() const { return !mtcGeneratorsByTrackID_.empty(); }

    /// Every scheduler seeks to the time with chase.
    void seekMIDI(double seconds);
    void silenceMIDI(bool panic);
    /// The generators of the song's MTC tracks start or stop at the position.
    void setMTCPlaying(const Song& song, bool playing, std::int64_t samplePosition, double sampleRate);
    /// Every generator lines its quarter frames up with the position.
    void resetMTCSync(std::int64_t samplePosition, double sampleRate);

private:
    void configureMTC(const Song& song, const DestinationLookup& lookup);

    MIDIOutput* output_;
    std::map<Uuid, std::unique_ptr<MIDIScheduler>> midiSchedulersByTrackID_;
    std::map<Uuid, std::unique_ptr<MTCGenerator>> mtcGeneratorsByTrackID_;
};

} // namespace cadenzio
