// JSON objects of keys chosen so that a hash index of them does its worst, for
// the tests and the benchmark of parsing objects whose keys come from outside.
#pragma once

#include "support/CollidingStringKeys.hpp"

#include <string>
#include <vector>

namespace cadenzio::testing {

/// A JSON object of the keys in their order, each with its position as its value.
std::string jsonObjectOf(const std::vector<std::string>& keys);

} // namespace cadenzio::testing
