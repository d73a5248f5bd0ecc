#include "audio/diagnostics/DiagnosticsLine.hpp"

#include <cmath>
#include <cstring>

namespace cadenzio {

DiagnosticsLine& DiagnosticsLine::append(std::string_view text) {
    if (cut_) return *this;
    std::size_t count = text.size();
    if (count > capacity - size_) {
        cut_ = true;
        count = capacity - size_;
        // Never leave half of a UTF-8 sequence: back up to the start of a character.
        while (count > 0 && (static_cast<unsigned char>(text[count]) & 0xC0) == 0x80) --count;
    }
    std::memcpy(bytes_ + size_, text.data(), count);
    size_ += count;
    return *this;
}

DiagnosticsLine& DiagnosticsLine::appendFixed(double value, int decimals) {
    if (std::isnan(value)) return append("nan");
    if (std::isinf(value)) return append(value < 0 ? "-inf" : "inf");
    char digits[400];
    const auto result = std::to_chars(std::begin(digits), std::end(digits), value, std::chars_format::fixed, decimals);
    if (result.ec != std::errc()) return append("inf");
    return append(std::string_view(digits, static_cast<std::size_t>(result.ptr - digits)));
}

} // namespace cadenzio
