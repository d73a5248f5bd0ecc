// Cost of making and reading sync messages: a transport snapshot, a meter frame,
// a 1 MiB waveform set, and the frame decoder over a long stream in small and large chunks.
#include "core/sync/MeterFrame.hpp"
#include "core/sync/SyncCodec.hpp"
#include "core/sync/SyncFrameDecoder.hpp"
#include "core/sync/SyncFraming.hpp"
#include "core/sync/WaveformSet.hpp"
#include "core/transport/TransportSnapshot.hpp"

#include <benchmark/benchmark.h>

namespace cadenzio {
namespace {

TransportSnapshot snapshot() {
    TransportSnapshot snapshot;
    snapshot.state = TransportState::playing;
    snapshot.samplePosition = 123456789;
    snapshot.playlistIndex = 7;
    snapshot.currentSongID = Uuid::random();
    snapshot.activePlaylistID = Uuid::random();
    snapshot.nextSongIndex = 8;
    snapshot.masterVolume = 0.8;
    return snapshot;
}

// The small offsets move the levels off exact multiples of 1/64 and 1/16 while the highest, about
// 0.9845, stays below 1.
MeterFrame meterFrame() {
    MeterFrame frame;
    for (int i = 0; i < 64; ++i) frame.channelLevels.push_back(static_cast<float>(i) / 64.0f + 0.0001f);
    for (int i = 0; i < 16; ++i) frame.groupPeaks.push_back(static_cast<float>(i) / 16.0f + 0.0002f);
    return frame.quantized();
}

/// Eight tracks of 128 Ki points each: 1 MiB of packed peaks.
WaveformSet megabyteWaveforms() {
    WaveformSet::TrackValues peaks;
    for (int track = 0; track < 8; ++track) {
        std::vector<float> values(128 * 1024);
        // As 37 is odd, the values pass through all 256 steps from 0 to 1 before repeating, and
        // the track number shifts the start. For track 0, point 1 gives 37/255 and point 7 gives
        // 3/255, since 259 wraps round.
        for (std::size_t i = 0; i < values.size(); ++i) values[i] = static_cast<float>((i * 37 + track) % 256) / 255.0f;
        peaks.emplace(Uuid::random(), std::move(values));
    }
    return WaveformSet(Uuid::random(), peaks, {});
}

// Takes the whole way from bytes to value, with a new decoder each time, so its setup counts in
// the decoding benchmarks. The bytes must hold a complete frame; at(0) throws if none came out.
template <class T>
T readMessage(const SyncCodec::Bytes& frame) {
    SyncFrameDecoder decoder;
    auto frames = decoder.append(frame);
    return SyncCodec::payload<T>(SyncCodec::envelope(frames->at(0)));
}

void BM_EncodeSnapshot(benchmark::State& state) {
    // Built once before the loop, so making the random IDs is not timed.
    const TransportSnapshot value = snapshot();
    for (auto _ : state) benchmark::DoNotOptimize(SyncCodec::frame(SyncMessageKind::stateDelta, value));
}
BENCHMARK(BM_EncodeSnapshot);

void BM_DecodeSnapshot(benchmark::State& state) {
    const auto frame = SyncCodec::frame(SyncMessageKind::stateDelta, snapshot());
    for (auto _ : state) benchmark::DoNotOptimize(readMessage<TransportSnapshot>(frame));
}
BENCHMARK(BM_DecodeSnapshot);

void BM_EncodeMeterFrame(benchmark::State& state) {
    const MeterFrame frame = meterFrame();
    for (auto _ : state) benchmark::DoNotOptimize(SyncCodec::frame(SyncMessageKind::meters, frame));
}
BENCHMARK(BM_EncodeMeterFrame);

void BM_DecodeMeterFrame(benchmark::State& state) {
    const auto frame = SyncCodec::frame(SyncMessageKind::meters, meterFrame());
    for (auto _ : state) benchmark::DoNotOptimize(readMessage<MeterFrame>(frame));
}
BENCHMARK(BM_DecodeMeterFrame);

void BM_EncodeWaveformSet1MiB(benchmark::State& state) {
    const WaveformSet set = megabyteWaveforms();
    for (auto _ : state) benchmark::DoNotOptimize(SyncCodec::frame(SyncMessageKind::waveforms, set));
    // Counts the 1 MiB of peaks and not the frame's exact size; decoding uses the same figure, so
    // the two rates can be compared.
    state.SetBytesProcessed(state.iterations() * (1 << 20));
}
BENCHMARK(BM_EncodeWaveformSet1MiB)->Unit(benchmark::kMillisecond);

void BM_DecodeWaveformSet1MiB(benchmark::State& state) {
    const auto frame = SyncCodec::frame(SyncMessageKind::waveforms, megabyteWaveforms());
    for (auto _ : state) benchmark::DoNotOptimize(readMessage<WaveformSet>(frame));
    state.SetBytesProcessed(state.iterations() * (1 << 20));
}
BENCHMARK(BM_DecodeWaveformSet1MiB)->Unit(benchmark::kMillisecond);

/// A stream of 1 KiB frames fed in chunks of one size: the time per byte stays
/// flat as the stream grows.
void BM_FrameDecoderStream(benchmark::State& state, std::size_t chunkSize) {
    const auto totalBytes = static_cast<std::size_t>(state.range(0));
    SyncCodec::Bytes stream;
    // With 1,020 bytes of payload the framing brings each frame to 1 KiB, so a stream of 64 KiB
    // holds 64 whole frames.
    const auto frame = SyncFraming::frame(std::vector<std::uint8_t>(1020, 'x'));
    while (stream.size() < totalBytes) stream.insert(stream.end(), frame.begin(), frame.end());
    for (auto _ : state) {
        SyncFrameDecoder decoder;
        std::size_t frames = 0;
        // The last chunk is cut to what is left: 65,536 bytes in chunks of 1,021 make 64 full ones
        // and one of 192. Many appends complete no frame and add zero.
        for (std::size_t offset = 0; offset < stream.size(); offset += chunkSize)
            frames += decoder.append({stream.data() + offset, std::min(chunkSize, stream.size() - offset)})->size();
        benchmark::DoNotOptimize(frames);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * stream.size()));
    state.SetComplexityN(static_cast<std::int64_t>(stream.size()));
}
// Range steps by its default factor of 8, giving streams of 64 KiB, 512 KiB and 4 MiB for the
// linear fit.
BENCHMARK_CAPTURE(BM_FrameDecoderStream, byteByByte, 1)->Range(1 << 16, 1 << 22)->Complexity(benchmark::oN);
// Three bytes short of a frame, so the cuts drift through the frames and also fall inside their
// headers.
BENCHMARK_CAPTURE(BM_FrameDecoderStream, oddChunks, 1021)->Range(1 << 16, 1 << 22)->Complexity(benchmark::oN);
BENCHMARK_CAPTURE(BM_FrameDecoderStream, fullChunks, 65536)->Range(1 << 16, 1 << 22)->Complexity(benchmark::oN);

} // namespace
} // namespace cadenzio
