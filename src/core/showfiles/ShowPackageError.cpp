/*
 * Builds the exceptions raised for packed files. Each factory fixes a code with the payload that
 * belongs to it, and the private constructor turns code and kind into the user's text while it
 * initialises the base class. Payload fields that a code does not use get fixed fillers (version
 * 0, an empty path, the show kind), so that equality, which compares all four fields, holds
 * between two errors of one case.
 */
#include "core/showfiles/ShowPackageError.hpp"

namespace cadenzio {
namespace {

// Takes its inputs as arguments because it runs before the members are initialised.
LocalizedText describe(ShowPackageError::Code code, ShowPackageKind kind) {
    using Code = ShowPackageError::Code;
    switch (code) {
    case Code::unsupportedVersion:
        return LocalizedText("The show package was made by another version of Cadenzio Marovenda");
    case Code::unsafePath: return LocalizedText("The show package contains an invalid file path");
    // The kind here is the one the file turned out to have, so the text names the program that
    // opens it.
    case Code::otherKind:
        return kind == ShowPackageKind::orvoPlaylist
                   ? LocalizedText("This is a Cadenzio Orvo playlist. Open it in Cadenzio Orvo.")
                   : LocalizedText("This is a Cadenzio Marovenda show. Open it in Cadenzio Marovenda.");
    case Code::notAPackage: return LocalizedText("This is not a Cadenzio Marovenda show package");
    case Code::corrupted: return LocalizedText("The show package is damaged or incomplete");
    case Code::destinationNotEmpty: return LocalizedText("The target folder is not empty");
    }
    // Reached only by a value outside the enumeration.
    return {};
}

} // namespace

ShowPackageError::ShowPackageError(Code code, int version, std::string path, ShowPackageKind kind)
    : LocalizedError(describe(code, kind)), code_(code), version_(version), path_(std::move(path)), kind_(kind) {}

ShowPackageError ShowPackageError::unsupportedVersion(int version) {
    return ShowPackageError(Code::unsupportedVersion, version, {}, ShowPackageKind::show);
}

ShowPackageError ShowPackageError::unsafePath(std::string path) {
    return ShowPackageError(Code::unsafePath, 0, std::move(path), ShowPackageKind::show);
}

ShowPackageError ShowPackageError::otherKind(ShowPackageKind kind) {
    return ShowPackageError(Code::otherKind, 0, {}, kind);
}

ShowPackageError ShowPackageError::notAPackage() {
    return ShowPackageError(Code::notAPackage, 0, {}, ShowPackageKind::show);
}

ShowPackageError ShowPackageError::corrupted() { return ShowPackageError(Code::corrupted, 0, {}, ShowPackageKind::show); }

ShowPackageError ShowPackageError::destinationNotEmpty() {
    return ShowPackageError(Code::destinationNotEmpty, 0, {}, ShowPackageKind::show);
}

} // namespace cadenzio
