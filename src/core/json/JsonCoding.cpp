/*
 * Gives checked read access to a JSON tree and builds JSON objects for writing. A reader holds a
 * pointer to one value and the text of its path; stepping to a member or element yields a new
 * reader with a longer path, and a failure throws with the path gathered so far. The tree must
 * outlive its readers, which own none of it. Integers are checked for range before they are
 * converted, and floats are written in a decimal form that survives the way back through a double.
 */
#include "core/json/JsonCoding.hpp"

#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>
#include <string_view>
#include <system_error>

namespace cadenzio {
namespace {

std::string jsonTypeName(const JsonValue& value) {
    switch (value.type()) {
    case JsonValue::value_t::null: return "null";
    case JsonValue::value_t::object: return "a dictionary";
    case JsonValue::value_t::array: return "an array";
    case JsonValue::value_t::string: return "a string";
    case JsonValue::value_t::boolean: return "bool";
    case JsonValue::value_t::number_integer:
    case JsonValue::value_t::number_unsigned:
    case JsonValue::value_t::number_float: return "number";
    default: return "unknown";
    }
}

// Text that is not a number, or one outside the double range, gives 0, because from_chars then
// leaves the variable as it was.
double parsedDouble(std::string_view text) {
    double value = 0;
    std::from_chars(text.data(), text.data() + text.size(), value);
    return value;
}

/// True when a reader of a float field, which reads the number as a double,
/// refuses it beyond the float range and narrows it, reads `number` as `value`
/// (the sign of zero included).
bool readsBackAs(double number, float value) {
    // The range test comes first, since narrowing a double beyond the float range is undefined.
    // Comparing the bits tells -0.0 from 0.0, which == would call equal.
    return std::fabs(number) <= static_cast<double>(std::numeric_limits<float>::max()) &&
           std::bit_cast<std::uint32_t>(static_cast<float>(number)) == std::bit_cast<std::uint32_t>(value);
}

/// The double of the shortest decimal that a float field's reader reads back as
/// the finite `value`, so that the writer prints "0.1" rather than
/// "0.10000000149011612". Nearly always the float's own shortest form. That form
/// of the largest floats reads as a double beyond the float range, and for a few
/// values (7.038531e-26) as a double that narrows to the float beside it; then the
/// decimals of each length around the value are tried, fewest digits first.
double shortestDoubleReadingBackAs(float value) {
    char text[64];
    const char* end = std::to_chars(std::begin(text), std::end(text), value).ptr;
    if (const double number = parsedDouble({text, end}); readsBackAs(number, value)) return number;
    for (int digits = 1; digits <= std::numeric_limits<float>::max_digits10; ++digits) {
        // "-d.ddde-xx", the value rounded to the digits, as "dddd" times a power of ten.
        end = std::to_chars(std::begin(text), std::end(text), value, std::chars_format::scientific, digits - 1).ptr;
        const std::string_view rounded(text, static_cast<std::size_t>(end - text));
        const std::size_t exponentAt = rounded.find('e');
        std::int64_t significand = 0;
        // Only the digits are gathered; the sign and the point are skipped, so the significand is
        // a magnitude.
        for (const char c : rounded.substr(0, exponentAt))
            if (c >= '0' && c <= '9') significand = significand * 10 + (c - '0');
        int exponent = 0;
        // from_chars takes no leading plus, so the one in "e+38" is stepped over.
        std::from_chars(text + exponentAt + 1 + (rounded[exponentAt + 1] == '+'), end, exponent);
        // Moves the point behind the last digit: with 3 digits "1.23e-05" has the significand 123
        // and the exponent -5 - 2 = -7, and 123e-7 is the same value.
        exponent -= digits - 1;
        // The rounded decimal is tried first, then its neighbours one unit away in the last digit,
        // as one of them may read back where the rounded one does not.
        for (const int step : {0, -1, 1}) {
            // "-ddddde-xx", the sign left out for a positive value.
            char candidate[32] = "-";
            // Eight bytes stay free behind the significand for the "e" and the exponent, which
            // needs at most four, as in "e-53".
            char* at = std::to_chars(candidate + 1, std::end(candidate) - 8, significand + step).ptr;
            *at++ = 'e';
            at = std::to_chars(at, std::end(candidate), exponent).ptr;
            const char* start = value < 0 ? candidate : candidate + 1;
            if (const double number = parsedDouble({start, at}); readsBackAs(number, value)) return number;
        }
    }
    // The float's exact value, which always reads back.
    return static_cast<double>(value);
}

/// The integral value of a JSON number, when it has one that fits.
template <class I>
std::optional<I> integralValue(const JsonValue& value) {
    // The library's is_number_integer() is true for unsigned numbers too, so those are kept out
    // here and handled below.
    if (value.is_number_integer() && !value.is_number_unsigned()) {
        const auto v = value.get<std::int64_t>();
        if constexpr (std::is_signed_v<I>) return static_cast<I>(v);
        if (v < 0) return std::nullopt;
        return static_cast<I>(v);
    }
    if (value.is_number_unsigned()) {
        const auto v = value.get<std::uint64_t>();
        if constexpr (std::is_signed_v<I>) {
            // A stored 9223372036854775808 is one more than the largest int64 and gives no value
            // instead of wrapping to a negative one.
            if (v > static_cast<std::uint64_t>(std::numeric_limits<I>::max())) return std::nullopt;
        }
        return static_cast<I>(v);
    }
    if (value.is_number_float()) {
        const double d = value.get<double>();
        // Compared against powers of two, which doubles hold exactly.
        const double lower = std::is_signed_v<I> ? -9223372036854775808.0 : 0.0;
        // The upper bound itself is excluded: the largest int64, 2^63 - 1, would round up to 2^63
        // as a double, and comparing against that with <= would admit a number that does not fit.
        const double upper = std::is_signed_v<I> ? 9223372036854775808.0 : 18446744073709551616.0;
        // 5.0 passes and gives 5, while 5.5 differs from its truncated value and gives nothing.
        if (!std::isfinite(d) || d != std::trunc(d) || d < lower || d >= upper) return std::nullopt;
        return static_cast<I>(d);
    }
    return std::nullopt;
}

} // namespace

JsonReader::JsonReader(const JsonValue& value, std::string codingPath) : value_(&value), path_(std::move(codingPath)) {}

void JsonReader::fail(JsonErrorKind kind, std::string description) const {
    throw JsonDecodingError(kind, path_, std::move(description));
}

void JsonReader::failTypeMismatch(std::string_view expected) const {
    // A null is reported as a missing value and not as a wrong type, so callers can tell the two
    // apart by the error kind.
    if (value_->is_null())
        fail(JsonErrorKind::valueNotFound, "Expected " + std::string(expected) + " value but found null instead.");
    fail(JsonErrorKind::typeMismatch,
         "Expected to decode " + std::string(expected) + " but found " + jsonTypeName(*value_) + " instead.");
}

std::string JsonReader::childPath(std::string_view key) const {
    return path_.empty() ? std::string(key) : path_ + "." + std::string(key);
}

void JsonReader::requireObject() const {
    if (!value_->is_object()) failTypeMismatch("Dictionary");
}

// Unlike member() and optionalMember(), this does not throw when the value is not an object.
bool JsonReader::contains(std::string_view key) const {
    if (!value_->is_object()) return false;
    auto it = value_->find(key);
    return it != value_->end() && !it->is_null();
}

JsonReader JsonReader::member(std::string_view key) const {
    requireObject();
    auto it = value_->find(key);
    // A missing key is reported at the path of the object, which lacks it; a null is reported
    // below at the path of the member, which is there.
    if (it == value_->end())
        fail(JsonErrorKind::keyNotFound, "No value associated with key \"" + std::string(key) + "\".");
    if (it->is_null())
        throw JsonDecodingError(JsonErrorKind::valueNotFound, childPath(key),
                                "Expected a value for key \"" + std::string(key) + "\" but found null instead.");
    return JsonReader(*it, childPath(key));
}

// Only the member may be absent: a value that is not an object still fails.
std::optional<JsonReader> JsonReader::optionalMember(std::string_view key) const {
    requireObject();
    auto it = value_->find(key);
    if (it == value_->end() || it->is_null()) return std::nullopt;
    return JsonReader(*it, childPath(key));
}

std::size_t JsonReader::arraySize() const {
    if (!value_->is_array()) failTypeMismatch("Array");
    return value_->size();
}

// The index must be below arraySize(), as in decodeArray(); only the type is checked here.
JsonReader JsonReader::element(std::size_t index) const {
    if (!value_->is_array()) failTypeMismatch("Array");
    return JsonReader((*value_)[index], path_ + "[" + std::to_string(index) + "]");
}

bool JsonReader::asBool() const {
    if (!value_->is_boolean()) failTypeMismatch("Bool");
    return value_->get<bool>();
}

std::int64_t JsonReader::asInt64() const {
    if (!value_->is_number()) failTypeMismatch("Int");
    // A number written as 3.0 is accepted as 3. One with a fraction or out of range is corrupted
    // data, while a value that is no number at all has already failed as a type mismatch.
    auto value = integralValue<std::int64_t>(*value_);
    if (!value) fail(JsonErrorKind::dataCorrupted, "Parsed JSON number <" + value_->dump() + "> does not fit in Int.");
    return *value;
}

std::uint64_t JsonReader::asUInt64() const {
    if (!value_->is_number()) failTypeMismatch("UInt");
    auto value = integralValue<std::uint64_t>(*value_);
    if (!value) fail(JsonErrorKind::dataCorrupted, "Parsed JSON number <" + value_->dump() + "> does not fit in UInt.");
    return *value;
}

// Whole numbers are accepted too and converted; beyond 2^53 they may be rounded to the nearest
// double.
double JsonReader::asDouble() const {
    if (!value_->is_number()) failTypeMismatch("Double");
    return value_->get<double>();
}

// The reference leads into the JSON tree, not into this reader, so it stays usable after a
// temporary reader is gone.
const std::string& JsonReader::asString() const {
    if (!value_->is_string()) failTypeMismatch("String");
    return value_->get_ref<const std::string&>();
}

JsonEnumCase JsonReader::enumCase(std::span<const std::string_view> caseNames) const {
    if (!value_->is_object()) failTypeMismatch("Dictionary");
    std::optional<std::size_t> found;
    const JsonValue* payload = nullptr;
    std::string foundKey;
    std::size_t counted = 0;
    // The whole object is walked so that a second case name is noticed. Keys that match no case
    // name are ignored and do not count.
    for (auto it = value_->begin(); it != value_->end(); ++it) {
        for (std::size_t i = 0; i < caseNames.size(); ++i) {
            if (it.key() == caseNames[i]) {
                ++counted;
                found = i;
                payload = &it.value();
                foundKey = it.key();
            }
        }
    }
    // No match and several matches both end here, so found and payload are set from this point on.
    if (counted != 1) fail(JsonErrorKind::typeMismatch, "Invalid number of keys found, expected one.");
    // The path gains the case name before the payload is checked, so an error about the payload
    // names its case.
    JsonReader payloadReader(*payload, childPath(foundKey));
    payloadReader.requireObject();
    return JsonEnumCase{*found, std::move(payloadReader)};
}

JsonObjectWriter::JsonObjectWriter() : object_(JsonValue::object()) {}

// Putting a key again replaces its value and keeps its first position.
JsonObjectWriter& JsonObjectWriter::putJson(std::string_view key, JsonValue value) {
    object_[std::string(key)] = std::move(value);
    return *this;
}

JsonObjectWriter JsonObjectWriter::forEnumCase(std::string_view caseName) {
    JsonObjectWriter writer;
    writer.caseName_ = caseName;
    return writer;
}

// Moves the object out, so the writer is to be used for one take() only. An empty case name marks
// a plain object, which is returned without a wrapper.
JsonValue JsonObjectWriter::take() {
    if (caseName_.empty()) return std::move(object_);
    JsonValue wrapped = JsonValue::object();
    wrapped[caseName_] = std::move(object_);
    return wrapped;
}

JsonValue encodeEnumCase(std::string_view caseName) { return JsonObjectWriter::forEnumCase(caseName).take(); }

// The error starts with an empty path; put() and the vector codec add their key or index through
// nestedIn() as it travels outwards.
JsonValue JsonCodec<double>::encode(double value) {
    if (!std::isfinite(value))
        throw JsonEncodingError({}, "Unable to encode a number that is not finite directly in JSON.");
    return JsonValue(value);
}

JsonValue JsonCodec<float>::encode(float value) {
    if (!std::isfinite(value))
        throw JsonEncodingError({}, "Unable to encode a number that is not finite directly in JSON.");
    return JsonValue(shortestDoubleReadingBackAs(value));
}

float JsonCodec<float>::decode(const JsonReader& reader) {
    const double value = reader.asDouble();
    // This limit has to agree with the one in readsBackAs(), by which encode() picks its decimal.
    // 3.4028235e38, the shortest form of the largest float, lies just above that float as a double
    // and is refused here.
    if (std::isfinite(value) && std::fabs(value) > static_cast<double>(std::numeric_limits<float>::max()))
        reader.fail(JsonErrorKind::dataCorrupted,
                    "Parsed JSON number <" + reader.json().dump() + "> does not fit in Float.");
    return static_cast<float>(value);
}

Uuid JsonCodec<Uuid>::decode(const JsonReader& reader) {
    // A value that is not a string fails in asString() as a type mismatch; a string that is no
    // UUID fails below as corrupted data.
    const std::string& text = reader.asString();
    if (auto id = Uuid::fromString(text)) return *id;
    reader.fail(JsonErrorKind::dataCorrupted, "Attempted to decode UUID from invalid UUID string.");
}

} // namespace cadenzio
