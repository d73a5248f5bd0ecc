/*
 * Flushes the shared playback log, reads it whole and picks out the messages that start with a
 * keyword; an unreadable file gives none.
 */
#include "audio/support/SharedPlaybackLog.hpp"

#include "audio/diagnostics/AudioPlaybackDiagnostics.hpp"
#include "core/io/AtomicFile.hpp"

namespace cadenzio::testing {

std::vector<std::string> sharedLogLines(std::string_view keyword) {
    AudioPlaybackDiagnostics::shared().waitUntilWritten();
    std::vector<std::string> lines;
    const std::string text = readWholeFile(AudioPlaybackDiagnostics::logFileURL()).value_or("");
    std::size_t start = 0;
    for (std::size_t end; (end = text.find('\n', start)) != std::string::npos; start = end + 1) {
        const std::string line = text.substr(start, end - start);
        // Without a space, `find` gives npos, and adding 1 wraps to 0: the whole line is the
        // message.
        const auto message = line.find(' ') + 1;
        if (line.compare(message, keyword.size(), keyword) == 0) lines.push_back(line.substr(message));
    }
    return lines;
}

} // namespace cadenzio::testing
