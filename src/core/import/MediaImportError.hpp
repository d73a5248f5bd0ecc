// Why copying a media file into a show folder failed. It carries no sentence for
// the operator: callers put their own text around it. Failures to create the
// media folder come as the file system's own `FileError`.
#pragma once

#include <stdexcept>

namespace cadenzio {

class MediaImportError : public std::runtime_error {
public:
    enum class Code { missingBundle, copyFailed };

    explicit MediaImportError(Code code);
    Code code() const { return code_; }
    bool operator==(const MediaImportError& other) const { return code_ == other.code_; }

private:
    Code code_;
};

} // namespace cadenzio
