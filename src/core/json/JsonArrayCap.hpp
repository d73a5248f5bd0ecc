// A bound on one array of a JSON text that the parser applies as it reads: the
// elements past the bound are passed over as they are read and never become
// values, so that a list far longer than its reader keeps costs its parsing and
// nothing more.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace cadenzio {

struct JsonArrayCap {
    /// The keys that lead from the top-level object to the array, one per level
    /// ({"tags"}: the member "tags" of the top-level object). Empty: the top-level
    /// value itself. A value at that place that is not an array is left as it is.
    std::vector<std::string> path;
    /// The elements kept, the first ones of the array.
    std::size_t maxElements = 0;
};

} // namespace cadenzio
