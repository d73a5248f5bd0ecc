// The decodes of songs under way: each runs once on the decode queue for
// everyone who waits for what it reads, and hands the prepared song to each of
// them on the main thread; a decode nobody waits for any more, or one under way
// when the engine goes, stops between two pieces of sound.
#include "audio/decoding/DecodeStopped.hpp"
#include "audio/decoding/PCMSamples.hpp"
#include "audio/engine/PlaybackEngine.hpp"
#include "audio/engine/song/SongPreparation.hpp"

#include <algorithm>

namespace cadenzio {

PlaybackEngine::DecodeClaim PlaybackEngine::decodeSong(SongDecodeContext context, DecodeConsumer consumer) {
    const DecodeClaim claim = ++lastDecodeNumber_;
    for (auto& running : decodesInFlight_) {
        if (decodesAlike(running.context, context)) {
            running.consumers.emplace_back(claim, std::move(consumer));
            return claim;
        }
    }
    std::vector<std::pair<DecodeClaim, DecodeConsumer>> consumers;
    consumers.emplace_back(claim, std::move(consumer));
    startDecode(std::move(context), std::move(consumers));
    return claim;
}

void PlaybackEngine::startDecode(SongDecodeContext context,
                                 std::vector<std::pair<DecodeClaim, DecodeConsumer>> consumers) {
    // A decode made again never gives less audio of a file than the song held
    // now has of it: a file damaged since (cut short, written over) leaves the
    // held audio in the new decode, with the fault as its track's issue.
    const PreparedSong held = heldCopyToKeepFrom(context);
    DecodeInFlight& entry = decodesInFlight_.emplace_back();
    entry.id = ++lastDecodeNumber_;
    entry.context = context;
    entry.consumers = std::move(consumers);
    const std::int64_t id = entry.id;
    std::weak_ptr<const bool> alive = alive_;
    decodeQueue_.post([this, alive, id, context = std::move(context), stop = entry.stop.get_token(), held = held.loaded,
                       heldFrom = held.decodedFrom] {
        if (stop.stop_requested()) return;
        std::shared_ptr<DecodedSongMedia> decoded;
        try {
            decoded = std::make_shared<DecodedSongMedia>(decodeMedia_(context, stop));
        } catch (const DecodeStopped&) {
            return;
        }
        if (held) SongPreparation::keepHeldAudio(context, *decoded, *held, *heldFrom);
        // What nobody waits for any more is let go of here, off the main thread.
        if (stop.stop_requested()) return;
        mainQueue_.post([this, alive, id, decoded] {
            if (!alive.expired()) finishSongDecode(id, decoded);
        });
    });
}

void PlaybackEngine::finishSongDecode(std::int64_t decodeID, std::shared_ptr<DecodedSongMedia> decoded) {
    const auto running = std::find_if(decodesInFlight_.begin(), decodesInFlight_.end(),
                                      [&](const DecodeInFlight& entry) { return entry.id == decodeID; });
    // Nobody waits for it since it was handed over: its samples go back on the
    // release thread, never on the heartbeat.
    const auto releaseDecoded = [&] {
        releaseQueue_.post([decoded = std::move(decoded)]() mutable {
            const mappedMemory::PacedUnmapping paced;
            decoded.reset();
        });
    };
    if (running == decodesInFlight_.end()) {
        releaseDecoded();
        return;
    }
    auto consumers = std::move(running->consumers);
    SongDecodeContext context = std::move(running->context);
    decodesInFlight_.erase(running);
    // The show folder moved while the decode read it: what it could not read is
    // read again at the new place.
    if (const auto moved = relocatedMediaBase(context.mediaBase);
        moved != context.mediaBase && !decoded->issues.empty()) {
        context.mediaBase = moved;
        context.mediaFiles = SongMediaFiles::of(context.song, context.mediaBase);
        startDecode(std::move(context), std::move(consumers));
        releaseDecoded();
        return;
    }
    const PreparedSong prepared = assembleLoadedSong(context, std::move(*decoded));
    for (const auto& [claim, consumer] : consumers) consumer(prepared);
}

void PlaybackEngine::letGoOfDecode(DecodeClaim& claim) {
    if (claim == 0) return;
    for (auto running = decodesInFlight_.begin(); running != decodesInFlight_.end(); ++running) {
        auto& consumers = running->consumers;
        const auto found = std::find_if(consumers.begin(), consumers.end(),
                                        [&](const auto& consumer) { return consumer.first == claim; });
        if (found == consumers.end()) continue;
        consumers.erase(found);
        if (consumers.empty()) {
            running->stop.request_stop();
            decodesInFlight_.erase(running);
        }
        break;
    }
    claim = 0;
}

void PlaybackEngine::stopEveryDecode() {
    for (DecodeInFlight& running : decodesInFlight_) running.stop.request_stop();
    decodesInFlight_.clear();
}

bool PlaybackEngine::decodesAlike(const SongDecodeContext& running, const SongDecodeContext& wanted) const {
    return running.song.durationSeconds == wanted.song.durationSeconds && readsSameMedia(running, wanted);
}

} // namespace cadenzio
