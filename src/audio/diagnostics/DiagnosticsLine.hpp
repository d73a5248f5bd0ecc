// One diagnostics message, built in a fixed buffer so that any thread, the
// render thread included, can build it without touching the heap.
#pragma once

#include <charconv>
#include <cstddef>
#include <string_view>
#include <type_traits>

namespace cadenzio {

class DiagnosticsLine {
public:
    /// Longest message in bytes; a longer one is cut at a character boundary and
    /// takes nothing more after the cut.
    static constexpr std::size_t capacity = 1000;

    DiagnosticsLine& append(std::string_view text);

    template <class I, std::enable_if_t<std::is_integral_v<I> && !std::is_same_v<I, bool>, int> = 0>
    DiagnosticsLine& append(I value) {
        char digits[24];
        const auto result = std::to_chars(std::begin(digits), std::end(digits), value);
        return append(std::string_view(digits, static_cast<std::size_t>(result.ptr - digits)));
    }

    /// "true" or "false".
    DiagnosticsLine& appendBool(bool value) { return append(value ? "true" : "false"); }

    /// The value with a fixed number of decimals, as "%.Nf" writes it.
    DiagnosticsLine& appendFixed(double value, int decimals);

    /// The shortest decimal that reads back as the value, always with a point or
    /// an exponent: "1.0", "0.25", "2.5e-05"; exponents below 1e-4 and from 2^53 on.
    DiagnosticsLine& appendDecimal(double value);

    std::string_view text() const { return {bytes_, size_}; }
    void clear() {
        size_ = 0;
        cut_ = false;
    }

private:
    char bytes_[capacity]{};
    std::size_t size_ = 0;
    bool cut_ = false;
};

} // namespace cadenzio
