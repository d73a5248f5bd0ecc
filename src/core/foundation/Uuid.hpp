// A 128-bit identifier. New ones are random (version 4); the text form is the
// canonical 8-4-4-4-12 hexadecimal form, written in upper case and read in either case.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace cadenzio {

class Uuid {
public:
    using Bytes = std::array<std::uint8_t, 16>;

    /// The all-zero identifier.
    constexpr Uuid() = default;
    constexpr explicit Uuid(const Bytes& bytes) : bytes_(bytes) {}

    /// A new random version-4 identifier.
    static Uuid random();
    /// Reads the 36-character canonical text in either letter case; anything else gives no value.
    static std::optional<Uuid> fromString(std::string_view text);

    /// Upper-case canonical text, such as "E621E1F8-C36C-495A-93FC-0C247A3E6E5F".
    std::string string() const;
    /// The same text in a fixed array, for callers that must not allocate.
    std::array<char, 36> characters() const;
    const Bytes& bytes() const { return bytes_; }

    friend bool operator==(const Uuid&, const Uuid&) = default;
    friend auto operator<=>(const Uuid&, const Uuid&) = default;

private:
    Bytes bytes_{};
};

} // namespace cadenzio

/// Keyed with the process's random key: identifiers from files or peers cannot be
/// chosen to fall into one bucket of a hash table.
template <>
struct std::hash<cadenzio::Uuid> {
    std::size_t operator()(const cadenzio::Uuid& id) const noexcept;
};
