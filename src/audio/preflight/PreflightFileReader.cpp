#include "audio/preflight/PreflightFileReader.hpp"

#include "audio/decoding/DecodeStopped.hpp"
#include "audio/decoding/DecoderError.hpp"
#include "audio/decoding/ffmpeg/AudioStreamReader.hpp"
#include "audio/decoding/ffmpeg/FfmpegHandles.hpp"
#include "audio/midi/StandardMIDIFile.hpp"
#include "audio/preflight/PcmHeaderLength.hpp"
#include "core/io/AtomicFile.hpp"
#include "core/io/SafeRelativePath.hpp"

#include <cmath>
#include <map>
#include <new>
#include <span>

namespace cadenzio {
namespace {

namespace fs = std::filesystem;

/// Thrown out of a decoding loop when a stop is requested.
struct Stopped {};

/// The largest MIDI file read; Standard MIDI Files of a show are far smaller.
constexpr std::uintmax_t maxMIDIFileBytes = 64 * 1024 * 1024;

/// Sound may fall short of the header's length by this share, plus the slack
/// below, before the file counts as cut short: decoders drop encoder delay and
/// padding, and some headers round their length.
constexpr double allowedShortfall = 0.01;
constexpr double allowedShortfallSeconds = 0.25;

/// The header's length of the stream in frames, when the container states it
/// (and does not merely guess it from the bit rate).
std::optional<std::int64_t> statedFrames(media::AudioStreamReader& reader) {
    if (reader.input().context()->duration_estimation_method == AVFMT_DURATION_FROM_BITRATE) return std::nullopt;
    return reader.estimatedFrames();
}

bool fallsShort(std::int64_t decoded, std::int64_t stated, int sampleRate) {
    const double allowed = static_cast<double>(stated) * allowedShortfall + allowedShortfallSeconds * sampleRate;
    return static_cast<double>(decoded) + allowed < static_cast<double>(stated);
}

/// Decodes the first sound stream to its end without keeping the sound.
PreflightFileStatus soundStatus(media::AudioStreamReader& reader, const std::stop_token& stop) {
    const std::optional<std::int64_t> stated = statedFrames(reader);
    const int sourceRate = reader.parameters().sample_rate;
    std::vector<float> samples;
    const auto outcome = reader.decodeAll({}, samples, [&stop](std::vector<float>& piece, int) {
        piece.clear();
        if (stop.stop_requested()) throw Stopped{};
    });
    if (outcome.readFailed || outcome.damagedPackets > 0 || outcome.decodedFrames == 0 || reader.input().isProtected())
        return PreflightFileStatus::unreadable;
    if (stated && outcome.sourceSampleRate == sourceRate && fallsShort(outcome.decodedFrames, *stated, sourceRate))
        return PreflightFileStatus::unreadable;
    return PreflightFileStatus::ok;
}

/// Reads every packet of a file without sound; a stated length must be reached.
PreflightFileStatus packetStatus(media::MediaInput& input, const std::stop_token& stop) {
    media::PacketPtr packet(av_packet_alloc());
    if (!packet) throw std::bad_alloc();
    std::int64_t packets = 0;
    while (input.read(packet.get())) {
        ++packets;
        if (stop.stop_requested()) throw Stopped{};
    }
    if (packets == 0 || input.isProtected()) return PreflightFileStatus::unreadable;
    return PreflightFileStatus::ok;
}

PreflightFileStatus mediaStatus(const fs::path& path, TrackKind kind, const std::stop_token& stop) {
    if (kind != TrackKind::video && PcmHeaderLength::isCutShort(path)) return PreflightFileStatus::unreadable;
    media::MediaInput input(path, stop);
    if (kind == TrackKind::video && !input.firstAudioStream()) return packetStatus(input, stop);
    media::AudioStreamReader reader(std::move(input));
    return soundStatus(reader, stop);
}

PreflightFileStatus midiStatus(const fs::path& path) {
    std::error_code error;
    const std::uintmax_t size = fs::file_size(path, error);
    if (error || size > maxMIDIFileBytes) return PreflightFileStatus::unreadable;
    const std::optional<std::string> bytes = readWholeFile(path);
    if (!bytes) return PreflightFileStatus::missing;
    const std::span<const std::uint8_t> data(reinterpret_cast<const std::uint8_t*>(bytes->data()), bytes->size());
    return StandardMIDIFile::read(data) ? PreflightFileStatus::ok : PreflightFileStatus::unreadable;
}

} // namespace

std::optional<PreflightFileStatus> PreflightFileReader::read(const PreflightFile& file, const fs::path& mediaFolder,
                                                             std::stop_token stop) {
    if (stop.stop_requested()) return std::nullopt;
    const std::optional<fs::path> path = SafeRelativePath::join(mediaFolder, file.relativePath);
    std::error_code error;
    const fs::file_status status = path ? fs::status(*path, error) : fs::file_status{};
    if (!path || status.type() == fs::file_type::not_found) return PreflightFileStatus::missing;
    if (error || status.type() != fs::file_type::regular) return PreflightFileStatus::unreadable;
    try {
        if (file.kind == TrackKind::midi) return midiStatus(*path);
        return mediaStatus(*path, file.kind, stop);
    } catch (const Stopped&) {
        return std::nullopt;
    } catch (const DecodeStopped&) {
        return std::nullopt;
    } catch (const FileError&) {
        return PreflightFileStatus::unreadable;
    } catch (const DecoderError&) {
        return PreflightFileStatus::unreadable;
    } catch (const std::bad_alloc&) {
        return PreflightFileStatus::unreadable;
    }
}

PreflightFileReader::Outcome PreflightFileReader::readAll(const std::vector<PreflightFile>& files,
                                                          const fs::path& mediaFolder, std::stop_token stop,
                                                          const Progress& progress) {
    Outcome outcome;
    // The show file chooses the paths: ordered, each costs log n comparisons
    // whatever they are, where a hash table takes quadratic time over paths chosen
    // to hash alike.
    std::map<std::string, PreflightFileStatus> byPath;
    const auto total = static_cast<std::int64_t>(files.size());
    for (std::int64_t done = 0; done < total; ++done) {
        const PreflightFile& file = files[static_cast<std::size_t>(done)];
        if (progress) progress(done, total, file);
        // The kind decides how a file is read, so a path is shared only within a kind.
        const std::string key = std::string(file.kind.rawValue()) + '/' + file.relativePath;
        std::optional<PreflightFileStatus> status;
        if (const auto known = byPath.find(key); known != byPath.end()) {
            status = known->second;
        } else {
            status = read(file, mediaFolder, stop);
            if (status) byPath.emplace(key, *status);
        }
        if (!status) {
            outcome.stopped = true;
            break;
        }
        outcome.fileStatus[file.trackID] = *status;
    }
    return outcome;
}

} // namespace cadenzio
