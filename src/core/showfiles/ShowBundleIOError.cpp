/*
 * Builds the exceptions for an unreadable show folder: each factory passes a code and a version to
 * the private constructor, which turns them into the what() text.
 */
#include "core/showfiles/ShowBundleIOError.hpp"

#include <string>

namespace cadenzio {
namespace {

std::string description(ShowBundleIOError::Code code, std::int64_t schemaVersion) {
    switch (code) {
    case ShowBundleIOError::Code::unsupportedSchema:
        return "ShowBundleIOError.unsupportedSchema(" + std::to_string(schemaVersion) + ")";
    case ShowBundleIOError::Code::missingManifest: return "ShowBundleIOError.missingManifest";
    case ShowBundleIOError::Code::invalidBundle: return "ShowBundleIOError.invalidBundle";
    }
    // Reached only for a value outside the enumerators; without it, control would run off the end
    // of a non-void function.
    return "ShowBundleIOError";
}

} // namespace

// The base is initialised before the members, so the text is made from the parameters, not from
// code_ and schemaVersion_.
ShowBundleIOError::ShowBundleIOError(Code code, std::int64_t schemaVersion)
    : std::runtime_error(description(code, schemaVersion)), code_(code), schemaVersion_(schemaVersion) {}

// Version 7, for example, gives the text "ShowBundleIOError.unsupportedSchema(7)".
ShowBundleIOError ShowBundleIOError::unsupportedSchema(std::int64_t version) {
    return {Code::unsupportedSchema, version};
}

// The 0 is a filler that keeps operator== true for two errors of this code.
ShowBundleIOError ShowBundleIOError::missingManifest() { return {Code::missingManifest, 0}; }

ShowBundleIOError ShowBundleIOError::invalidBundle() { return {Code::invalidBundle, 0}; }

} // namespace cadenzio
