// Why the import planner leaves a file out, with the sentence the operator reads.
#pragma once

#include <cstdint>
#include <string>

namespace cadenzio {

struct ImportSkipReason {
    enum class Kind { tooManyChannels, unsupportedFormat, unreadable, trackLimitReached, videoNotSupportedInBatch };

    Kind kind;
    /// The file's channel count; used by `tooManyChannels` only, 0 otherwise.
    std::int64_t channelCount = 0;

    static ImportSkipReason tooManyChannels(std::int64_t channels) { return {Kind::tooManyChannels, channels}; }
    static ImportSkipReason unsupportedFormat() { return {Kind::unsupportedFormat}; }
    static ImportSkipReason unreadable() { return {Kind::unreadable}; }
    static ImportSkipReason trackLimitReached() { return {Kind::trackLimitReached}; }
    static ImportSkipReason videoNotSupportedInBatch() { return {Kind::videoNotSupportedInBatch}; }

    /// The reason in the current interface language.
    std::string message() const;

    bool operator==(const ImportSkipReason&) const = default;
};

} // namespace cadenzio
