// Typed failures of JSON reading and writing, each naming the coding path of the
// failing key ("songs[0].tracks[2].kind").
#pragma once

#include <stdexcept>
#include <string>

namespace cadenzio {

enum class JsonErrorKind {
    keyNotFound,   ///< a required key is missing
    valueNotFound, ///< a required value is null
    typeMismatch,  ///< wrong JSON type, or an enumeration object without exactly one case key
    dataCorrupted, ///< a raw value is none of the type's raw values, a number does not fit, bad text
};

class JsonDecodingError : public std::runtime_error {
public:
    JsonDecodingError(JsonErrorKind kind, std::string codingPath, std::string description);

    JsonErrorKind kind() const { return kind_; }
    /// Dotted path of the failing value; empty for the top level.
    const std::string& codingPath() const { return codingPath_; }
    /// What went wrong, without the path.
    const std::string& description() const { return description_; }

private:
    JsonErrorKind kind_;
    std::string codingPath_;
    std::string description_;
};

/// Writing fails only on a number that is not finite.
class JsonEncodingError : public std::runtime_error {
public:
    JsonEncodingError(std::string codingPath, std::string description);

    const std::string& codingPath() const { return codingPath_; }
    const std::string& description() const { return description_; }

    /// Returns the same error one level further out (the key of the enclosing object).
    JsonEncodingError nestedIn(const std::string& key) const;

private:
    std::string codingPath_;
    std::string description_;
};

} // namespace cadenzio
