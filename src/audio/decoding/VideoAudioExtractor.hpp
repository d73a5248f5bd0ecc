// The sound of a video file: whether it has usable sound, and writing that sound out
// as an audio file. AAC and Apple Lossless sound of one or two channels is copied
// unchanged into an ".m4a" file; any other sound is decoded into a ".wav" file of
// 32-bit float samples at the source rate with at most two channels.
#pragma once

#include "core/localization/LocalizedError.hpp"

#include <filesystem>
#include <stop_token>
#include <string>

namespace cadenzio {

class VideoAudioExtractor {
public:
    enum class Probe { extractable, noAudio, protectedContent, unsupported };

    /// Why writing the sound out failed. Callers put their own sentence around `what()`.
    class ExtractError : public LocalizedError {
    public:
        enum class Code { unreadable, writeFailed };
        explicit ExtractError(Code code);
        Code code() const { return code_; }
        bool operator==(const ExtractError& other) const { return code_ == other.code_; }

    private:
        Code code_;
    };

    /// What the file offers as a source of sound; never fails. A stop requested
    /// meanwhile ends the reading: the answer is `unsupported` then.
    static Probe probe(const std::filesystem::path& url, std::stop_token stop = {});

    /// Writes the sound to `directory`/`baseName` with the extension "m4a" or "wav",
    /// replacing a file of that name, and returns its path. Creates the folder.
    /// The sound's length is judged before anything is written: SoundTooLongError
    /// when a song could not hold it (DecodedSoundLimit), NotEnoughSpaceError when
    /// it would leave the folder's disk with less than its reserve free, beside the
    /// room other writes hold there (DiskReservation); a sound that goes on past
    /// what the video states is written only that far and fails the same way.
    /// A copied sound is judged by its own packets where the video's index lists them,
    /// else (a fragmented MP4) by the sound its stream states, never by the video's size.
    /// Throws ExtractError, or FileError when a file or folder cannot be created or
    /// written, and DecodeStopped as soon as a stop is requested. What it wrote is
    /// removed when it fails.
    static std::filesystem::path extract(const std::filesystem::path& from, const std::filesystem::path& toDirectory,
                                         const std::string& baseName, std::stop_token stop = {});
};

} // namespace cadenzio
