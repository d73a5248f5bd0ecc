/*
 * Runs jack_midi_dump as a child process with its output in a scratch file, and turns that text
 * back into MIDI bytes. Nothing is kept between reads: each call parses the whole file again, so
 * the result always starts with the first message.
 */
#include "audio/support/JackMIDIDump.hpp"

#include "audio/support/JackTestServer.hpp"
#include "core/io/AtomicFile.hpp"
#include "support/WaitFor.hpp"

#include <atomic>
#include <charconv>
#include <string_view>

namespace cadenzio::testing {
namespace {

/// "  17: 90 3c 64 note on ..." → 90 3c 64; nothing for a line without a time.
std::optional<std::vector<std::uint8_t>> parseLine(std::string_view line) {
    const auto colon = line.find(':');
    if (colon == std::string_view::npos) return std::nullopt;
    std::vector<std::uint8_t> bytes;
    // Each turn takes a space and two digits, and needs a space or the end after them. In " 90 3c
    // 64 note on" the fourth turn sees "not" followed by "e", so the text ends the bytes.
    for (std::string_view rest = line.substr(colon + 1);
         rest.size() >= 3 && rest[0] == ' ' && (rest.size() == 3 || rest[3] == ' '); rest.remove_prefix(3)) {
        std::uint8_t byte = 0;
        const auto [end, error] = std::from_chars(rest.data() + 1, rest.data() + 3, byte, 16);
        // Both characters must be hex digits; a parse that stops after the first one is no byte.
        if (error != std::errc() || end != rest.data() + 3) break;
        bytes.push_back(byte);
    }
    return bytes;
}

} // namespace

JackMIDIDump::JackMIDIDump() {
    // The process id in the test client name separates processes, and the counter separates
    // several dumps within one.
    static std::atomic<int> counter{0};
    const std::string client = testClientName() + "-dump-" + std::to_string(counter++);
    portName_ = client + ":input";
    process_ = std::make_unique<ChildProcess>(std::vector<std::string>{"jack_midi_dump", client}, folder_ / "dump.txt");
}

JackMIDIDump::~JackMIDIDump() { stop(); }

std::vector<std::vector<std::uint8_t>> JackMIDIDump::messages() const {
    std::vector<std::vector<std::uint8_t>> messages;
    const std::string text = readWholeFile(folder_ / "dump.txt").value_or("");
    std::size_t start = 0;
    // Only lines closed by a newline are parsed, so a line the program is still writing waits for
    // a later read.
    for (std::size_t end; (end = text.find('\n', start)) != std::string::npos; start = end + 1)
        if (auto message = parseLine(std::string_view(text).substr(start, end - start)))
            messages.push_back(std::move(*message));
    return messages;
}

std::vector<std::vector<std::uint8_t>> JackMIDIDump::waitForMessages(std::size_t count) const {
    std::vector<std::vector<std::uint8_t>> received;
    // When the time runs out, the messages of the last read are returned, so the caller must check
    // how many came.
    waitFor([&] {
        received = messages();
        return received.size() >= count;
    });
    return received;
}

} // namespace cadenzio::testing
