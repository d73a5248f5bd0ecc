// Test fixtures for decoding: a private temporary folder, the ffmpeg and sox tools run
// without a shell, and raw sample files read and written.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace cadenzio::test {

/// A fresh folder under the system's temporary folder, removed with everything in it.
class TempFolder {
public:
    TempFolder();
    ~TempFolder();
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    const std::filesystem::path& path() const { return path_; }
    std::filesystem::path operator/(const std::string& name) const { return path_ / name; }

private:
    std::filesystem::path path_;
};

/// Runs a program found on PATH with the arguments, stdin closed and its output
/// dropped; throws std::runtime_error unless it exits with 0.
void runTool(const std::vector<std::string>& arguments);

/// ffmpeg with quiet logging, no prompts, overwriting, followed by `arguments`.
void ffmpeg(const std::vector<std::string>& arguments);

/// ffmpeg with the input `arguments`, encoding MP3 (256 kbit/s) for a ".mp3" file and
/// FLAC otherwise; written beside `file` and renamed onto it once whole.
void encodeSong(std::vector<std::string> arguments, const std::filesystem::path& file);

/// A video of a still picture whose sound is `seconds` of stereo silence at 48 kHz
/// stored as FLAC: a few hundred kilobytes an hour, which become 23 MB of float WAV
/// a minute when the sound is written out.
std::filesystem::path writeSilentVideo(const std::filesystem::path& file, double seconds);

std::vector<float> readFloats(const std::filesystem::path& path);
std::string readBytes(const std::filesystem::path& path);
void writeBytes(const std::filesystem::path& path, const std::string& bytes);

/// A small media file made once per test process from a recipe of the fixture
/// table ("aac-stereo.mp4", "ac3-51.mp4", "video-only.mov", …; see the source).
const std::filesystem::path& mediaFixture(const std::string& name);

/// Writes `count` tags of one letter, each under a name of its own, into a tag block
/// of the file's own kind, as a tagger would add one, by the file's extension: an
/// INFO list (".wav"), a comment block (".flac"), an ID3v2 tag at the start
/// (".mp3"), an item list (".m4a", whose movie atom ends the file), an ID3 chunk
/// (".aiff"), an information chunk (".caf"), an APE tag at the end (".aac") or a
/// summary list (".w64"). The sound and the file's other tags stay as they are.
void addTags(const std::filesystem::path& file, std::size_t count);

/// Puts the movie atom of an MP4 or QuickTime file, which must end the file, into a
/// compressed movie atom as old QuickTime files store it, with a free atom of
/// `padding` zero bytes added inside it first. The sound stays as it is.
void compressMovie(const std::filesystem::path& file, std::uint64_t padding = 0);

/// An ID3v2.4 tag whose one frame, a user-defined text named `name`, is stored
/// compressed and inflates to `inflatedBytes` bytes.
std::string compressedFrameTag(std::uint64_t inflatedBytes, const std::string& name = "K");
/// Puts `compressedFrameTag(inflatedBytes)` before the file.
void addCompressedFrame(const std::filesystem::path& file, std::uint64_t inflatedBytes);

/// An ID3v2.3 tag that FFmpeg reads otherwise than a reader of version 2.3: its
/// extended header's size reads as 256 bytes in version 2.3 and as 128 to FFmpeg.
/// Where FFmpeg looks for frames it finds a filler frame, then two user-defined
/// texts stored compressed that inflate to `inflatedBytes` bytes each; where a
/// reader of version 2.3 looks, inside the filler, one frame that covers the rest.
std::string id3TagReadTwoWays(std::uint64_t inflatedBytes);

/// Puts an ID3v2 tag where the file's kind keeps one, by its extension: before an
/// MP3 (".mp3") or FLAC (".flac") file, in an "id3 " chunk after the sound of a WAV
/// file (".wav"), in an "ID3 " chunk after the sound of an AIFF file (".aiff").
void addId3Tag(const std::filesystem::path& file, const std::string& tag);

/// Puts ID3v2 tags between the frames of an ADTS stream: after every `frames` frames
/// past the first `skipped` the next of `tags`, while they last.
void interleaveId3Tags(const std::filesystem::path& file, const std::vector<std::string>& tags, std::size_t frames,
                       std::size_t skipped = 0);

/// Adds to the movie atom of an MP4 file, which must end the file, the boxes named,
/// each inside the one before, with a compressed movie atom in the innermost that
/// inflates to user data of one title ("Late") and a free atom of `padding` bytes.
void addCompressedMovieInBoxes(const std::filesystem::path& file, const std::vector<std::string>& boxes,
                               std::uint64_t padding);

/// An M4A file whose tables list `packets` packets of AAC (1024 frames each, 44.1
/// kHz stereo), of one byte each, with an edit list that leaves out the first two
/// as encoders write it: the tables of a song as long as the packets make it.
std::string m4aOfPackets(std::uint32_t packets);

/// Signed little-endian integer samples of `bits` (16 or 24) bits, as raw bytes.
std::string rawLittleEndian(const std::vector<std::int32_t>& samples, int bits);

/// Rewrites the length in frames that a FLAC file (as ffmpeg writes it, the stream
/// information first) states; its sound stays as it is.
void stateFlacLength(const std::filesystem::path& file, std::uint64_t frames);

/// Rewrites the frame count that the Xing or Info header of an MP3 file (as ffmpeg
/// writes it) states; its sound stays as it is.
void stateMp3FrameCount(const std::filesystem::path& file, std::uint32_t frames);

/// An MP3 file of `seconds` of stereo at 44.1 kHz and a variable bit rate, without
/// the header that states its length, whose first `quietSeconds` are near silence
/// and the rest loud noise: FFmpeg guesses its length from the low bit rate of its
/// first frames, at several times what it holds.
void writeMp3OfGuessedLength(const std::filesystem::path& file, int seconds, int quietSeconds);

} // namespace cadenzio::test
