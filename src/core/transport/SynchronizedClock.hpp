// The transport's sample position and rate, shared between the render thread,
// which advances it every buffer, and the main thread, which reads it for display
// and sets it on seeks and loads. One plain mutex guards both values, held only
// for the read or write itself.
#pragma once

#include <cstdint>
#include <mutex>

namespace cadenzio {

class SynchronizedClock final {
public:
    explicit SynchronizedClock(double sampleRate);

    SynchronizedClock(const SynchronizedClock&) = delete;
    SynchronizedClock& operator=(const SynchronizedClock&) = delete;

    /// Replaces the rate; the position stays.
    void setSampleRate(double sampleRate);
    /// Position 0; the rate stays.
    void reset();
    /// Adds a frame count to the position, held at the ends of the 64-bit range.
    void advance(std::int64_t frames);
    void setPosition(std::int64_t samplePosition);

    std::int64_t currentSamplePosition() const;
    /// Position over rate, both read together; 0 unless the rate is above 0.
    double currentTimeSeconds() const;

private:
    mutable std::mutex lock_;
    std::int64_t samplePosition_ = 0;
    double sampleRate_;
};

} // namespace cadenzio
