// Object keys chosen so that a hash index of them does its worst: all of them
// have one value in the standard library's string hash. For the tests and the
// benchmark of parsing objects whose keys come from outside.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace cadenzio::testing {

/// `count` distinct keys of one length whose `std::hash<std::string>` values are all equal.
std::vector<std::string> keysOfOneStringHash(std::size_t count);

/// `count` distinct ordinary keys as long as those of `keysOfOneStringHash(count)`.
std::vector<std::string> ordinaryKeys(std::size_t count);

/// A JSON object of the keys in their order, each with its position as its value.
std::string jsonObjectOf(const std::vector<std::string>& keys);

} // namespace cadenzio::testing
