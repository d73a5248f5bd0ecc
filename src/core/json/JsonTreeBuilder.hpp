// Builds a JSON value from the events of the JSON parser, as the library's own
// builder does, but finds a repeated key of a large object through an ordered
// index of its keys: an object of n keys is built with n log n comparisons of
// keys whatever they are, where the ordered object's own lookup compares every
// new key with all keys before it (and a hash index does the same with keys
// chosen to hash alike).
#pragma once

#include "core/json/JsonFwd.hpp"

#include <nlohmann/json.hpp>

#include <cstddef>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace cadenzio {

class JsonTreeBuilder {
public:
    JsonTreeBuilder() = default;
    JsonTreeBuilder(const JsonTreeBuilder&) = delete;
    JsonTreeBuilder& operator=(const JsonTreeBuilder&) = delete;

    /// The value built from the events so far.
    JsonValue take() { return std::move(root_); }

    /// How many times the key indexes of the objects built so far compared two keys.
    std::size_t keyComparisons() const { return keyComparisons_; }

    // The parser's events.
    bool null();
    bool boolean(bool value);
    bool number_integer(JsonValue::number_integer_t value);
    bool number_unsigned(JsonValue::number_unsigned_t value);
    bool number_float(double value, const std::string& text);
    bool string(std::string& value);
    bool binary(JsonValue::binary_t& value);
    bool start_object(std::size_t size);
    bool key(std::string& key);
    bool end_object();
    bool start_array(std::size_t size);
    bool end_array();
    /// Throws the parser's error, as parsing to a value does.
    template <class Exception>
    bool parse_error(std::size_t, const std::string&, const Exception& error) {
        throw error;
    }

private:
    /// Orders the members of one object by their keys, given their positions in it.
    struct KeyOrder {
        const JsonValue::object_t* object;
        std::size_t* comparisons;
        bool operator()(std::size_t a, std::size_t b) const;
    };
    using KeyIndex = std::set<std::size_t, KeyOrder>;

    /// An array or object being filled; an object gets the index of its keys once
    /// it has more than a few.
    struct Open {
        JsonValue* value;
        std::optional<KeyIndex> keys;
    };

    template <class Value>
    JsonValue* put(Value&& value);

    JsonValue root_;
    std::vector<Open> open_;
    /// The member of the innermost object whose key came last.
    JsonValue* member_ = nullptr;
    std::size_t keyComparisons_ = 0;
};

} // namespace cadenzio
