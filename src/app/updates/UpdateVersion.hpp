// A release's version number as the feed and the build give it: one to eight
// dot-separated numbers of up to nine digits ("0.48.0"), compared number by
// number, missing numbers counting as 0 (so "1.2" equals "1.2.0").
#pragma once

#include <compare>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace cadenzio {

class UpdateVersion {
public:
    /// None for anything but the form above (no blanks, signs or suffixes).
    static std::optional<UpdateVersion> parse(std::string_view text);

    const std::string& text() const { return text_; }

    std::strong_ordering operator<=>(const UpdateVersion& other) const;
    bool operator==(const UpdateVersion& other) const { return (*this <=> other) == 0; }

private:
    UpdateVersion(std::string text, std::vector<std::uint32_t> numbers)
        : text_(std::move(text)), numbers_(std::move(numbers)) {}

    std::string text_;
    std::vector<std::uint32_t> numbers_;
};

} // namespace cadenzio
