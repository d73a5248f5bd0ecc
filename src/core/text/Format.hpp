// printf-style formatting that never follows the process locale: the decimal
// separator is always a point and digits are never grouped. Understands "%@"
// (any argument as text), "%d", "%ld", "%lld", "%u", "%lu", "%x", "%X", "%s",
// "%f", "%e" and "%g" with flags "-", "0", "+", " ", a width and a precision, and "%%".
#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>
#include <type_traits>
#include <variant>

namespace cadenzio {

/// One argument of `format`.
class FormatArg {
public:
    using Value = std::variant<std::int64_t, std::uint64_t, double, std::string>;

    template <class I, std::enable_if_t<std::is_integral_v<I> && std::is_signed_v<I>, int> = 0>
    FormatArg(I value) : value_(static_cast<std::int64_t>(value)) {}
    template <class I,
              std::enable_if_t<std::is_integral_v<I> && std::is_unsigned_v<I> && !std::is_same_v<I, bool>, int> = 0>
    FormatArg(I value) : value_(static_cast<std::uint64_t>(value)) {}
    FormatArg(bool value) : value_(static_cast<std::int64_t>(value)) {}
    FormatArg(double value) : value_(value) {}
    FormatArg(float value) : value_(static_cast<double>(value)) {}
    FormatArg(std::string value) : value_(std::move(value)) {}
    FormatArg(std::string_view value) : value_(std::string(value)) {}
    FormatArg(const char* value) : value_(std::string(value)) {}

    const Value& value() const { return value_; }

private:
    Value value_;
};

/// Fills `pattern` with `args` in order. A directive (such as "%d") without an argument left
/// is written as it stands; surplus arguments are ignored.
std::string format(std::string_view pattern, std::initializer_list<FormatArg> args);

/// Same, with the arguments given as a range.
std::string formatArgs(std::string_view pattern, const FormatArg* args, std::size_t count);

/// A double with a fixed number of decimals, rounded as printf rounds.
std::string formatFixed(double value, int decimals);

} // namespace cadenzio
