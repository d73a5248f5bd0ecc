/*
 * Turns parser events into a value in place: each scalar or container goes straight to its final
 * spot in the tree, and a stack of open containers tells put where that is. Inside an object, key
 * must come before its value, since it picks the member that put then fills. Every handler that
 * returns gives true, which lets the parser go on.
 */
#include "core/json/JsonTreeBuilder.hpp"

#include <algorithm>
#include <utility>

namespace cadenzio {
namespace {

/// Objects of up to this many members find a key by looking at each.
constexpr std::size_t unindexedMembers = 16;

} // namespace

// Positions, unlike pointers to members, stay right when the growing object moves its storage.
bool JsonTreeBuilder::KeyOrder::operator()(std::size_t a, std::size_t b) const {
    ++*comparisons;
    return object->begin()[a].first < object->begin()[b].first;
}

// Returns the address of the stored value, which start_object and start_array push as the new open
// container. That address holds while the container is open, because its parent gets no new
// element until it closes.
template <class Value>
JsonValue* JsonTreeBuilder::put(Value&& value) {
    if (open_.empty()) {
        root_ = JsonValue(std::forward<Value>(value));
        return &root_;
    }
    JsonValue& container = *open_.back().value;
    if (container.is_array()) {
        auto& array = container.get_ref<JsonValue::array_t&>();
        array.emplace_back(std::forward<Value>(value));
        return &array.back();
    }
    *member_ = JsonValue(std::forward<Value>(value));
    return member_;
}

bool JsonTreeBuilder::null() {
    put(nullptr);
    return true;
}

bool JsonTreeBuilder::boolean(bool value) {
    put(value);
    return true;
}

bool JsonTreeBuilder::number_integer(JsonValue::number_integer_t value) {
    put(value);
    return true;
}

bool JsonTreeBuilder::number_unsigned(JsonValue::number_unsigned_t value) {
    put(value);
    return true;
}

bool JsonTreeBuilder::number_float(double value, const std::string&) {
    put(value);
    return true;
}

bool JsonTreeBuilder::string(std::string& value) {
    put(value);
    return true;
}

bool JsonTreeBuilder::binary(JsonValue::binary_t& value) {
    put(std::move(value));
    return true;
}

bool JsonTreeBuilder::start_object(std::size_t) {
    open_.push_back({put(JsonValue::value_t::object), std::nullopt});
    return true;
}

bool JsonTreeBuilder::key(std::string& key) {
    Open& object = open_.back();
    auto& members = object.value->get_ref<JsonValue::object_t&>();
    // A repeated key keeps its place; its last value counts.
    if (!object.keys) {
        const auto found = std::find_if(members.begin(), members.end(), [&](const auto& m) { return m.first == key; });
        if (found != members.end()) {
            member_ = &found->second;
            return true;
        }
    }
    // Appended before the index sees it, because KeyOrder reads keys through their positions in
    // the object.
    members.emplace_back(key, nullptr);
    // At the 17th member the loop indexes positions 0 to 15, which the scan above kept distinct,
    // and the insert below adds 16.
    if (!object.keys && members.size() > unindexedMembers) {
        object.keys.emplace(KeyOrder{&members, &keyComparisons_});
        for (std::size_t at = 0; at + 1 < members.size(); ++at) object.keys->insert(at);
    }
    if (object.keys) {
        const auto [existing, added] = object.keys->insert(members.size() - 1);
        if (!added) {
            // The refused position never entered the index, so dropping the last member leaves the
            // index in step.
            members.pop_back();
            member_ = &members.begin()[*existing].second;
            return true;
        }
    }
    member_ = &members.back().second;
    return true;
}

bool JsonTreeBuilder::end_object() {
    open_.pop_back();
    return true;
}

bool JsonTreeBuilder::start_array(std::size_t) {
    open_.push_back({put(JsonValue::value_t::array), std::nullopt});
    return true;
}

bool JsonTreeBuilder::end_array() {
    open_.pop_back();
    return true;
}

} // namespace cadenzio
