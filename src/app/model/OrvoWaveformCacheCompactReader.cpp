#include "app/model/OrvoWaveformCacheReader.hpp"

#include "core/text/UnicodeText.hpp"

#include <charconv>
#include <cmath>
#include <limits>
#include <utility>
#include <vector>

namespace cadenzio::OrvoWaveformCacheReader {
namespace {

/// Reads the written form straight into the table: a few hundred songs take
/// milliseconds where the JSON reader takes most of a second.
class CompactReader {
public:
    explicit CompactReader(std::string_view text) : text_(text) {}

    std::optional<Table> table() {
        Table table;
        if (!take('{')) return std::nullopt;
        if (!take('}')) {
            do {
                std::optional<std::string> path = name();
                if (!path || !take(':')) return std::nullopt;
                std::optional<OrvoWaveform> waveform = this->waveform();
                if (!waveform || !table.emplace(std::move(*path), std::move(*waveform)).second) return std::nullopt;
            } while (take(','));
            if (!take('}')) return std::nullopt;
        }
        if (at_ != text_.size()) return std::nullopt;
        return table;
    }

private:
    /// -?(0|[1-9][0-9]*)(.[0-9]+)?([eE][+-]?[0-9]+)?
    static bool isJsonNumber(std::string_view number) {
        std::size_t i = 0;
        const auto digits = [&] {
            const std::size_t from = i;
            while (i < number.size() && number[i] >= '0' && number[i] <= '9') ++i;
            return i > from;
        };
        if (i < number.size() && number[i] == '-') ++i;
        if (i < number.size() && number[i] == '0')
            ++i;
        else if (!digits())
            return false;
        if (i < number.size() && number[i] == '.' && (++i, !digits())) return false;
        if (i < number.size() && (number[i] == 'e' || number[i] == 'E')) {
            ++i;
            if (i < number.size() && (number[i] == '+' || number[i] == '-')) ++i;
            if (!digits()) return false;
        }
        return i == number.size();
    }

    bool take(char c) {
        if (at_ >= text_.size() || text_[at_] != c) return false;
        ++at_;
        return true;
    }

    /// The character of the escape after a backslash, as the writer writes them:
    /// \" \\ \/ \b \f \n \r \t and \u00XX; none for any other escape (\u of a
    /// character beyond ASCII is left to the JSON reader).
    std::optional<char> escaped() {
        if (at_ >= text_.size()) return std::nullopt;
        switch (const char c = text_[at_++]) {
        case '"':
        case '\\':
        case '/': return c;
        case 'b': return '\b';
        case 'f': return '\f';
        case 'n': return '\n';
        case 'r': return '\r';
        case 't': return '\t';
        case 'u': {
            if (text_.size() - at_ < 4) return std::nullopt;
            unsigned code = 0;
            const auto [end, error] = std::from_chars(text_.data() + at_, text_.data() + at_ + 4, code, 16);
            if (error != std::errc() || end != text_.data() + at_ + 4 || code > 0x7F) return std::nullopt;
            at_ += 4;
            return static_cast<char>(code);
        }
        default: return std::nullopt;
        }
    }

    /// A string, its escapes read; none for one that is not well-formed UTF-8, as
    /// the JSON reader refuses those.
    std::optional<std::string> name() {
        if (!take('"')) return std::nullopt;
        const std::size_t from = at_;
        std::string name;
        for (;;) {
            if (at_ >= text_.size()) return std::nullopt;
            const char c = text_[at_++];
            if (c == '"') break;
            if (static_cast<unsigned char>(c) < 0x20) return std::nullopt;
            if (c != '\\') {
                name.push_back(c);
            } else if (const std::optional<char> character = escaped()) {
                name.push_back(*character);
            } else {
                return std::nullopt;
            }
        }
        // Escapes stand for ASCII only, so the text and the name agree on the rest.
        if (!isValidUtf8(text_.substr(from, at_ - 1 - from))) return std::nullopt;
        return name;
    }

    std::optional<OrvoWaveform> waveform() {
        std::optional<std::vector<float>> peaks, rms;
        if (!take('{')) return std::nullopt;
        do {
            const std::optional<std::string> member = name();
            if (!member || !take(':')) return std::nullopt;
            std::optional<std::vector<float>>& values = *member == "peaks" ? peaks : rms;
            if ((*member != "peaks" && *member != "rms") || values) return std::nullopt;
            values = numbers();
            if (!values) return std::nullopt;
        } while (take(','));
        if (!take('}') || !peaks || !rms) return std::nullopt;
        return OrvoWaveform{std::move(*peaks), std::move(*rms)};
    }

    std::optional<std::vector<float>> numbers() {
        std::vector<float> values;
        if (!take('[')) return std::nullopt;
        if (take(']')) return values;
        do {
            // Read as the JSON reader does, as a double.
            const std::size_t end = text_.find_first_not_of("-+.0123456789eE", at_);
            if (end == std::string_view::npos || !isJsonNumber(text_.substr(at_, end - at_))) return std::nullopt;
            double value = 0;
            const auto [stop, error] = std::from_chars(text_.data() + at_, text_.data() + end, value);
            if (error != std::errc() || stop != text_.data() + end ||
                std::fabs(value) > static_cast<double>(std::numeric_limits<float>::max()))
                return std::nullopt;
            values.push_back(static_cast<float>(value));
            at_ = end;
        } while (take(','));
        if (!take(']')) return std::nullopt;
        return values;
    }

    std::string_view text_;
    std::size_t at_ = 0;
};

} // namespace

std::optional<Table> readCompact(std::string_view text) { return CompactReader(text).table(); }

} // namespace cadenzio::OrvoWaveformCacheReader
