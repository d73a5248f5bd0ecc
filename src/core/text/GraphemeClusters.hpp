// The user-perceived characters of a text as `graphemeClusters` cuts it: each
// character is kept as the offset where it ends, four bytes a character, and read
// as a view into the text, which must outlive the cut.
#pragma once

#include "core/text/CharacterSpan.hpp"

#include <cstdint>
#include <string_view>
#include <utility>
#include <vector>

namespace cadenzio {

class GraphemeClusters {
public:
    /// The text and where each of its characters ends, in order.
    GraphemeClusters(std::string_view text, std::vector<std::uint32_t> ends) : text_(text), ends_(std::move(ends)) {}

    std::size_t size() const { return ends_.size(); }
    bool empty() const { return ends_.empty(); }
    std::string_view operator[](std::size_t index) const { return all()[index]; }
    std::string_view back() const { return all().back(); }
    CharacterSpan::Iterator begin() const { return all().begin(); }
    CharacterSpan::Iterator end() const { return all().end(); }

    /// Every character, as a run that parsers cut further.
    CharacterSpan all() const { return {text_.data(), ends_.data(), ends_.size(), 0}; }
    operator CharacterSpan() const { return all(); }

private:
    std::string_view text_;
    std::vector<std::uint32_t> ends_;
};

} // namespace cadenzio
