#include "app/model/OrvoImportCopy.hpp"

#include "audio/decoding/AudioFileReader.hpp"
#include "audio/decoding/VideoAudioExtractor.hpp"
#include "core/foundation/Uuid.hpp"
#include "core/import/MediaImport.hpp"
#include "core/io/FailureReason.hpp"
#include "core/tags/AudioTagReader.hpp"
#include "core/text/UnicodeText.hpp"

#include <exception>
#include <system_error>

namespace cadenzio::OrvoImportCopy {

namespace fs = std::filesystem;

namespace {

/// A folder that is removed with everything in it when this goes out of scope.
class TemporaryFolder {
public:
    TemporaryFolder() : path_(fs::temp_directory_path() / ("video-sound-" + Uuid::random().string())) {}
    ~TemporaryFolder() {
        std::error_code ignored;
        fs::remove_all(path_, ignored);
    }
    TemporaryFolder(const TemporaryFolder&) = delete;
    TemporaryFolder& operator=(const TemporaryFolder&) = delete;

    const fs::path& path() const { return path_; }

private:
    fs::path path_;
};

} // namespace

std::string title(const fs::path& url) { return replacingInvalidUtf8(url.stem().string()); }

Outcome copy(const fs::path& url, bool isVideo, const fs::path& workingFolder, std::stop_token stop) {
    try {
        std::optional<TemporaryFolder> temporary;
        fs::path source = url;
        if (isVideo) {
            temporary.emplace();
            source = VideoAudioExtractor::extract(url, temporary->path(), title(url));
        }
        Copied copied;
        {
            AudioFileReader reader(source, std::move(stop));
            copied.channelCount = reader.channelCount();
            copied.durationSeconds = static_cast<double>(reader.frames()) / reader.sampleRate();
        }
        copied.mediaRelativePath = MediaImport::importAudioFile(source, workingFolder);
        copied.tags = AudioTagReader::read(url);
        return {std::move(copied), {}};
    } catch (const std::exception& error) {
        return {std::nullopt, fileFailureText(url, error)};
    }
}

} // namespace cadenzio::OrvoImportCopy
