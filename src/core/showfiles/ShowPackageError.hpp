// The failures that belong to packed files themselves (failures of the file
// system come as FileError). Each carries its user-facing text in the language
// that was current when it was raised.
#pragma once

#include "core/localization/LocalizedError.hpp"
#include "core/showfiles/ShowPackageKind.hpp"

#include <string>

namespace cadenzio {

class ShowPackageError : public LocalizedError {
public:
    enum class Code { unsupportedVersion, unsafePath, otherKind, notAPackage, corrupted, destinationNotEmpty };

    /// The version byte found, which this program does not read.
    static ShowPackageError unsupportedVersion(int version);
    /// A path from the file that could lead outside the destination folder, or that
    /// is longer than the system can name there.
    static ShowPackageError unsafePath(std::string path);
    /// The file is of the other kind, `kind`.
    static ShowPackageError otherKind(ShowPackageKind kind);
    static ShowPackageError notAPackage();
    /// Damaged, truncated, altered or made with other key material.
    static ShowPackageError corrupted();
    static ShowPackageError destinationNotEmpty();

    Code code() const { return code_; }
    int version() const { return version_; }
    const std::string& path() const { return path_; }
    ShowPackageKind kind() const { return kind_; }

    /// Same case and payload.
    bool operator==(const ShowPackageError& other) const {
        return code_ == other.code_ && version_ == other.version_ && path_ == other.path_ && kind_ == other.kind_;
    }

private:
    ShowPackageError(Code code, int version, std::string path, ShowPackageKind kind);

    Code code_;
    int version_;
    std::string path_;
    ShowPackageKind kind_;
};

} // namespace cadenzio
