// A run of consecutive user-perceived characters of one text, as `GraphemeClusters`
// cuts it. It reads like a span of views into the text, but what it refers to is
// only the offsets where the characters end, four bytes a character, so a parser
// can look at every character of a long text without a view per byte.
#pragma once

#include <cassert>
#include <compare>
#include <cstddef>
#include <cstdint>
#include <iterator>
#include <string_view>

namespace cadenzio {

class CharacterSpan {
public:
    /// Steps through the characters; reading one gives its view into the text.
    class Iterator {
    public:
        using iterator_category = std::input_iterator_tag;
        using iterator_concept = std::random_access_iterator_tag;
        using value_type = std::string_view;
        using difference_type = std::ptrdiff_t;
        using reference = std::string_view;

        Iterator() = default;
        Iterator(const char* text, const std::uint32_t* ends, std::uint32_t start, std::ptrdiff_t index)
            : text_(text), ends_(ends), start_(start), index_(index) {}

        std::string_view operator*() const {
            const std::uint32_t begin = index_ == 0 ? start_ : ends_[index_ - 1];
            return {text_ + begin, ends_[index_] - begin};
        }
        std::string_view operator[](difference_type offset) const { return *(*this + offset); }

        Iterator& operator++() { return ++index_, *this; }
        Iterator operator++(int) { return Iterator(text_, ends_, start_, index_++); }
        Iterator& operator--() { return --index_, *this; }
        Iterator operator--(int) { return Iterator(text_, ends_, start_, index_--); }
        Iterator& operator+=(difference_type offset) { return index_ += offset, *this; }
        Iterator& operator-=(difference_type offset) { return index_ -= offset, *this; }
        friend Iterator operator+(Iterator at, difference_type offset) { return at += offset; }
        friend Iterator operator+(difference_type offset, Iterator at) { return at += offset; }
        friend Iterator operator-(Iterator at, difference_type offset) { return at -= offset; }
        friend difference_type operator-(const Iterator& a, const Iterator& b) { return a.index_ - b.index_; }
        friend bool operator==(const Iterator& a, const Iterator& b) { return a.index_ == b.index_; }
        friend auto operator<=>(const Iterator& a, const Iterator& b) { return a.index_ <=> b.index_; }

    private:
        const char* text_ = nullptr;
        const std::uint32_t* ends_ = nullptr;
        std::uint32_t start_ = 0;
        std::ptrdiff_t index_ = 0;
    };

    CharacterSpan() = default;
    /// `count` characters of `text`; the first begins at byte `start`, character i
    /// ends at byte `ends[i]`.
    CharacterSpan(const char* text, const std::uint32_t* ends, std::size_t count, std::uint32_t start)
        : text_(text), ends_(ends), count_(count), start_(start) {}

    std::size_t size() const { return count_; }
    bool empty() const { return count_ == 0; }
    std::string_view operator[](std::size_t index) const {
        assert(index < count_);
        return begin()[static_cast<std::ptrdiff_t>(index)];
    }
    std::string_view front() const { return (*this)[0]; }
    std::string_view back() const { return (*this)[count_ - 1]; }
    Iterator begin() const { return {text_, ends_, start_, 0}; }
    Iterator end() const { return {text_, ends_, start_, static_cast<std::ptrdiff_t>(count_)}; }

    /// The `count` characters from `offset` on (all the rest when `count` is npos).
    CharacterSpan subspan(std::size_t offset, std::size_t count = std::string_view::npos) const {
        assert(offset <= count_);
        const std::size_t taken = count == std::string_view::npos ? count_ - offset : count;
        assert(offset + taken <= count_);
        return {text_, ends_ + offset, taken, offset == 0 ? start_ : ends_[offset - 1]};
    }

    /// The text the characters cover.
    std::string_view text() const {
        if (count_ == 0) return {};
        return {text_ + start_, ends_[count_ - 1] - start_};
    }

private:
    const char* text_ = nullptr;
    const std::uint32_t* ends_ = nullptr;
    std::size_t count_ = 0;
    std::uint32_t start_ = 0;
};

} // namespace cadenzio
