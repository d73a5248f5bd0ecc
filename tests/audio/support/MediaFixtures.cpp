/*
 * Makes the media that decoding tests read, in two ways: ordinary files come from ffmpeg run as a
 * child process, and unusual tags, headers and tables are put together byte by byte. The functions
 * that edit a file read it whole into a string, change the string and write it back. Blocks are
 * built from the inside out, because a size field can be written only once its payload is
 * finished. Edits of MP4 files touch just the movie atom at the end, so the sound before it keeps
 * the offsets that the sample tables state.
 */
#include "audio/support/MediaFixtures.hpp"

#include "core/text/Format.hpp"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>
#include <zlib.h>

#include <algorithm>
#include <atomic>
#include <cstring>
#include <fstream>
#include <iterator>
#include <map>
#include <stdexcept>

extern "C" {
#include <libavutil/log.h>
}

// POSIX leaves this declaration to the program; runTool passes it on so that the child gets this
// process's environment.
extern char** environ;

namespace cadenzio::test {

TempFolder::TempFolder() {
    static std::atomic<int> counter{0};
    // The process id keeps test processes that run at once apart, the counter the folders within
    // one process. An id can come round again, so a folder left by an earlier process is cleared
    // first.
    path_ = std::filesystem::temp_directory_path() /
            ("cadenzio-audio-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
    std::filesystem::remove_all(path_);
    std::filesystem::create_directories(path_);
}

TempFolder::~TempFolder() {
    // With an error code remove_all reports a failure instead of throwing it, which would end the
    // process from inside a destructor.
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
}

void runTool(const std::vector<std::string>& arguments) {
    // The pointers lead into the strings of `arguments`, which outlive the call. The list has to
    // hold at least the program's name, and the null pointer marks its end for the child.
    std::vector<char*> argv;
    for (const auto& argument : arguments) argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // Descriptors 0 and 1 are redirected but 2 is not, so the tool's error messages still reach
    // the test's output.
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    pid_t pid = 0;
    const int spawned = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    // posix_spawnp returns the error number instead of setting errno.
    if (spawned != 0) throw std::runtime_error("cannot start " + arguments[0] + ": " + std::strerror(spawned));
    int status = 0;
    // A signal can interrupt the wait before the child has ended; the wait then starts again.
    while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    // A child ended by a signal has no exit code, so that case is tested first and counts as a
    // failure.
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        std::string line;
        for (const auto& argument : arguments) line += argument + " ";
        throw std::runtime_error("failed: " + line);
    }
}

void ffmpeg(const std::vector<std::string>& arguments) {
    std::vector<std::string> line = {"ffmpeg", "-hide_banner", "-loglevel", "error", "-nostdin", "-y"};
    line.insert(line.end(), arguments.begin(), arguments.end());
    runTool(line);
}

void encodeSong(std::vector<std::string> arguments, const std::filesystem::path& file) {
    // The extension is repeated after ".part" because ffmpeg picks the container by it: "a.mp3" is
    // written as "a.mp3.part.mp3". If ffmpeg fails, the exception comes before the rename and
    // nothing appears under the final name.
    const std::filesystem::path partial = file.string() + ".part" + file.extension().string();
    if (file.extension() == ".mp3") {
        for (const char* option : {"-c:a", "libmp3lame", "-b:a", "256k"}) arguments.emplace_back(option);
    } else {
        for (const char* option : {"-c:a", "flac"}) arguments.emplace_back(option);
    }
    arguments.push_back(partial.string());
    ffmpeg(arguments);
    std::filesystem::rename(partial, file);
}

std::filesystem::path writeSilentVideo(const std::filesystem::path& file, double seconds) {
    // Both sources are endless, so "-t" sets the length. One tiny picture a second and sound
    // frames of 16384 samples keep the packets few: an hour has 3600 pictures and about 10547
    // sound frames, each about 0.34 s long.
    ffmpeg({"-f",
            "lavfi",
            "-i",
            "color=c=black:s=16x16:r=1",
            "-f",
            "lavfi",
            "-i",
            "anullsrc=r=48000:cl=stereo:nb_samples=16384",
            "-t",
            formatFixed(seconds, 3),
            "-c:v",
            "mpeg4",
            "-c:a",
            "flac",
            "-compression_level",
            "0",
            "-frame_size",
            "16384",
            "-strict",
            "-2",
            file.string()});
    return file;
}

std::string readBytes(const std::filesystem::path& path) {
    std::ifstream file(path, std::ios::binary);
    if (!file) throw std::runtime_error("cannot read " + path.string());
    return {std::istreambuf_iterator<char>(file), {}};
}

void writeBytes(const std::filesystem::path& path, const std::string& bytes) {
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    if (!file) throw std::runtime_error("cannot write " + path.string());
}

std::vector<float> readFloats(const std::filesystem::path& path) {
    const std::string bytes = readBytes(path);
    // The division drops an incomplete value at the end: 10 bytes give 2 floats. The bytes are
    // taken in the machine's own order.
    std::vector<float> values(bytes.size() / sizeof(float));
    std::memcpy(values.data(), bytes.data(), values.size() * sizeof(float));
    return values;
}

namespace {

// FFmpeg's own messages about the damaged files the tests feed it are only noise.
const bool ffmpegQuiet = [] {
    // Runs while the program's static objects are set up, so no test has to call it. The level
    // holds for the FFmpeg libraries in this process; the ffmpeg child processes get theirs from
    // the command line.
    av_log_set_level(AV_LOG_QUIET);
    return true;
}();

const std::string video = "color=c=gray:s=32x32:r=10:d=0.5";
// The channels carry tones of different pitch, so a test can tell them apart after decoding,
// swapped or mixed ones included.
const std::string stereo44 = "aevalsrc=0.5*sin(2*PI*440*t)|0.3*sin(2*PI*660*t):s=44100:d=0.5";
const std::string mono44 = "aevalsrc=0.5*sin(2*PI*440*t):s=44100:d=0.5";
// In the 5.1 order the fourth channel is the low-frequency one; it has the 60 Hz tone.
const std::string surround48 = "aevalsrc=0.5*sin(2*PI*440*t)|0.4*sin(2*PI*550*t)|0.3*sin(2*PI*660*t)|"
                               "0.1*sin(2*PI*60*t)|0.2*sin(2*PI*770*t)|0.2*sin(2*PI*880*t):s=48000:d=0.5:c=5.1";

std::vector<std::string> withVideo(const std::string& sound, std::vector<std::string> codecs) {
    std::vector<std::string> arguments = {"-f", "lavfi", "-i", video, "-f", "lavfi", "-i", sound, "-c:v", "mpeg4"};
    arguments.insert(arguments.end(), codecs.begin(), codecs.end());
    arguments.push_back("-shortest");
    return arguments;
}

// Returns the command line without the output path, which mediaFixture appends. ffmpeg applies
// output options to the path that follows them, so anything added to a recipe has to come before
// it.
std::vector<std::string> recipe(const std::string& name) {
    if (name == "aac-stereo.mp4") return withVideo(stereo44, {"-c:a", "aac"});
    if (name == "aac-6ch.mp4") return withVideo(surround48, {"-c:a", "aac"});
    if (name == "ac3-51.mp4") return withVideo(surround48, {"-c:a", "ac3"});
    if (name == "alac-stereo.mov") return withVideo(stereo44, {"-c:a", "alac"});
    if (name == "mp3-mono.mp4") return withVideo(mono44, {"-c:a", "libmp3lame"});
    if (name == "aac-mono.m4a") return {"-f", "lavfi", "-i", mono44, "-c:a", "aac"};
    if (name == "video-only.mov") return {"-f", "lavfi", "-i", video, "-c:v", "mpeg4"};
    if (name == "encrypted.mp4") {
        auto arguments = withVideo(stereo44, {"-c:a", "aac"});
        for (const char* option :
             {"-encryption_scheme", "cenc-aes-ctr", "-encryption_key", "00112233445566778899aabbccddeeff",
              "-encryption_kid", "ffeeddccbbaa99887766554433221100"})
            arguments.push_back(option);
        return arguments;
    }
    throw std::invalid_argument("no fixture recipe for " + name);
}

} // namespace

// The folder and the map last until the process exits, and map entries do not move, so a returned
// reference stays good that long. A fixture enters the map only after it was made: if making it
// throws, the next call tries again. The map has no lock, so calls have to come from one thread at
// a time.
const std::filesystem::path& mediaFixture(const std::string& name) {
    static TempFolder folder;
    static std::map<std::string, std::filesystem::path> made;
    if (auto found = made.find(name); found != made.end()) return found->second;
    const std::filesystem::path path = folder / name;
    if (name == "video-only.avi") {
        // The content stays QuickTime, so the name and the container disagree. The inner call
        // makes the source first if no test has asked for it yet.
        std::filesystem::copy_file(mediaFixture("video-only.mov"), path);
    } else if (name == "not-media.mp4") {
        writeBytes(path, "This is a text file, not a video.\n");
    } else {
        auto arguments = recipe(name);
        arguments.push_back(path.string());
        ffmpeg(arguments);
    }
    return made.emplace(name, path).first->second;
}

namespace {

// The lowest byte comes first: 258 in 4 bytes is 02 01 00 00. Bits above the width are dropped,
// and the width may be at most 8.
std::string littleEndian(std::uint64_t value, int bytes) {
    std::string out;
    for (int i = 0; i < bytes; ++i) out += static_cast<char>(value >> (8 * i));
    return out;
}

// The highest byte comes first: 258 in 4 bytes is 00 00 01 02. Bits above the width are dropped
// here too.
std::string bigEndian(std::uint64_t value, int bytes) {
    std::string out;
    for (int i = bytes - 1; i >= 0; --i) out += static_cast<char>(value >> (8 * i));
    return out;
}

// ID3v2 sizes keep seven bits in a byte with the top bit clear, so that a size cannot look like an
// MPEG sync mark. 300 is 2 * 128 + 44 and becomes 00 00 02 2C. Values of 2^28 and more lose their
// high bits.
std::string syncsafe(std::uint32_t value) {
    std::string out;
    for (int shift = 21; shift >= 0; shift -= 7) out += static_cast<char>((value >> shift) & 0x7F);
    return out;
}

std::uint64_t readBigEndian(const std::string& bytes, std::size_t at, int count) {
    std::uint64_t value = 0;
    // at() throws std::out_of_range when the bytes end too early. The cast keeps bytes from 0x80
    // up from being widened as negative numbers.
    for (int i = 0; i < count; ++i) value = value << 8 | static_cast<unsigned char>(bytes.at(at + i));
    return value;
}

/// A name of four capital letters for each index below 26^4.
std::string fourLetters(std::size_t index) {
    std::string name;
    // The lowest digit comes first: 0 gives AAAA, 1 gives BAAA and 27 gives BBAA.
    for (int i = 0; i < 4; ++i, index /= 26) name += static_cast<char>('A' + index % 26);
    return name;
}

std::string tagName(std::size_t index) { return "K" + std::to_string(index); }

// Builds an ID3v2.4 tag of user-defined text frames. The data starts with 3 for UTF-8, then come
// the name, a zero and the text: 5 bytes for "K0", 15 with the frame header. Neither the frame's
// size nor the tag's counts its own ten-byte header, so a tag of one frame states 15 and is 25
// bytes long.
std::string id3Tag(std::size_t count) {
    std::string frames;
    for (std::size_t i = 0; i < count; ++i) {
        const std::string data = '\3' + tagName(i) + std::string(1, '\0') + "a";
        frames += "TXXX" + syncsafe(static_cast<std::uint32_t>(data.size())) + std::string(2, '\0') + data;
    }
    return "ID3" + std::string{'\4', '\0', '\0'} + syncsafe(static_cast<std::uint32_t>(frames.size())) + frames;
}

// The size counts the size and type fields as well: a payload of 5 bytes states 13. It has 32
// bits, so the whole atom must stay below 4 GiB.
std::string mp4Atom(const std::string& type, const std::string& payload) {
    return bigEndian(8 + payload.size(), 4) + type + payload;
}

std::string withTags(const std::string& file, const std::string& extension, std::size_t count) {
    if (extension == ".wav") {
        std::string info = "INFO";
        for (std::size_t i = 0; i < count; ++i) info += fourLetters(i) + littleEndian(2, 4) + "a" + '\0';
        std::string tagged = file + "LIST" + littleEndian(info.size(), 4) + info;
        // The RIFF size leaves out the first eight bytes, the "RIFF" mark and the size itself. An
        // entry of the list takes 10 bytes, an even number, so no padding is needed between
        // entries.
        return tagged.replace(4, 4, littleEndian(tagged.size() - 8, 4));
    }
    if (extension == ".flac") {
        // After the stream information block, which ends the metadata no more.
        std::string comments = littleEndian(6, 4) + "tagger" + littleEndian(count, 4);
        for (std::size_t i = 0; i < count; ++i) {
            const std::string comment = tagName(i) + "=a";
            comments += littleEndian(comment.size(), 4) + comment;
        }
        // Byte 4 opens the first block's header: its top bit marks the last metadata block. The
        // stream information must be that first block, as 42 is the 4 bytes of "fLaC", 4 of header
        // and 34 of data. The new block of type 4 goes right behind it and takes over the mark,
        // 0x84 instead of 0x04, if the stream information had it.
        const bool streamInfoLast = static_cast<unsigned char>(file.at(4)) & 0x80;
        std::string tagged = file;
        tagged[4] = static_cast<char>(tagged[4] & 0x7F);
        return tagged.insert(42, static_cast<char>(streamInfoLast ? 0x84 : 0x04) + bigEndian(comments.size(), 3) +
                                     comments);
    }
    if (extension == ".mp3") return id3Tag(count) + file;
    if (extension == ".m4a") {
        // An item of type "----" is named by the two atoms "mean" and "name" inside it, and the 1
        // that opens "data" marks the value as UTF-8 text. The four zero bytes in front of the
        // first two are version and flags.
        std::string items;
        for (std::size_t i = 0; i < count; ++i)
            items += mp4Atom("----", mp4Atom("mean", std::string(4, '\0') + "com.apple.iTunes") +
                                         mp4Atom("name", std::string(4, '\0') + tagName(i)) +
                                         mp4Atom("data", bigEndian(1, 4) + std::string(4, '\0') + "a"));
        const std::string handler = mp4Atom("hdlr", std::string(8, '\0') + "mdirappl" + std::string(9, '\0'));
        const std::string userData =
            mp4Atom("udta", mp4Atom("meta", std::string(4, '\0') + handler + mp4Atom("ilst", items)));
        // Steps from atom to atom by their sizes and stops at the one that reaches the end of the
        // file.
        std::size_t at = 0;
        while (at + readBigEndian(file, at, 4) < file.size()) at += readBigEndian(file, at, 4);
        if (file.compare(at + 4, 4, "moov") != 0) throw std::invalid_argument("the movie atom does not end the file");
        std::string tagged = file + userData;
        // The user data was appended behind the movie atom; enlarging that atom's size is what
        // puts it inside.
        return tagged.replace(at, 4, bigEndian(tagged.size() - at, 4));
    }
    if (extension == ".aiff") {
        std::string id3 = id3Tag(count);
        // AIFF chunks start at even offsets. The zero is added before the chunk's size is taken,
        // so the chunk counts it while the tag's own size does not: a tag of 25 bytes makes a
        // chunk of 26.
        if (id3.size() % 2 != 0) id3 += '\0';
        std::string tagged = file + "ID3 " + bigEndian(id3.size(), 4) + id3;
        return tagged.replace(4, 4, bigEndian(tagged.size() - 8, 4));
    }
    // A CAF file states no total size, so nothing before the new chunk has to change. Names and
    // values end with a zero, and the chunk's size takes 8 bytes.
    if (extension == ".caf") {
        std::string info = bigEndian(count, 4);
        for (std::size_t i = 0; i < count; ++i) info += tagName(i) + std::string(1, '\0') + "a" + '\0';
        return file + "info" + bigEndian(info.size(), 8) + info;
    }
    if (extension == ".aac") {
        std::string items;
        for (std::size_t i = 0; i < count; ++i)
            items += littleEndian(1, 4) + littleEndian(0, 4) + tagName(i) + '\0' + "a";
        // Header and footer of an APE tag differ just in their flags: the top bit says that the
        // tag has a header, and 0x20000000 marks the header itself. The size counts the items and
        // the 32-byte footer but not the header: one item "K0" takes 12 bytes, so both state 44.
        const auto frame = [&](std::uint32_t flags) {
            return "APETAGEX" + littleEndian(2000, 4) + littleEndian(items.size() + 32, 4) + littleEndian(count, 4) +
                   littleEndian(flags, 4) + std::string(8, '\0');
        };
        return file + frame(0xA0000000) + items + frame(0x80000000);
    }
    if (extension == ".w64") {
        const std::string summaryList = {'\xBC', '\x94', '\x5F', '\x92', '\x5A', '\x52', '\xD2', '\x11',
                                         '\x86', '\xDC', '\x00', '\xC0', '\x4F', '\x8E', '\xDB', '\x8A'};
        std::string list = littleEndian(count, 4);
        for (std::size_t i = 0; i < count; ++i) list += fourLetters(i) + littleEndian(2, 4) + "a" + '\0';
        // The chunk's size includes its 16-byte id and the 8 bytes of the size itself. The zeros
        // that fill the chunk up to a multiple of 8 are not counted: one tag makes a list of 14
        // bytes, a stated size of 38 and 40 bytes in the file.
        std::string chunk = summaryList + littleEndian(24 + list.size(), 8) + list;
        chunk.resize((chunk.size() + 7) / 8 * 8, '\0');
        return file + chunk;
    }
    throw std::invalid_argument("no tag block for " + extension);
}

} // namespace

void addTags(const std::filesystem::path& file, std::size_t count) {
    // The new bytes are complete before writeBytes empties the file, so an extension without a tag
    // block throws and leaves the file as it was.
    writeBytes(file, withTags(readBytes(file), file.extension().string(), count));
}

namespace {

/// zlib's bytes of `prefix` followed by `count` bytes of `filler`, made piece by
/// piece so that what inflates to gigabytes is never held whole.
std::string zlibCompressed(const std::string& prefix, std::uint64_t count, char filler = '\0') {
    // The zeroed structure makes zlib use its default allocator; deflateInit reads those fields.
    z_stream stream{};
    if (deflateInit(&stream, Z_BEST_COMPRESSION) != Z_OK) throw std::runtime_error("zlib does not start");
    std::string out;
    const std::string piece(1 << 20, filler);
    std::string buffer(1 << 16, '\0');
    // Hands one piece to zlib and collects what comes out. A full output buffer means that more
    // may be waiting, so deflate is called again until it leaves room, by which time the input is
    // used up. The final call goes on until zlib reports the end of the stream.
    const auto feed = [&](const char* data, std::size_t size, int flush) {
        stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data));
        stream.avail_in = static_cast<uInt>(size);
        int result = Z_OK;
        do {
            stream.next_out = reinterpret_cast<Bytef*>(buffer.data());
            stream.avail_out = static_cast<uInt>(buffer.size());
            result = deflate(&stream, flush);
            out.append(buffer.data(), buffer.size() - stream.avail_out);
        } while (stream.avail_out == 0 || (flush == Z_FINISH && result != Z_STREAM_END));
    };
    feed(prefix.data(), prefix.size(), Z_NO_FLUSH);
    // One piece of 1 MiB is fed again and again: 2.5 MiB of filler take three rounds, the last
    // with half a piece.
    for (std::uint64_t left = count; left > 0;) {
        const auto take = static_cast<std::size_t>(std::min<std::uint64_t>(left, piece.size()));
        feed(piece.data(), take, Z_NO_FLUSH);
        left -= take;
    }
    feed(nullptr, 0, Z_FINISH);
    deflateEnd(&stream);
    return out;
}

/// The data of a user-defined text named `name` that inflates to `inflatedBytes`
/// bytes, stored compressed with the inflated size before it: the frame flags
/// 00 09 say so in FFmpeg's reading of versions 2.3 and 2.4 alike.
std::string compressedTextData(const std::string& name, std::uint64_t inflatedBytes) {
    // The text's encoding, name and closing zero count toward the inflated size: for "K" they take
    // 3 bytes, so 1000 bytes inflate to them and 997 letters. `inflatedBytes` must not be smaller
    // than this head, or the unsigned subtraction wraps round.
    const std::string head = '\3' + name + '\0';
    return bigEndian(inflatedBytes, 4) + zlibCompressed(head, inflatedBytes - head.size(), 'a');
}

// `bodySize` leaves out these ten bytes and has to stay below 2^28 to fit the syncsafe field.
std::string id3Header(char version, char flags, std::size_t bodySize) {
    return "ID3" + std::string{version, '\0', flags} + syncsafe(static_cast<std::uint32_t>(bodySize));
}

/// Inserts `chunk` at the end of a RIFF or FORM file and counts it in the file's size.
std::string withChunk(std::string file, const std::string& chunk, bool bigEndianSize) {
    file += chunk;
    const std::uint64_t size = file.size() - 8;
    return file.replace(4, 4, bigEndianSize ? bigEndian(size, 4) : littleEndian(size, 4));
}

/// Where the atom of `type` at the top level of the file starts; it must end the file.
std::size_t lastAtom(const std::string& bytes, const std::string& type) {
    // Expects plain 32-bit sizes from the first byte of the file on, as mp4Atom writes them.
    std::size_t at = 0;
    while (at + readBigEndian(bytes, at, 4) < bytes.size()) at += readBigEndian(bytes, at, 4);
    if (bytes.compare(at + 4, 4, type) != 0) throw std::invalid_argument("the " + type + " atom does not end the file");
    return at;
}

} // namespace

void compressMovie(const std::filesystem::path& file, std::uint64_t padding) {
    const std::string bytes = readBytes(file);
    const std::size_t at = lastAtom(bytes, "moov");
    std::string movie = bytes.substr(at);
    // The free atom goes inside the movie atom, so the movie's size has to grow with it: a movie
    // of 1000 bytes with a padding of 4096 becomes 1000 + 8 + 4096 = 5104. Just the free atom's
    // header is appended here; its zero bytes come from zlibCompressed, which makes them piece by
    // piece.
    const std::uint64_t inflated = movie.size() + (padding > 0 ? 8 + padding : 0);
    if (padding > 0) movie.replace(0, 4, bigEndian(inflated, 4)) += bigEndian(8 + padding, 4) + "free";
    const std::string packed = zlibCompressed(movie, padding);
    writeBytes(file, bytes.substr(0, at) +
                         mp4Atom("moov", mp4Atom("cmov", mp4Atom("dcom", "zlib") +
                                                             mp4Atom("cmvd", bigEndian(inflated, 4) + packed))));
}

std::string compressedFrameTag(std::uint64_t inflatedBytes, const std::string& name) {
    // The frame's size counts the data as stored, with the four bytes of the inflated size in
    // front. The inflated size itself stands nowhere else in the tag.
    const std::string data = compressedTextData(name, inflatedBytes);
    const std::string frame =
        "TXXX" + syncsafe(static_cast<std::uint32_t>(data.size())) + std::string{'\0', '\x09'} + data;
    // Padding after the frame: FFmpeg tells a frame's size by what follows it.
    const std::string body = frame + std::string(16, '\0');
    return id3Header('\4', '\0', body.size()) + body;
}

void addCompressedFrame(const std::filesystem::path& file, std::uint64_t inflatedBytes) {
    writeBytes(file, compressedFrameTag(inflatedBytes) + readBytes(file));
}

std::string id3TagReadTwoWays(std::uint64_t inflatedBytes) {
    // Frame sizes are plain big-endian numbers in version 2.3, not syncsafe ones as in
    // compressedFrameTag.
    const auto frame = [](const std::string& id, const std::string& flags, const std::string& data) {
        return id + bigEndian(data.size(), 4) + flags + data;
    };
    const std::string data = compressedTextData("K", inflatedBytes);
    const std::string compressed = frame("TXXX", std::string{'\0', '\x09'}, data) +
                                   frame("TXXX", std::string{'\0', '\x09'}, data) + std::string(16, '\0');
    // The extended header's size: 256 bytes after it as version 2.3 reads it, 128
    // as FFmpeg does. FFmpeg's frames start at 4 + 128, a reader's of version 2.3
    // at 4 + 256, inside FFmpeg's first frame (10 bytes of header, then 128 of
    // data), and its one frame there runs to the tag's end.
    const std::string hidden = frame("XFIL", std::string(2, '\0'), std::string(compressed.size(), '\0'));
    std::string filler(128, '\0');
    // Just the header of `hidden` is used, and its size is that of `compressed`. In the body the
    // filler's frame starts at 132 and its data runs from 142 to 270, so the last ten bytes start
    // at 260, which is 4 + 256. The data of the hidden frame is then what follows the filler: both
    // compressed frames and the padding.
    filler.replace(filler.size() - 10, 10, hidden.substr(0, 10));
    const std::string body = std::string{'\0', '\0', '\1', '\0'} + std::string(128, '\0') +
                             frame("XFIL", std::string(2, '\0'), filler) + compressed;
    // The flag 0x40 announces the extended header; without it the four size bytes would be read as
    // the start of a frame.
    return id3Header('\3', '\x40', body.size()) + body;
}

void addId3Tag(const std::filesystem::path& file, const std::string& tag) {
    const std::string extension = file.extension().string();
    const std::string bytes = readBytes(file);
    // Chunks in WAV and AIFF files take an even number of bytes. Here the chunk states the tag's
    // true length and the added zero follows uncounted: 25 bytes are stated and 26 stored. The
    // total size that withChunk writes does count it.
    std::string padded = tag;
    if (padded.size() % 2 != 0) padded += '\0';
    if (extension == ".mp3" || extension == ".flac") {
        writeBytes(file, tag + bytes);
    } else if (extension == ".wav") {
        writeBytes(file, withChunk(bytes, "id3 " + littleEndian(tag.size(), 4) + padded, false));
    } else if (extension == ".aiff") {
        writeBytes(file, withChunk(bytes, "ID3 " + bigEndian(tag.size(), 4) + padded, true));
    } else {
        throw std::invalid_argument("no ID3v2 tag in " + extension);
    }
}

void interleaveId3Tags(const std::filesystem::path& file, const std::vector<std::string>& tags, std::size_t frames,
                       std::size_t skipped) {
    const std::string bytes = readBytes(file);
    std::string out;
    std::size_t count = 0;
    // Copies the stream frame by frame and needs the 7 bytes of a frame header to go on; a shorter
    // rest at the end is left out.
    for (std::size_t at = 0; at + 7 <= bytes.size();) {
        // The mask checks the low half of the 12-bit sync mark and the two layer bits, which are
        // zero in ADTS. It passes over the MPEG version bit and the checksum bit, which may have
        // either value.
        if (static_cast<unsigned char>(bytes[at]) != 0xFF || (static_cast<unsigned char>(bytes[at + 1]) & 0xF6) != 0xF0)
            throw std::invalid_argument("not an ADTS frame");
        // The 13 bits of the length, header included, lie across bytes 3 to 5. From 80 2E 7F the
        // shift drops the five low bits and the mask the bits above, which leaves 371.
        const std::size_t length = (readBigEndian(bytes, at + 3, 3) >> 5) & 0x1FFF;
        out += bytes.substr(at, length);
        at += length;
        if (++count <= skipped) continue;
        // With 2 frames skipped and a tag after every 3, the tags follow frames 5, 8, 11 and so
        // on. `frames` must not be 0, as it divides.
        const std::size_t counted = count - skipped;
        if (counted % frames == 0 && counted / frames <= tags.size()) out += tags[counted / frames - 1];
    }
    writeBytes(file, out);
}

void addCompressedMovieInBoxes(const std::filesystem::path& file, const std::vector<std::string>& boxes,
                               std::uint64_t padding) {
    const std::string bytes = readBytes(file);
    const std::size_t at = lastAtom(bytes, "moov");
    // Language 0, then the text.
    const std::string userData = mp4Atom("udta", mp4Atom("\xA9nam", bigEndian(4, 2) + bigEndian(0, 2) + "Late"));
    // What gets compressed starts with the user data itself, not with a movie atom as in
    // compressMovie. The free atom's header ends the prefix, and zlibCompressed adds its `padding`
    // zero bytes, which is why the inflated size is the prefix plus the padding.
    const std::string movie = userData + bigEndian(8 + padding, 4) + "free";
    std::string atom = mp4Atom("cmov", mp4Atom("dcom", "zlib") + mp4Atom("cmvd", bigEndian(movie.size() + padding, 4) +
                                                                                     zlibCompressed(movie, padding)));
    // Wraps from the last name to the first, so the first box ends up outermost. With no names the
    // compressed atom lies directly in the movie atom.
    for (auto box = boxes.rbegin(); box != boxes.rend(); ++box) atom = mp4Atom(*box, atom);
    // Skipping 8 bytes drops the old movie atom's header; mp4Atom writes a new one whose size
    // covers the addition.
    writeBytes(file, bytes.substr(0, at) + mp4Atom("moov", bytes.substr(at + 8) + atom));
}

std::string m4aOfPackets(std::uint32_t packets) {
    // Atoms of this kind begin with a version and flags, both zero here.
    const auto full = [](const std::string& type, const std::string& payload) {
        return mp4Atom(type, std::string(4, '\0') + payload);
    };
    // The movie and the media count time in the same unit, one 44100th of a second, so durations
    // are frame counts in both and the edit list needs no conversion. 100 packets are 102400
    // frames, of which the edit plays 100352 from frame 2048 on. There must be at least 2 packets,
    // or that subtraction wraps, and fewer than 4194304, or the frame count outgrows its 32 bits.
    constexpr std::uint32_t rate = 44100;
    constexpr std::uint32_t priming = 2048;
    const std::uint64_t frames = std::uint64_t{packets} * 1024;
    const std::string ftyp = mp4Atom("ftyp", std::string("M4A ") + bigEndian(0, 4) + "M4A isom");
    const std::string mdat = mp4Atom("mdat", std::string(packets, '\0'));
    // AAC-LC, 44.1 kHz, stereo.
    const std::string config = std::string{'\x05', '\x02', '\x12', '\x10'};
    // The lengths of these descriptors are single bytes, which serve up to 127. The decoder's is
    // 13 fixed bytes and 4 of configuration, 17; the stream's is 3 + 19 + 3 = 25.
    const std::string decoder = std::string{'\x04', static_cast<char>(13 + config.size()), '\x40', '\x15'} +
                                std::string(3, '\0') + bigEndian(128000, 4) + bigEndian(128000, 4) + config;
    const std::string layer = std::string{'\x06', '\x01', '\x02'};
    const std::string stream = std::string{'\x03', static_cast<char>(3 + decoder.size() + layer.size())} +
                               std::string{'\0', '\1', '\0'} + decoder + layer;
    const std::string sound = mp4Atom("mp4a", std::string(6, '\0') + bigEndian(1, 2) + std::string(8, '\0') +
                                                  bigEndian(2, 2) + bigEndian(16, 2) + std::string(4, '\0') +
                                                  bigEndian(std::uint64_t{rate} << 16, 4) + full("esds", stream));
    // One entry in each table covers the whole song: one run of equal durations, one chunk with
    // every packet, one common size of a byte. The tables therefore stay the same size for any
    // number of packets, while the sound grows by a byte for each. The chunk starts after "ftyp"
    // and the 8-byte header of "mdat", at 24 + 8 = 32.
    const std::string table =
        mp4Atom("stbl", full("stsd", bigEndian(1, 4) + sound) +
                            full("stts", bigEndian(1, 4) + bigEndian(packets, 4) + bigEndian(1024, 4)) +
                            full("stsc", bigEndian(1, 4) + bigEndian(1, 4) + bigEndian(packets, 4) + bigEndian(1, 4)) +
                            full("stsz", bigEndian(1, 4) + bigEndian(packets, 4)) +
                            full("stco", bigEndian(1, 4) + bigEndian(ftyp.size() + 8, 4)));
    const std::string media = mp4Atom(
        "mdia",
        full("mdhd", bigEndian(0, 8) + bigEndian(rate, 4) + bigEndian(frames, 4) + bigEndian(0, 4)) +
            full("hdlr", bigEndian(0, 4) + "soun" + std::string(13, '\0')) +
            mp4Atom("minf", full("smhd", bigEndian(0, 4)) +
                                mp4Atom("dinf", full("dref", bigEndian(1, 4) + mp4Atom("url ", bigEndian(1, 4)))) +
                                table));
    // The identity matrix: 0x10000 is 1 with 16 fraction bits, and the last element has 30 of
    // them, so its 1 is 0x40000000.
    const std::string matrix = bigEndian(0x10000, 4) + std::string(12, '\0') + bigEndian(0x10000, 4) +
                               std::string(12, '\0') + bigEndian(0x40000000, 4);
    // The edit list leaves out the encoder's priming, as encoders write it.
    const std::string edits = mp4Atom("edts", full("elst", bigEndian(1, 4) + bigEndian(frames - priming, 4) +
                                                               bigEndian(priming, 4) + bigEndian(0x10000, 4)));
    const std::string track =
        mp4Atom("trak", full("tkhd", bigEndian(0, 8) + bigEndian(1, 4) + bigEndian(0, 4) + bigEndian(frames, 4) +
                                         std::string(8, '\0') + bigEndian(0, 4) + bigEndian(0x0100, 2) +
                                         bigEndian(0, 2) + matrix + bigEndian(0, 8)) +
                            edits + media);
    const std::string header = full("mvhd", bigEndian(0, 8) + bigEndian(rate, 4) + bigEndian(frames, 4) +
                                                bigEndian(0x10000, 4) + bigEndian(0x0100, 2) + std::string(10, '\0') +
                                                matrix + std::string(24, '\0') + bigEndian(2, 4));
    // The sound comes before the movie atom, so its offset does not depend on the tables, and the
    // movie atom ends the file as compressMovie and addTags need it.
    return ftyp + mdat + mp4Atom("moov", header + track);
}

std::string rawLittleEndian(const std::vector<std::int32_t>& samples, int bits) {
    std::string bytes;
    for (std::int32_t sample : samples) {
        // As an unsigned number the sample keeps its two's complement bits: -2 in 24 bits becomes
        // FE FF FF. Bits above the width are dropped, so a sample out of range wraps.
        const auto value = static_cast<std::uint32_t>(sample);
        for (int shift = 0; shift < bits; shift += 8) bytes.push_back(static_cast<char>((value >> shift) & 0xff));
    }
    return bytes;
}

void stateFlacLength(const std::filesystem::path& file, std::uint64_t frames) {
    std::string bytes = readBytes(file);
    // "fLaC", the block header, then 108 bits of the stream information before the
    // 36 bits of the length.
    if (bytes.compare(0, 4, "fLaC") != 0 || (bytes.at(4) & 0x7F) != 0)
        throw std::invalid_argument("the stream information does not open the file");
    // 4 + 4 bytes and 108 bits end in the middle of byte 21: its high half belongs to the field
    // before and is kept, its low half takes the top 4 bits of the length. 2^32 + 5 puts 1 there
    // and 00 00 00 05 in the next four bytes. Bits above the 36th are dropped.
    bytes[21] = static_cast<char>((bytes[21] & 0xF0) | ((frames >> 32) & 0x0F));
    bytes.replace(22, 4, bigEndian(frames & 0xFFFFFFFF, 4));
    writeBytes(file, bytes);
}

void stateMp3FrameCount(const std::filesystem::path& file, std::uint32_t frames) {
    std::string bytes = readBytes(file);
    // The tag, then four bytes of flags, of which the lowest says the frame count follows.
    std::size_t at = bytes.find("Xing");
    // Encoders write "Xing" for a variable bit rate and "Info" for a constant one; the layout
    // behind the two is the same, with the flags at 4 to 7 and the count at 8.
    if (at == std::string::npos) at = bytes.find("Info");
    if (at == std::string::npos || at + 12 > bytes.size() || (bytes[at + 7] & 1) == 0)
        throw std::invalid_argument("no frame count in a Xing or Info header");
    bytes.replace(at + 8, 4, bigEndian(frames, 4));
    writeBytes(file, bytes);
}

void writeMp3OfGuessedLength(const std::filesystem::path& file, int seconds, int quietSeconds) {
    // No shell is involved, so the single quotes reach FFmpeg, whose filter syntax would otherwise
    // take the commas of the expression as the ends of filters. Quality 2 gives the variable bit
    // rate, and "-write_xing 0" leaves out the header that would state the frame count.
    ffmpeg({"-f", "lavfi", "-i",
            "aevalsrc='if(lt(t," + std::to_string(quietSeconds) +
                "),0.001*sin(2*PI*440*t),0.5*(random(0)-0.5))':s=44100:d=" + std::to_string(seconds),
            "-ac", "2", "-c:a", "libmp3lame", "-q:a", "2", "-write_xing", "0", file.string()});
}

} // namespace cadenzio::test
