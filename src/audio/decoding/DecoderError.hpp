// Why decoding audio into memory failed, beyond the file's own open and read
// errors (those are `FileError`). Callers put their own sentence around `what()`.
#pragma once

#include "core/localization/LocalizedError.hpp"

namespace cadenzio {

class DecoderError : public LocalizedError {
public:
    enum class Code { bufferAllocationFailed, conversionFailed, noFloatData };

    explicit DecoderError(Code code);
    Code code() const { return code_; }
    bool operator==(const DecoderError& other) const { return code_ == other.code_; }

private:
    Code code_;
};

} // namespace cadenzio
