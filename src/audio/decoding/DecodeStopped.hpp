// Thrown out of a decode whose caller asked it to stop: the decode gives up
// between two pieces of sound, and what it had decoded so far is let go.
#pragma once

#include <exception>

namespace cadenzio {

class DecodeStopped final : public std::exception {
public:
    const char* what() const noexcept override { return "the decode was stopped"; }
};

} // namespace cadenzio
