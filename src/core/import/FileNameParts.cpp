/*
 * Cuts a file name into two views at its last dot and lowers extensions by ASCII rules alone.
 */
#include "core/import/FileNameParts.hpp"

#include <algorithm>

namespace cadenzio {

// The views point into the caller's text, which must outlive the result.
FileNameParts FileNameParts::split(std::string_view fileName) {
    const std::size_t dot = fileName.rfind('.');
    if (dot == std::string_view::npos || dot == 0 || dot + 1 == fileName.size()) return {fileName, {}};
    // "take.1.wav" gives "take.1" and "wav".
    return {fileName.substr(0, dot), fileName.substr(dot + 1)};
}

std::string FileNameParts::lowercasedExtension() const {
    std::string lowered(extension);
    std::transform(lowered.begin(), lowered.end(), lowered.begin(),
                   [](unsigned char c) { return static_cast<char>(c >= 'A' && c <= 'Z' ? c + ('a' - 'A') : c); });
    return lowered;
}

} // namespace cadenzio
