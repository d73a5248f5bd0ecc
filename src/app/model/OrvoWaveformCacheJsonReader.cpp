#include "app/model/OrvoWaveformCacheReader.hpp"

#include "core/json/JsonText.hpp"

#include <nlohmann/json.hpp>

#include <cmath>
#include <cstdint>
#include <limits>
#include <set>
#include <utility>
#include <vector>

namespace cadenzio::OrvoWaveformCacheReader {
namespace {

/// Builds the table from the events of the JSON parser, with the answer decoding
/// the parsed value would give, but without holding the value: only the numbers
/// of "peaks" and "rms" are kept, as floats. Depth 1 holds the cache's members,
/// depth 2 the members of a waveform, depth 3 the numbers of its arrays.
class CacheEvents {
public:
    bool null() { return scalar(std::nullopt); }
    bool boolean(bool) { return scalar(std::nullopt); }
    bool number_integer(std::int64_t value) { return scalar(static_cast<double>(value)); }
    bool number_unsigned(std::uint64_t value) { return scalar(static_cast<double>(value)); }
    bool number_float(double value, const std::string&) { return scalar(value); }
    bool string(std::string&) { return scalar(std::nullopt); }
    bool binary(nlohmann::json::binary_t&) { return scalar(std::nullopt); }
    bool start_object(std::size_t) { return open(true); }
    bool start_array(std::size_t) { return open(false); }
    bool end_object() { return close(); }
    bool end_array() { return close(); }

    bool key(std::string& key) {
        if (depth_ == 1) {
            path_ = key;
        } else if (depth_ == 2 && inWaveform_) {
            member_ = key == "peaks" ? &peaks_ : key == "rms" ? &rms_ : nullptr;
        }
        return true;
    }

    template <class Exception>
    bool parse_error(std::size_t, const std::string&, const Exception&) {
        return false;
    }

    /// The table, or none when one of the cache's values is not a waveform.
    std::optional<Table> take() {
        if (!refused_.empty()) return std::nullopt;
        return std::move(table_);
    }

private:
    /// The numbers of "peaks" or "rms" as far as they are read.
    struct Values {
        enum class State { missing, refused, read } state = State::missing;
        std::vector<float> numbers;
    };

    bool open(bool isObject) {
        if (depth_ == 0 && !isObject) return false;
        if (depth_ == 1) {
            inWaveform_ = isObject;
            member_ = nullptr;
            peaks_ = {};
            rms_ = {};
        } else if (depth_ == 2 && member_ != nullptr) {
            *member_ = {isObject ? Values::State::refused : Values::State::read, {}};
            if (!isObject) filling_ = member_;
        } else if (depth_ == 3 && filling_ != nullptr) {
            refuse(*filling_);
        }
        return ++depth_ <= maxJsonNesting;
    }

    bool close() {
        --depth_;
        if (depth_ == 2) {
            filling_ = nullptr;
        } else if (depth_ == 1) {
            const bool isWaveform =
                inWaveform_ && peaks_.state == Values::State::read && rms_.state == Values::State::read;
            commit(isWaveform ? std::optional(OrvoWaveform{std::move(peaks_.numbers), std::move(rms_.numbers)})
                              : std::nullopt);
            inWaveform_ = false;
            member_ = nullptr;
        }
        return true;
    }

    /// A value other than an array or object; `number` when it is a number.
    bool scalar(std::optional<double> number) {
        if (depth_ == 0) return false;
        if (depth_ == 1) {
            commit(std::nullopt);
        } else if (depth_ == 2 && member_ != nullptr) {
            *member_ = {Values::State::refused, {}};
        } else if (depth_ == 3 && filling_ != nullptr) {
            if (number && std::fabs(*number) <= static_cast<double>(std::numeric_limits<float>::max()))
                filling_->numbers.push_back(static_cast<float>(*number));
            else
                refuse(*filling_);
        }
        return true;
    }

    void refuse(Values& values) {
        values = {Values::State::refused, {}};
        filling_ = nullptr;
    }

    /// The value of the cache's current member: the last value of a name counts.
    void commit(std::optional<OrvoWaveform> waveform) {
        if (waveform) {
            refused_.erase(path_);
            table_.insert_or_assign(path_, std::move(*waveform));
        } else {
            table_.erase(path_);
            refused_.insert(path_);
        }
    }

    int depth_ = 0;
    std::string path_;
    bool inWaveform_ = false;
    Values peaks_, rms_;
    /// Where the value of the waveform's current member goes; none for other members.
    Values* member_ = nullptr;
    /// The array whose numbers are being read.
    Values* filling_ = nullptr;
    Table table_;
    /// Names whose last value is not a waveform.
    std::set<std::string> refused_;
};

} // namespace

Table readJson(std::string_view text) {
    CacheEvents events;
    if (!nlohmann::json::sax_parse(text.begin(), text.end(), &events)) return {};
    return events.take().value_or(Table{});
}

} // namespace cadenzio::OrvoWaveformCacheReader
