// Compile-time questions about std::variant types, for the value types that are
// one of several cases.
#pragma once

#include <type_traits>
#include <variant>

namespace cadenzio {

/// True when T is one of the alternatives of Variant.
template <class T, class Variant>
inline constexpr bool isAlternativeOf = false;
template <class T, class... Alternatives>
inline constexpr bool isAlternativeOf<T, std::variant<Alternatives...>> = (std::is_same_v<T, Alternatives> || ...);

} // namespace cadenzio
