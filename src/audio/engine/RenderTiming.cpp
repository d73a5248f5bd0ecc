/*
 * Turns the host times noted during a render cycle into milliseconds per phase; the four shares
 * join end to end, so together they span the total.
 */
#include "audio/engine/RenderTiming.hpp"

#include "audio/device/HostClock.hpp"

namespace cadenzio {
namespace {

constexpr double kTicksPerMillisecond = 1e-3 / HostClock::ticksToSeconds;

/// Milliseconds from `from` to `to`; negative when `to` is earlier.
double millisecondsBetween(std::uint64_t from, std::uint64_t to) {
    // The unsigned difference wraps when `to` is earlier; read as signed, it becomes a small
    // negative number.
    return static_cast<double>(static_cast<std::int64_t>(to - from)) / kTicksPerMillisecond;
}

} // namespace

RenderTiming RenderTiming::measured(std::uint64_t start, std::uint64_t end, const RenderPhaseMarks& marks,
                                    std::int64_t frames) {
    // Each missing mark falls back on the one before. With start 0, end 10 and only commandsEnd at
    // 4, commands get 4 ticks, lock and mix 0, and the tail 6.
    const std::uint64_t commands = marks.commandsEnd != 0 ? marks.commandsEnd : end;
    const std::uint64_t lock = marks.lockEnd != 0 ? marks.lockEnd : commands;
    const std::uint64_t mix = marks.mixEnd != 0 ? marks.mixEnd : lock;
    RenderTiming timing;
    timing.totalMs = millisecondsBetween(start, end);
    timing.commandsMs = millisecondsBetween(start, commands);
    timing.mixLockMs = millisecondsBetween(commands, lock);
    timing.mixMs = millisecondsBetween(lock, mix);
    timing.tailMs = millisecondsBetween(mix, end);
    timing.frames = frames;
    return timing;
}

} // namespace cadenzio
