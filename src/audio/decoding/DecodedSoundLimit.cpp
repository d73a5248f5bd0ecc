#include "audio/decoding/DecodedSoundLimit.hpp"

#include "audio/decoding/SoundTooLongError.hpp"
#include "core/io/AtomicFile.hpp"

#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <charconv>
#include <cmath>
#include <filesystem>
#include <limits>
#include <string>
#include <string_view>

namespace cadenzio {
namespace {

namespace fs = std::filesystem;

// One song's share of the memory the process may use.
constexpr std::uint64_t songsHeldAtOnce = 4;
// A decoded sound holds at most this many frames, whatever the memory.
constexpr std::int64_t maxFrames = std::numeric_limits<std::uint32_t>::max();
constexpr std::uint64_t bytesPerSample = sizeof(float);
// Taken when the system does not tell its memory.
constexpr std::uint64_t assumedMemory = std::uint64_t{4} << 30;
constexpr std::uint64_t noLimit = std::numeric_limits<std::uint64_t>::max();

std::atomic<std::uint64_t> bytesForTesting{0};

std::uint64_t physicalMemory() {
    const long pages = ::sysconf(_SC_PHYS_PAGES);
    const long pageSize = ::sysconf(_SC_PAGESIZE);
    if (pages <= 0 || pageSize <= 0) return assumedMemory;
    return static_cast<std::uint64_t>(pages) * static_cast<std::uint64_t>(pageSize);
}

// A small file of the system's, or none when it cannot be read.
std::optional<std::string> systemFile(const fs::path& file, std::uint64_t maxBytes) {
    try {
        return readWholeFile(file, maxBytes);
    } catch (const FileError&) {
        return std::nullopt;
    }
}

// The first line of `rest`, taken off it.
std::string_view nextLine(std::string_view& rest) {
    const std::size_t newline = rest.find('\n');
    const std::string_view line = rest.substr(0, newline);
    rest = newline == std::string_view::npos ? std::string_view() : rest.substr(newline + 1);
    return line;
}

// The number the text begins with; no limit for "max" or anything else.
std::uint64_t limitOf(std::string_view text) {
    std::uint64_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    return error == std::errc() && end != text.data() ? value : noLimit;
}

// The number a control group's limit file holds; no limit for "max", a file that
// cannot be read, or anything else.
std::uint64_t limitIn(const fs::path& file) {
    const std::optional<std::string> text = systemFile(file, 64);
    return text ? limitOf(*text) : noLimit;
}

// The limit a cgroup v1 memory group's statistics give for it and every group
// above it; no limit where they give none.
std::uint64_t hierarchicalLimitIn(const fs::path& statistics) {
    const std::optional<std::string> text = systemFile(statistics, 64 * 1024);
    if (!text) return noLimit;
    constexpr std::string_view key = "hierarchical_memory_limit ";
    std::string_view rest = *text;
    while (!rest.empty()) {
        const std::string_view line = nextLine(rest);
        if (line.starts_with(key)) return limitOf(line.substr(key.size()));
    }
    return noLimit;
}

std::uint64_t machineShare() {
    static const std::uint64_t share = [] {
        const std::optional<std::string> groups = systemFile("/proc/self/cgroup", 64 * 1024);
        const std::uint64_t limit = groups ? DecodedSoundLimit::controlGroupLimit(*groups, "/sys/fs/cgroup") : noLimit;
        return std::min(physicalMemory(), limit) / songsHeldAtOnce;
    }();
    return share;
}

} // namespace

std::uint64_t DecodedSoundLimit::bytes() {
    const std::uint64_t forTesting = bytesForTesting.load();
    return forTesting != 0 ? forTesting : machineShare();
}

std::int64_t DecodedSoundLimit::frames(std::int64_t channels) {
    if (channels < 1) return 0;
    const std::uint64_t fitting = bytes() / (static_cast<std::uint64_t>(channels) * bytesPerSample);
    return static_cast<std::int64_t>(std::min<std::uint64_t>(fitting, maxFrames));
}

void DecodedSoundLimit::judge(std::int64_t frames, double sampleRate, std::int64_t channels, double heldRate) {
    if (frames <= 0 || channels < 1 || !(sampleRate > 0) || !(heldRate > 0)) return;
    const double held = std::ceil(static_cast<double>(frames) * heldRate / sampleRate);
    const std::int64_t limit = DecodedSoundLimit::frames(channels);
    if (held > static_cast<double>(limit))
        throw SoundTooLongError(static_cast<double>(frames) / sampleRate, static_cast<double>(limit) / heldRate);
}

// With cgroup v2 the process's group and every group above it limit it; with v1
// its memory group and the groups above it (a limit of theirs shows in its
// statistics), and the hierarchy's root, where a container mounts its own group.
std::uint64_t DecodedSoundLimit::controlGroupLimit(std::string_view groups, const fs::path& root) {
    std::uint64_t lowest = noLimit;
    std::string_view rest = groups;
    while (!rest.empty()) {
        const std::string_view line = nextLine(rest);
        const std::size_t first = line.find(':');
        const std::size_t second = first == std::string_view::npos ? first : line.find(':', first + 1);
        if (second == std::string_view::npos) continue;
        const std::string_view controllers = line.substr(first + 1, second - first - 1);
        const fs::path group = fs::path(std::string(line.substr(second + 1))).relative_path();
        if (line.substr(0, first) == "0" && controllers.empty()) {
            for (fs::path at = group;; at = at.parent_path()) {
                lowest = std::min(lowest, limitIn(root / at / "memory.max"));
                if (at.empty()) break;
            }
        } else if (controllers == "memory" || controllers.starts_with("memory,") ||
                   controllers.find(",memory") != std::string_view::npos) {
            for (fs::path at = group;; at = at.parent_path()) {
                const fs::path memory = root / "memory" / at;
                lowest = std::min(
                    {lowest, limitIn(memory / "memory.limit_in_bytes"), hierarchicalLimitIn(memory / "memory.stat")});
                if (at.empty()) break;
            }
        }
    }
    return lowest;
}

void DecodedSoundLimit::setBytesForTesting(std::optional<std::uint64_t> bytes) {
    bytesForTesting = bytes ? std::max<std::uint64_t>(*bytes, 1) : 0;
}

} // namespace cadenzio
