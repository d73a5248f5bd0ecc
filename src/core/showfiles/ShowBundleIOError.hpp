// Why a show folder could not be read as a show. It carries no sentence for the
// operator: callers put their own text around it. Failures of the file system
// come as FileError, damaged JSON files as ShowBundleDecodingError.
#pragma once

#include <cstdint>
#include <stdexcept>

namespace cadenzio {

class ShowBundleIOError : public std::runtime_error {
public:
    enum class Code { unsupportedSchema, missingManifest, invalidBundle };

    /// The manifest declares a schema version newer than this program reads.
    static ShowBundleIOError unsupportedSchema(std::int64_t version);
    /// The folder holds no "manifest.json".
    static ShowBundleIOError missingManifest();
    /// There is no folder at the path.
    static ShowBundleIOError invalidBundle();

    Code code() const { return code_; }
    /// The version found; 0 for the other cases.
    std::int64_t schemaVersion() const { return schemaVersion_; }

    bool operator==(const ShowBundleIOError& other) const {
        return code_ == other.code_ && schemaVersion_ == other.schemaVersion_;
    }

private:
    ShowBundleIOError(Code code, std::int64_t schemaVersion);

    Code code_;
    std::int64_t schemaVersion_;
};

} // namespace cadenzio
