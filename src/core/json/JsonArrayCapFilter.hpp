// Passes the events of the JSON parser on to a tree builder, except those of
// the elements of one array past its cap (JsonArrayCap): those are read and
// checked by the parser, then dropped. Arrays anywhere else, a repeated key of
// the capped array included, are passed on whole.
#pragma once

#include "core/json/JsonArrayCap.hpp"
#include "core/json/JsonTreeBuilder.hpp"

#include <cstddef>
#include <string>

namespace cadenzio {

class JsonArrayCapFilter {
public:
    JsonArrayCapFilter(JsonTreeBuilder& builder, const JsonArrayCap& cap) : builder_(builder), cap_(cap) {}
    JsonArrayCapFilter(const JsonArrayCapFilter&) = delete;
    JsonArrayCapFilter& operator=(const JsonArrayCapFilter&) = delete;

    // The parser's events.
    bool null() { return !keeps(Begins::scalar) || builder_.null(); }
    bool boolean(bool value) { return !keeps(Begins::scalar) || builder_.boolean(value); }
    bool number_integer(JsonValue::number_integer_t value) {
        return !keeps(Begins::scalar) || builder_.number_integer(value);
    }
    bool number_unsigned(JsonValue::number_unsigned_t value) {
        return !keeps(Begins::scalar) || builder_.number_unsigned(value);
    }
    bool number_float(double value, const std::string& text) {
        return !keeps(Begins::scalar) || builder_.number_float(value, text);
    }
    bool string(std::string& value) { return !keeps(Begins::scalar) || builder_.string(value); }
    bool binary(JsonValue::binary_t& value) { return !keeps(Begins::scalar) || builder_.binary(value); }
    bool start_object(std::size_t size) { return !keeps(Begins::object) || builder_.start_object(size); }
    bool key(std::string& key);
    bool end_object() { return !keepsEnd() || builder_.end_object(); }
    bool start_array(std::size_t size) { return !keeps(Begins::array) || builder_.start_array(size); }
    bool end_array() { return !keepsEnd() || builder_.end_array(); }
    template <class Exception>
    bool parse_error(std::size_t position, const std::string& token, const Exception& error) {
        return builder_.parse_error(position, token, error);
    }

private:
    enum class Begins { scalar, object, array };

    /// Takes note of a value that begins; true when it is passed on.
    bool keeps(Begins begins);
    /// Takes note of an array or object that ends; true when the end is passed on.
    bool keepsEnd();

    JsonTreeBuilder& builder_;
    const JsonArrayCap& cap_;
    /// Open objects through which the path leads, the top-level one first.
    std::size_t pathObjects_ = 0;
    /// The last key of the innermost of them is the next key of the path.
    bool keyOnPath_ = false;
    /// The capped array is the innermost open value on the path.
    bool inCappedArray_ = false;
    /// Elements of the capped array kept so far.
    std::size_t elements_ = 0;
    /// Open arrays and objects below the path (inside kept elements among them).
    std::size_t offPath_ = 0;
    /// Open arrays and objects of an element being dropped.
    std::size_t dropping_ = 0;
};

} // namespace cadenzio
