// Watches an X display from outside for the first paint of any top-level window:
// every window made on the root gets a DAMAGE object (reporting once, when
// something is first drawn into it), so that the first drawing into a mapped
// window is seen the moment the server does it, whichever program drew it.
#pragma once

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>

struct xcb_connection_t;

namespace cadenzio::bench {

class FirstPaintWatch {
public:
    /// Connects to the display (":N"); throws std::runtime_error when it cannot
    /// or when the server has no DAMAGE extension.
    explicit FirstPaintWatch(const std::string& display);
    ~FirstPaintWatch();
    FirstPaintWatch(const FirstPaintWatch&) = delete;
    FirstPaintWatch& operator=(const FirstPaintWatch&) = delete;

    /// Drops what was drawn so far: the next paint awaited is a later one.
    void forgetEarlierPaints();
    /// Waits for the first drawing into a top-level window; the monotonic time it
    /// was seen, none after `limit`.
    std::optional<std::chrono::steady_clock::time_point> awaitFirstPaint(std::chrono::milliseconds limit);

private:
    void watchWindow(std::uint32_t window);
    /// Handles one event; true when it is a first drawing.
    bool isFirstPaint(const void* event);

    xcb_connection_t* connection_ = nullptr;
    std::uint32_t root_ = 0;
    std::uint8_t damageEvent_ = 0;
};

} // namespace cadenzio::bench
