// The result of reading one media file of a show to its end.
#pragma once

#include <cstdint>

namespace cadenzio {

enum class PreflightFileStatus : std::uint8_t {
    ok,         ///< read completely
    missing,    ///< the file is not there
    unreadable, ///< the file is there but damaged or cannot be read
};

} // namespace cadenzio
