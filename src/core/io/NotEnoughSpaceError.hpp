// A file that was not written because it would have left less free on its disk
// than must stay free there (DiskRoom): how much it needed, how much was free and
// how much of that is kept free.
#pragma once

#include "core/localization/LocalizedError.hpp"

#include <cstdint>

namespace cadenzio {

class NotEnoughSpaceError : public LocalizedError {
public:
    NotEnoughSpaceError(std::uint64_t neededBytes, std::uint64_t freeBytes, std::uint64_t reserveBytes);

    std::uint64_t neededBytes() const { return neededBytes_; }

private:
    std::uint64_t neededBytes_;
};

} // namespace cadenzio
