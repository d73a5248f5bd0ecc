/*
 * Expands printf-like patterns against typed arguments, using `std::to_chars` for floating-point
 * numbers so that the locale has no say. `formatArgs` scans the pattern once, collects each
 * directive's flags, width and precision in a `Directive`, and passes it with the next argument to
 * `render`. `render` converts the value to what the conversion letter asks for, whatever type it
 * was stored as, and `pad` adds sign and fill last. Number helpers therefore return digits without
 * a sign.
 */
#include "core/text/Format.hpp"

#include <cctype>
#include <charconv>
#include <cmath>
#include <limits>

namespace cadenzio {
namespace {

struct Directive {
    bool leftAlign = false;
    bool zeroPad = false;
    bool plus = false;
    bool space = false;
    int width = 0;
    // -1 means no precision was given, which differs from 0: "%.0f" drops the decimals, "%f" gets
    // six.
    int precision = -1;
    char conversion = 0;
};

// Lets an integer conversion take any argument: doubles lose their fraction and are clamped to the
// range, while text, NaN and infinities become 0.
std::int64_t toSigned(const FormatArg::Value& value) {
    if (auto* i = std::get_if<std::int64_t>(&value)) return *i;
    if (auto* u = std::get_if<std::uint64_t>(&value)) return static_cast<std::int64_t>(*u);
    if (auto* d = std::get_if<double>(&value)) {
        if (!std::isfinite(*d)) return 0;
        // The bound is 2^63, since the largest int64 has no exact double. Casting a double outside
        // the range would be undefined behaviour, so both ends are caught first; -2^63 itself fits
        // and passes.
        if (*d >= 9223372036854775808.0) return std::numeric_limits<std::int64_t>::max();
        if (*d < -9223372036854775808.0) return std::numeric_limits<std::int64_t>::min();
        return static_cast<std::int64_t>(*d);
    }
    return 0;
}

double toDouble(const FormatArg::Value& value) {
    if (auto* i = std::get_if<std::int64_t>(&value)) return static_cast<double>(*i);
    if (auto* u = std::get_if<std::uint64_t>(&value)) return static_cast<double>(*u);
    if (auto* d = std::get_if<double>(&value)) return *d;
    return 0;
}

std::string integerText(std::uint64_t magnitude, int base, bool upper) {
    // Room enough for the bases used here: a 64-bit value takes at most 20 decimal or 16
    // hexadecimal digits.
    char buffer[32];
    auto result = std::to_chars(std::begin(buffer), std::end(buffer), magnitude, base);
    std::string text(buffer, result.ptr);
    if (upper)
        for (char& c : text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return text;
}

std::string doubleText(double value, const Directive& directive) {
    if (std::isnan(value)) return "nan";
    if (std::isinf(value)) return "inf";
    const int precision = directive.precision < 0 ? 6 : directive.precision;
    const auto fmt = directive.conversion == 'e'   ? std::chars_format::scientific
                     : directive.conversion == 'g' ? std::chars_format::general
                                                   : std::chars_format::fixed;
    // The largest double has 309 digits before the point, so it fits with the default six
    // decimals.
    char buffer[400];
    // The sign is dropped here because `render` passes it to `pad` separately, which lets zeros go
    // between sign and digits.
    auto result = std::to_chars(std::begin(buffer), std::end(buffer), std::fabs(value), fmt, precision);
    if (result.ec != std::errc()) return "inf";
    return std::string(buffer, result.ptr);
}

/// Applies sign, width and padding to the digits of a number.
std::string pad(std::string digits, bool negative, const Directive& directive, bool numeric) {
    std::string sign;
    if (numeric) {
        if (negative)
            sign = "-";
        else if (directive.plus)
            sign = "+";
        else if (directive.space)
            sign = " ";
    }
    const std::size_t length = sign.size() + digits.size();
    const std::size_t width = directive.width > 0 ? static_cast<std::size_t>(directive.width) : 0;
    if (length >= width) return sign + digits;
    const std::size_t fill = width - length;
    // Tested before `zeroPad`, so '-' wins over '0' when both are given, as in printf.
    if (directive.leftAlign) return sign + digits + std::string(fill, ' ');
    // Zeros go after the sign and spaces before it: -42 gives "-00042" with "%06d" and "   -42"
    // with "%6d". Text is filled with spaces even when the flag is set.
    if (directive.zeroPad && numeric) return sign + std::string(fill, '0') + digits;
    return std::string(fill, ' ') + sign + digits;
}

std::string render(const Directive& directive, const FormatArg::Value& value) {
    switch (directive.conversion) {
    case '@':
    case 's': {
        std::string text;
        if (auto* s = std::get_if<std::string>(&value))
            text = *s;
        else if (auto* i = std::get_if<std::int64_t>(&value))
            text = std::to_string(*i);
        else if (auto* u = std::get_if<std::uint64_t>(&value))
            text = std::to_string(*u);
        else {
            // A number shown as an object: its shortest round-trip text.
            char buffer[64];
            // Only a double can be left here, since the other three alternatives are handled
            // above.
            auto result = std::to_chars(std::begin(buffer), std::end(buffer), std::get<double>(value));
            text.assign(buffer, result.ptr);
        }
        // For these two conversions the precision is a maximum length in bytes.
        if (directive.precision >= 0 && text.size() > static_cast<std::size_t>(directive.precision))
            text.resize(static_cast<std::size_t>(directive.precision));
        return pad(std::move(text), false, directive, false);
    }
    case 'd':
    case 'i': {
        const std::int64_t v = toSigned(value);
        // Negated as unsigned, because the lowest int64 has no positive counterpart; this way it
        // gives 2^63 without overflow.
        const std::uint64_t magnitude = v < 0 ? 0 - static_cast<std::uint64_t>(v) : static_cast<std::uint64_t>(v);
        return pad(integerText(magnitude, 10, false), v < 0, directive, true);
    }
    case 'u':
    case 'x':
    case 'X': {
        const auto* u = std::get_if<std::uint64_t>(&value);
        // An unsigned argument is used directly to keep its upper half. Others go through
        // `toSigned` and wrap, so -1 shown with "%x" becomes sixteen f's.
        const std::uint64_t v = u ? *u : static_cast<std::uint64_t>(toSigned(value));
        const int base = directive.conversion == 'u' ? 10 : 16;
        return pad(integerText(v, base, directive.conversion == 'X'), false, directive, true);
    }
    case 'f':
    case 'F':
    case 'e':
    case 'g': {
        const double v = toDouble(value);
        // `signbit` instead of a comparison with zero, so that negative zero, and small negatives
        // rounded to zero, keep their minus as in printf.
        return pad(doubleText(v, directive), std::signbit(v) && !std::isnan(v), directive, true);
    }
    default: return {};
    }
}

} // namespace

std::string formatArgs(std::string_view pattern, const FormatArg* args, std::size_t count) {
    std::string out;
    out.reserve(pattern.size() + 16 * count);
    std::size_t next = 0;
    std::size_t i = 0;
    while (i < pattern.size()) {
        const char c = pattern[i];
        if (c != '%') {
            out.push_back(c);
            ++i;
            continue;
        }
        // `start` stays on the '%', so that a directive that cannot be filled can be copied out
        // from there.
        const std::size_t start = i++;
        if (i < pattern.size() && pattern[i] == '%') {
            out.push_back('%');
            ++i;
            continue;
        }
        Directive directive;
        for (; i < pattern.size(); ++i) {
            const char flag = pattern[i];
            if (flag == '-')
                directive.leftAlign = true;
            else if (flag == '0')
                directive.zeroPad = true;
            else if (flag == '+')
                directive.plus = true;
            else if (flag == ' ')
                directive.space = true;
            else
                break;
        }
        // The limit is tested before each digit, so the width stays below 10000 and cannot
        // overflow. In "%12345d" the scan stops at 1234, the 5 is no conversion, and the whole
        // directive comes out as literal text.
        while (i < pattern.size() && std::isdigit(static_cast<unsigned char>(pattern[i])) && directive.width < 1000)
            directive.width = directive.width * 10 + (pattern[i++] - '0');
        if (i < pattern.size() && pattern[i] == '.') {
            ++i;
            // A point without digits means precision 0, as in printf.
            directive.precision = 0;
            while (i < pattern.size() && std::isdigit(static_cast<unsigned char>(pattern[i])) &&
                   directive.precision < 100)
                directive.precision = directive.precision * 10 + (pattern[i++] - '0');
        }
        // Length modifiers have no effect, because each `FormatArg` already carries its type.
        while (i < pattern.size() && (pattern[i] == 'l' || pattern[i] == 'h' || pattern[i] == 'q' || pattern[i] == 'z'))
            ++i;
        static constexpr std::string_view kConversions = "@sdiuxXfFeg";
        if (i >= pattern.size() || kConversions.find(pattern[i]) == std::string_view::npos) {
            // Copies only up to the unknown character, which the main loop then handles itself: it
            // may be a '%' that opens another directive. No argument is used up.
            out.append(pattern.substr(start, i - start));
            continue;
        }
        directive.conversion = pattern[i++];
        if (next >= count) {
            out.append(pattern.substr(start, i - start));
            continue;
        }
        // `next` moves only for a directive that is rendered, which keeps later arguments in step.
        out += render(directive, args[next++].value());
    }
    return out;
}

std::string format(std::string_view pattern, std::initializer_list<FormatArg> args) {
    return formatArgs(pattern, args.begin(), args.size());
}

// `decimals` must not be negative: a minus sign after the point ends the directive, and the
// pattern would come back as text. With 2.5 and 2 the pattern is "%.2f" and the result "2.50".
std::string formatFixed(double value, int decimals) { return format("%." + std::to_string(decimals) + "f", {value}); }

} // namespace cadenzio
