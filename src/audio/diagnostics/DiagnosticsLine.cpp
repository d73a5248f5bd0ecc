/*
 * Assembles message text in the line's own buffer. Numbers are first formatted in a stack array
 * and then go through the text append, the one place that moves the size forward and sets the cut
 * flag, so the capacity is enforced there alone.
 */
#include "audio/diagnostics/DiagnosticsLine.hpp"

#include <cmath>
#include <cstring>

namespace cadenzio {

DiagnosticsLine& DiagnosticsLine::append(std::string_view text) {
    if (cut_) return *this;
    std::size_t count = text.size();
    // With 998 bytes used, the four bytes of "a→" leave room for two; text[2] lies inside the
    // arrow, so count backs up to 1 and just "a" is copied.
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
    // The largest double has 309 digits before the point; with sign and point, 89 places remain
    // for decimals.
    char digits[400];
    const auto result = std::to_chars(std::begin(digits), std::end(digits), value, std::chars_format::fixed, decimals);
    if (result.ec != std::errc()) return append("inf");
    return append(std::string_view(digits, static_cast<std::size_t>(result.ptr - digits)));
}

DiagnosticsLine& DiagnosticsLine::appendDecimal(double value) {
    constexpr double kTwoPow53 = 9007199254740992.0;
    if (std::isnan(value)) return append("nan");
    if (std::isinf(value)) return append(value < 0 ? "-inf" : "inf");
    const double magnitude = std::fabs(value);
    // Zero is excluded by name, since it is below 1e-4 and would otherwise come out as "0e+00".
    const bool exponential = magnitude != 0 && (magnitude < 1e-4 || magnitude >= kTwoPow53);
    char digits[32];
    const auto result = std::to_chars(std::begin(digits), std::end(digits), value,
                                      exponential ? std::chars_format::scientific : std::chars_format::fixed);
    const std::string_view text(digits, static_cast<std::size_t>(result.ptr - digits));
    append(text);
    if (!exponential && text.find('.') == std::string_view::npos) append(".0");
    return *this;
}

} // namespace cadenzio
