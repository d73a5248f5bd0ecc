/*
 * Gives each error code a fixed identifier as its what() text, while the code itself stays
 * available for comparison.
 */
#include "core/import/MediaImportError.hpp"

namespace cadenzio {
namespace {

const char* description(MediaImportError::Code code) {
    switch (code) {
    case MediaImportError::Code::missingBundle: return "MediaImportError.missingBundle";
    case MediaImportError::Code::copyFailed: return "MediaImportError.copyFailed";
    }
    // Fallback for a value outside the declared codes.
    return "MediaImportError";
}

} // namespace

MediaImportError::MediaImportError(Code code) : std::runtime_error(description(code)), code_(code) {}

} // namespace cadenzio
