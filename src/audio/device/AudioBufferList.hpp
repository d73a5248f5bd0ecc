// The device buffers of one I/O cycle: one buffer of interleaved channels, or
// one buffer per channel group of a non-interleaved stream.
#pragma once

#include <cstddef>
#include <cstdint>

namespace cadenzio {

struct AudioBuffer {
    std::uint32_t numberChannels = 0;
    std::uint32_t dataByteSize = 0;
    void* data = nullptr;
};

struct AudioBufferList {
    AudioBuffer* buffers = nullptr;
    std::size_t count = 0;

    AudioBuffer* begin() const { return buffers; }
    AudioBuffer* end() const { return buffers + count; }
};

} // namespace cadenzio
