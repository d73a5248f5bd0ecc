/*
 * Builds the command line that records a client's ports with jack_rec, and reads the resulting WAV
 * file back into one sample list per channel. The reader walks the file's chunks and returns no
 * channels when the file is missing or its samples are not 32 bits wide.
 */
#include "audio/support/JackRecording.hpp"

#include "core/io/AtomicFile.hpp"

#include <algorithm>
#include <cstdint>
#include <cstring>

namespace cadenzio::testing {

std::vector<std::string> jackRecordCommand(const std::string& client, int channels, int seconds,
                                           const std::filesystem::path& file) {
    std::vector<std::string> command{"jack_rec", "-f", file.string(), "-d", std::to_string(seconds), "-b", "32"};
    for (int c = 1; c <= channels; ++c) command.push_back(client + ":out_" + std::to_string(c));
    return command;
}

std::vector<std::vector<double>> readJackRecording(const std::filesystem::path& file) {
    const std::string bytes = readWholeFile(file).value_or("");
    auto u32 = [&](std::size_t at) {
        std::uint32_t value = 0;
        std::memcpy(&value, bytes.data() + at, 4);
        return value;
    };
    std::vector<std::vector<double>> channels;
    std::uint16_t count = 0, bits = 0;
    // Chunks begin after the 12-byte RIFF header. Each has an 8-byte head and a body padded to an
    // even length, so a body of 5 bytes moves on by 8 + 5 + 1 = 14.
    for (std::size_t at = 12; at + 8 <= bytes.size(); at += 8 + u32(at + 4) + (u32(at + 4) & 1)) {
        const std::string id = bytes.substr(at, 4);
        if (id == "fmt ") {
            std::memcpy(&count, bytes.data() + at + 10, 2);
            std::memcpy(&bits, bytes.data() + at + 22, 2);
        } else if (id == "data" && bits == 32 && count > 0) {
            channels.assign(count, {});
            // A stated size beyond the end of the file is cut to the bytes that are there.
            const std::size_t size = std::min<std::size_t>(u32(at + 4), bytes.size() - at - 8);
            for (std::size_t i = 0; i + 4 <= size; i += 4) {
                std::int32_t sample = 0;
                std::memcpy(&sample, bytes.data() + at + 8 + i, 4);
                // Samples are interleaved: with 2 channels, byte 12 begins sample 3, which goes to
                // the second channel. The full negative value becomes exactly -1.
                channels[(i / 4) % count].push_back(sample / 2147483648.0);
            }
        }
    }
    return channels;
}

} // namespace cadenzio::testing
