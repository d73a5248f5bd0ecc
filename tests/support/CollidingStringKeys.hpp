// Keys chosen so that a hash table of them does its worst: all of them have one
// value in the standard library's string hash. For the tests and benchmarks of
// readers whose keys come from a file or a peer.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace cadenzio::testing {

/// `count` distinct keys of one length whose `std::hash<std::string>` values are
/// all equal. They stay equal behind a common text of a multiple of eight bytes
/// and before any common text. No key holds a capital letter, a blank, a line
/// break or any of `=/\"[](){}@#|`: lower-casing, trimming or splitting leaves
/// them whole. They hold control characters.
std::vector<std::string> keysOfOneStringHash(std::size_t count);

/// `count` distinct ordinary keys as long as those of `keysOfOneStringHash(count)`.
std::vector<std::string> ordinaryKeys(std::size_t count);

} // namespace cadenzio::testing
