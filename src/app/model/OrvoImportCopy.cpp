#include "app/model/OrvoImportCopy.hpp"

#include "app/model/OrvoSideFolders.hpp"
#include "audio/decoding/AudioFileReader.hpp"
#include "audio/decoding/DecodedSoundLimit.hpp"
#include "audio/decoding/SoundTooLongError.hpp"
#include "audio/decoding/VideoAudioExtractor.hpp"
#include "core/import/MediaImport.hpp"
#include "core/io/FailureReason.hpp"
#include "core/tags/AudioTagReader.hpp"
#include "core/text/UnicodeText.hpp"

#include <algorithm>
#include <exception>
#include <system_error>

namespace cadenzio::OrvoImportCopy {

namespace fs = std::filesystem;

namespace {

/// A side folder beside the working folder for the sound written out of a video:
/// held while it is in use and removed with everything in it when this goes out
/// of scope; one that a quit leaves behind goes when the application starts.
class SoundFolder {
public:
    explicit SoundFolder(const fs::path& workingFolder)
        : made_(OrvoSideFolders::make(workingFolder, OrvoSideFolders::Purpose::sound)) {}
    ~SoundFolder() {
        std::error_code ignored;
        fs::remove_all(made_.path, ignored);
    }
    SoundFolder(const SoundFolder&) = delete;
    SoundFolder& operator=(const SoundFolder&) = delete;

    const fs::path& path() const { return made_.path; }

private:
    OrvoSideFolders::Made made_;
};

/// Its length in frames; throws SoundTooLongError when a song could not hold its
/// sound, in `heldChannels` channels at most, decoded at the playback rate. A
/// length the file does not state is counted, as far as a song could hold it.
std::int64_t judgedFrames(AudioFileReader& reader, std::int64_t heldChannels, double playbackSampleRate) {
    const std::int64_t channels = std::min(reader.channelCount(), heldChannels);
    if (const std::optional<std::int64_t> stated = reader.statedFrames()) {
        DecodedSoundLimit::judge(*stated, reader.sampleRate(), channels, playbackSampleRate);
        return *stated;
    }
    const std::int64_t held = DecodedSoundLimit::frames(channels);
    const auto fitting = static_cast<std::int64_t>(static_cast<double>(held) * reader.sampleRate() / playbackSampleRate);
    const std::int64_t counted = reader.countedFrames(fitting);
    if (counted > fitting) throw SoundTooLongError::ofUnstatedLength(static_cast<double>(held) / playbackSampleRate);
    return counted;
}

/// A video's sound is held in one or two channels.
constexpr std::int64_t videoSoundChannels = 2;

} // namespace

std::string title(const fs::path& url) { return replacingInvalidUtf8(url.stem().string()); }

Outcome copy(const fs::path& url, bool isVideo, const fs::path& workingFolder, double playbackSampleRate,
             std::stop_token stop) {
    try {
        std::optional<SoundFolder> temporary;
        fs::path source = url;
        if (isVideo) {
            // Judged before anything is written out.
            AudioFileReader sound(url, stop);
            judgedFrames(sound, videoSoundChannels, playbackSampleRate);
            temporary.emplace(workingFolder);
            source = VideoAudioExtractor::extract(url, temporary->path(), title(url), stop);
        }
        Copied copied;
        {
            AudioFileReader reader(source, stop);
            const std::int64_t frames = judgedFrames(reader, reader.channelCount(), playbackSampleRate);
            copied.channelCount = reader.channelCount();
            copied.durationSeconds = static_cast<double>(frames) / reader.sampleRate();
        }
        // The sound written out is ours to move; an offered file is copied.
        copied.mediaRelativePath = isVideo ? MediaImport::moveMediaFile(source, workingFolder)
                                           : MediaImport::importAudioFile(source, workingFolder);
        copied.tags = AudioTagReader::read(url);
        return {std::move(copied), {}};
    } catch (const std::exception& error) {
        return {std::nullopt, fileFailureText(url, error)};
    }
}

} // namespace cadenzio::OrvoImportCopy
