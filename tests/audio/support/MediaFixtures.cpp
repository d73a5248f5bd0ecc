#include "audio/support/MediaFixtures.hpp"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <cstring>
#include <fstream>
#include <iterator>
#include <map>
#include <stdexcept>

extern "C" {
#include <libavutil/log.h>
}

extern char** environ;

namespace cadenzio::test {

TempFolder::TempFolder() {
    static std::atomic<int> counter{0};
    path_ = std::filesystem::temp_directory_path() /
            ("cadenzio-audio-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
    std::filesystem::remove_all(path_);
    std::filesystem::create_directories(path_);
}

TempFolder::~TempFolder() {
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
}

void runTool(const std::vector<std::string>& arguments) {
    std::vector<char*> argv;
    for (const auto& argument : arguments) argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    pid_t pid = 0;
    const int spawned = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0) throw std::runtime_error("cannot start " + arguments[0] + ": " + std::strerror(spawned));
    int status = 0;
    while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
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
    std::vector<float> values(bytes.size() / sizeof(float));
    std::memcpy(values.data(), bytes.data(), values.size() * sizeof(float));
    return values;
}

namespace {

// FFmpeg's own messages about the damaged files the tests feed it are only noise.
const bool ffmpegQuiet = [] {
    av_log_set_level(AV_LOG_QUIET);
    return true;
}();

const std::string video = "color=c=gray:s=32x32:r=10:d=0.5";
const std::string stereo44 = "aevalsrc=0.5*sin(2*PI*440*t)|0.3*sin(2*PI*660*t):s=44100:d=0.5";
const std::string mono44 = "aevalsrc=0.5*sin(2*PI*440*t):s=44100:d=0.5";
const std::string surround48 = "aevalsrc=0.5*sin(2*PI*440*t)|0.4*sin(2*PI*550*t)|0.3*sin(2*PI*660*t)|"
                               "0.1*sin(2*PI*60*t)|0.2*sin(2*PI*770*t)|0.2*sin(2*PI*880*t):s=48000:d=0.5:c=5.1";

std::vector<std::string> withVideo(const std::string& sound, std::vector<std::string> codecs) {
    std::vector<std::string> arguments = {"-f", "lavfi", "-i", video, "-f", "lavfi", "-i", sound, "-c:v", "mpeg4"};
    arguments.insert(arguments.end(), codecs.begin(), codecs.end());
    arguments.push_back("-shortest");
    return arguments;
}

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

const std::filesystem::path& mediaFixture(const std::string& name) {
    static TempFolder folder;
    static std::map<std::string, std::filesystem::path> made;
    if (auto found = made.find(name); found != made.end()) return found->second;
    const std::filesystem::path path = folder / name;
    if (name == "video-only.avi") {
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

std::string rawLittleEndian(const std::vector<std::int32_t>& samples, int bits) {
    std::string bytes;
    for (std::int32_t sample : samples) {
        const auto value = static_cast<std::uint32_t>(sample);
        for (int shift = 0; shift < bits; shift += 8) bytes.push_back(static_cast<char>((value >> shift) & 0xff));
    }
    return bytes;
}

} // namespace cadenzio::test
