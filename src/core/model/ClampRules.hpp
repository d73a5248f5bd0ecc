// The two comparisons by which the document's readers keep stored numbers sound:
// a value not above 0 (not a number included) reads as 0, and the lesser of two
// values is the second one unless the first is below it.
#pragma once

namespace cadenzio {

/// max(0, x), with a value that is not a number giving 0.
constexpr double nonNegative(double value) { return value > 0 ? value : 0; }

/// min(a, b): `a` when a < b, otherwise `b`.
constexpr double lesserOf(double a, double b) { return a < b ? a : b; }

/// max(a, b): `b` when b > a, otherwise `a` (so a `b` that is not a number gives `a`).
constexpr double greaterOf(double a, double b) { return b > a ? b : a; }

} // namespace cadenzio
