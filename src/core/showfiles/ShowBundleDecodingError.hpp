// A JSON file of a show folder that is not a valid encoding of what it should
// hold: the decoder's own error (kind, coding path, description), together with
// the file it came from, so that the operator learns which file is damaged.
#pragma once

#include "core/json/JsonError.hpp"

#include <filesystem>
#include <string>

namespace cadenzio {

class ShowBundleDecodingError : public JsonDecodingError {
public:
    ShowBundleDecodingError(std::filesystem::path file, const JsonDecodingError& error);

    const std::filesystem::path& file() const { return file_; }
    /// "<file>: <the decoder's message>".
    const char* what() const noexcept override { return message_.c_str(); }

private:
    std::filesystem::path file_;
    std::string message_;
};

} // namespace cadenzio
