/*
 * Composes the message and path of JSON errors; an encoding error gains its path from the inside
 * out, one nestedIn() call per level.
 */
#include "core/json/JsonError.hpp"

namespace cadenzio {
namespace {

std::string withPath(const std::string& description, const std::string& path) {
    return path.empty() ? description : description + " (at " + path + ")";
}

} // namespace

// The base class is initialised before the members, so the message is built before the strings are
// moved from.
JsonDecodingError::JsonDecodingError(JsonErrorKind kind, std::string codingPath, std::string description)
    : std::runtime_error(withPath(description, codingPath)), kind_(kind), codingPath_(std::move(codingPath)),
      description_(std::move(description)) {}

JsonEncodingError::JsonEncodingError(std::string codingPath, std::string description)
    : std::runtime_error(withPath(description, codingPath)), codingPath_(std::move(codingPath)),
      description_(std::move(description)) {}

JsonEncodingError JsonEncodingError::nestedIn(const std::string& key) const {
    std::string path = key;
    // An index follows its key without a dot: "[2]" inside "tracks" gives "tracks[2]".
    if (!codingPath_.empty()) path += codingPath_.front() == '[' ? codingPath_ : "." + codingPath_;
    return JsonEncodingError(std::move(path), description_);
}

} // namespace cadenzio
