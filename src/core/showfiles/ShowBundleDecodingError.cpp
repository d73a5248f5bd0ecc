/*
 * Copies the decoder's error and builds message_ from file_, which must be declared first.
 */
#include "core/showfiles/ShowBundleDecodingError.hpp"

namespace cadenzio {

ShowBundleDecodingError::ShowBundleDecodingError(std::filesystem::path file, const JsonDecodingError& error)
    : JsonDecodingError(error), file_(std::move(file)), message_(file_.string() + ": " + error.what()) {}

} // namespace cadenzio
