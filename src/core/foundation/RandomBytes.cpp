/*
 * Fills a buffer from getrandom, asking again after a signal interrupts the call.
 */
#include "core/foundation/RandomBytes.hpp"

#include <cerrno>
#include <stdexcept>
#include <sys/random.h>

namespace cadenzio {

void fillWithRandomBytes(std::span<std::uint8_t> bytes) {
    std::size_t filled = 0;
    while (filled < bytes.size()) {
        const ssize_t got = getrandom(bytes.data() + filled, bytes.size() - filled, 0);
        if (got < 0) {
            if (errno == EINTR) continue;
            throw std::runtime_error("The system's random source is unavailable.");
        }
        // A call may deliver fewer bytes than asked for; the next one continues behind them.
        filled += static_cast<std::size_t>(got);
    }
}

} // namespace cadenzio
