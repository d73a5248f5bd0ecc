// The one JSON coding layer of the system. Value types specialise JsonCodec<T>
// and use JsonReader to read (strict or lenient, with the coding path in every
// error) and JsonObjectWriter to write (keys in the order given, absent optionals
// left out, non-finite numbers refused).
//
// Conventions shared by every coded type:
// - records are objects keyed by field name; UUIDs are upper-case text; dates are
//   seconds since 2001-01-01 as numbers;
// - an enumeration without payload is its raw value (see JsonRawEnum);
// - an enumeration with payload is an object with exactly one key, the case name,
//   holding an object of payload values by label ("_0" when unlabeled, {} for none);
// - a dictionary whose keys are not texts is written as one flat array of
//   alternating keys and values.
#pragma once

#include "core/foundation/Date.hpp"
#include "core/foundation/Uuid.hpp"
#include "core/json/JsonError.hpp"
#include "core/json/JsonFwd.hpp"

#include <nlohmann/json.hpp>

#include <cstdint>
#include <initializer_list>
#include <limits>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

namespace cadenzio {

struct JsonEnumCase;

/// Read access to one JSON value at a known coding path.
class JsonReader {
public:
    explicit JsonReader(const JsonValue& value, std::string codingPath = {});

    const JsonValue& json() const { return *value_; }
    const std::string& codingPath() const { return path_; }

    [[noreturn]] void fail(JsonErrorKind kind, std::string description) const;
    [[noreturn]] void failTypeMismatch(std::string_view expected) const;

    // Objects.
    void requireObject() const;
    /// True when the key is present with a value other than null.
    bool contains(std::string_view key) const;
    /// A required member: missing fails as keyNotFound, null as valueNotFound.
    JsonReader member(std::string_view key) const;
    /// An optional member: missing or null gives no value.
    std::optional<JsonReader> optionalMember(std::string_view key) const;

    template <class T>
    T decode() const {
        return JsonCodec<T>::decode(*this);
    }
    template <class T>
    T required(std::string_view key) const {
        return member(key).template decode<T>();
    }
    template <class T>
    std::optional<T> optional(std::string_view key) const {
        auto child = optionalMember(key);
        if (!child) return std::nullopt;
        return child->template decode<T>();
    }
    /// Lenient read: a missing key or null gives the fallback.
    template <class T>
    T valueOr(std::string_view key, T fallback) const {
        auto child = optionalMember(key);
        if (!child) return fallback;
        return child->template decode<T>();
    }

    // Arrays.
    std::size_t arraySize() const;
    JsonReader element(std::size_t index) const;
    template <class T>
    std::vector<T> decodeArray() const {
        std::vector<T> items;
        const std::size_t count = arraySize();
        items.reserve(count);
        for (std::size_t i = 0; i < count; ++i) items.push_back(element(i).template decode<T>());
        return items;
    }

    // Primitives.
    bool asBool() const;
    std::int64_t asInt64() const;
    std::uint64_t asUInt64() const;
    double asDouble() const;
    const std::string& asString() const;

    /// One case of an enumeration with payload: the index of the case name among
    /// `caseNames` and a reader of its payload object. Fails with "Invalid number
    /// of keys found, expected one." unless exactly one key names a case.
    JsonEnumCase enumCase(std::span<const std::string_view> caseNames) const;
    JsonEnumCase enumCase(std::initializer_list<std::string_view> caseNames) const;

private:
    const JsonValue* value_;
    std::string path_;

    std::string childPath(std::string_view key) const;
};

struct JsonEnumCase {
    std::size_t index;
    JsonReader payload;
};

inline JsonEnumCase JsonReader::enumCase(std::initializer_list<std::string_view> caseNames) const {
    return enumCase(std::span<const std::string_view>(caseNames.begin(), caseNames.size()));
}

/// Builds one JSON object, keys in the order they are put.
class JsonObjectWriter {
public:
    JsonObjectWriter();
    /// A writer of the payload of an enumeration case: `take()` gives
    /// `{"caseName": payload}`, and errors name the case in their path.
    static JsonObjectWriter forEnumCase(std::string_view caseName);

    template <class T>
    JsonObjectWriter& put(std::string_view key, const T& value) {
        try {
            object_[std::string(key)] = JsonCodec<T>::encode(value);
        } catch (const JsonEncodingError& error) {
            JsonEncodingError nested = error.nestedIn(std::string(key));
            if (!caseName_.empty()) throw nested.nestedIn(caseName_);
            throw nested;
        }
        return *this;
    }
    /// An absent optional is left out.
    template <class T>
    JsonObjectWriter& put(std::string_view key, const std::optional<T>& value) {
        if (value) put(key, *value);
        return *this;
    }
    /// Leaves the key out when the value equals its reading default.
    template <class T>
    JsonObjectWriter& putUnlessDefault(std::string_view key, const T& value, const T& defaultValue) {
        if (!(value == defaultValue)) put(key, value);
        return *this;
    }
    JsonObjectWriter& putJson(std::string_view key, JsonValue value);

    JsonValue take();

private:
    JsonValue object_;
    std::string caseName_;
};

/// `{"caseName": {}}`, a case without values.
JsonValue encodeEnumCase(std::string_view caseName);
/// `{"caseName": {"_0": value}}` for a case with one unlabeled value.
template <class T>
JsonValue encodeEnumCaseUnlabeled(std::string_view caseName, const T& value) {
    return JsonObjectWriter::forEnumCase(caseName).put("_0", value).take();
}

/// Encodes a value through its codec.
template <class T>
JsonValue encodeJson(const T& value) {
    return JsonCodec<T>::encode(value);
}
/// Decodes a value through its codec from the top level.
template <class T>
T decodeJson(const JsonValue& json) {
    return JsonReader(json).decode<T>();
}

// ----- enumerations without payload -----

/// The raw texts of an enumeration without payload, in case order.
template <class E>
struct JsonRawEnum {
    std::span<const std::pair<E, std::string_view>> cases;
    std::string_view typeName;

    std::string_view text(E value) const {
        for (const auto& [c, raw] : cases)
            if (c == value) return raw;
        return {};
    }
    std::optional<E> parse(std::string_view raw) const {
        for (const auto& [c, text] : cases)
            if (text == raw) return c;
        return std::nullopt;
    }
    JsonValue encode(E value) const { return JsonValue(std::string(text(value))); }
    /// Fails as corrupted data unless the text is exactly one of the raw values.
    E decode(const JsonReader& reader) const {
        const std::string& raw = reader.asString();
        if (auto value = parse(raw)) return *value;
        reader.fail(JsonErrorKind::dataCorrupted,
                    "Cannot initialize " + std::string(typeName) + " from invalid String value " + raw);
    }
};

// ----- codecs of the basic types -----

template <>
struct JsonCodec<bool> {
    static JsonValue encode(bool value) { return JsonValue(value); }
    static bool decode(const JsonReader& reader) { return reader.asBool(); }
};

template <class I>
struct JsonCodec<I, std::enable_if_t<std::is_integral_v<I> && !std::is_same_v<I, bool>>> {
    static JsonValue encode(I value) { return JsonValue(value); }
    static I decode(const JsonReader& reader) {
        if constexpr (std::is_signed_v<I>) {
            const std::int64_t value = reader.asInt64();
            if (value < std::numeric_limits<I>::min() || value > std::numeric_limits<I>::max())
                reader.fail(JsonErrorKind::dataCorrupted,
                            "Parsed JSON number <" + std::to_string(value) + "> does not fit.");
            return static_cast<I>(value);
        } else {
            const std::uint64_t value = reader.asUInt64();
            if (value > std::numeric_limits<I>::max())
                reader.fail(JsonErrorKind::dataCorrupted,
                            "Parsed JSON number <" + std::to_string(value) + "> does not fit.");
            return static_cast<I>(value);
        }
    }
};

template <>
struct JsonCodec<double> {
    /// Throws JsonEncodingError for a value that is not finite.
    static JsonValue encode(double value);
    static double decode(const JsonReader& reader) { return reader.asDouble(); }
};

/// A 32-bit float is written in the shortest form that `decode` (a double,
/// narrowed) reads back as the same float, the sign of zero included.
template <>
struct JsonCodec<float> {
    static JsonValue encode(float value);
    static float decode(const JsonReader& reader);
};

template <>
struct JsonCodec<std::string> {
    static JsonValue encode(const std::string& value) { return JsonValue(value); }
    static std::string decode(const JsonReader& reader) { return reader.asString(); }
};

template <>
struct JsonCodec<Uuid> {
    static JsonValue encode(const Uuid& value) { return JsonValue(value.string()); }
    static Uuid decode(const JsonReader& reader);
};

template <>
struct JsonCodec<Date> {
    static JsonValue encode(const Date& value) { return JsonCodec<double>::encode(value.secondsSinceReferenceDate); }
    static Date decode(const JsonReader& reader) { return Date{reader.asDouble()}; }
};

template <class T>
struct JsonCodec<std::vector<T>> {
    static JsonValue encode(const std::vector<T>& items) {
        JsonValue array = JsonValue::array();
        for (std::size_t i = 0; i < items.size(); ++i) {
            try {
                array.push_back(JsonCodec<T>::encode(items[i]));
            } catch (const JsonEncodingError& error) {
                throw error.nestedIn("[" + std::to_string(i) + "]");
            }
        }
        return array;
    }
    static std::vector<T> decode(const JsonReader& reader) { return reader.decodeArray<T>(); }
};

} // namespace cadenzio
