// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The one rounding step of the numeric core: a binary number, held as an
// integer significand and a power of two, rounded once to nearest with ties
// to even into the extended format or into double, subnormals and overflow
// included. The integer arithmetic, its narrowing to double, the reading of
// long number texts and the series' results all end here.

#include <cstdint>
#include <optional>

#include "extended_bits.h"
#include "precondition.h"
#include "uint128.h"

namespace orbisan {

// A binary format: its significand's width with the leading bit, its
// exponent's bias, and the biased exponent that infinities have.
struct BinaryFormat {
  int Precision;
  std::int64_t Bias;
  std::int64_t InfinityBiased;
};

inline constexpr BinaryFormat ExtendedFormat{64, 16383, 0x7FFF};
inline constexpr BinaryFormat DoubleFormat{53, 1023, 0x7FF};

// A rounded result in the format's own fields. A normal number has Biased
// >= 1 and a Significand of exactly Precision bits; a subnormal or a zero
// has Biased = 0 and counts in units of the least subnormal; Biased =
// InfinityBiased says the result lies beyond the largest finite number.
struct RoundedSignificand {
  std::int64_t Biased;
  std::uint64_t Significand;
};

// m, whose top bit is bit 127, rounded to its top `kept` bits (0 to 64),
// to nearest with ties to even, `sticky` telling whether anything lies
// below m's last bit. The result may have kept + 1 bits after a carry.
[[gnu::always_inline]] constexpr UInt128 RoundToTopBits(UInt128 m, int kept, bool sticky) {
  const int dropped = 128 - kept;
  const UInt128 top = dropped == 128 ? 0 : m >> dropped;
  const UInt128 rest = dropped == 128 ? m : m & ((UInt128{1} << dropped) - 1);
  const UInt128 half = UInt128{1} << (dropped - 1);
  return rest > half || (rest == half && (sticky || (top & 1) != 0)) ? top + 1 : top;
}

// (m + s) * 2^exponent rounded once to nearest, ties to even, where s is 0,
// or when `sticky` some fraction strictly between 0 and 1: the bits below m's
// last one that m does not hold. Those can only break a tie, and only while
// m has more bits than the format keeps, which a sticky m must. The format
// is a template argument, so that each one's widths are constants, and the
// steps are inlined where they are used: the portable operations spend a
// good part of their time here.
template <const BinaryFormat& format>
[[gnu::always_inline]] constexpr RoundedSignificand RoundToFormat(std::int64_t exponent, UInt128 m, bool sticky) {
  // With m's top bit at bit 127 a normal result drops a fixed number of
  // bits, so that this common case compiles to shifts by constants. Most
  // callers pass m so already.
  if ((m >> 127) == 0) {
    if (m == 0) return {0, 0};
    const int shift = 128 - BitLength(m);
    m <<= shift;
    exponent -= shift;
  }
  std::int64_t biased = exponent + 127 + format.Bias;
  if (biased >= format.InfinityBiased) return {format.InfinityBiased, 0};
  if (biased >= 1) {
    UInt128 kept = RoundToTopBits(m, format.Precision, sticky);
    if ((kept >> format.Precision) != 0) {  // rounded up to the next power of two
      kept >>= 1;
      if (++biased >= format.InfinityBiased) return {format.InfinityBiased, 0};
    }
    return {biased, static_cast<std::uint64_t>(kept)};
  }
  // Below the normal range the last place stays the least normal's: each
  // binade further down keeps one bit fewer, and below half the least
  // subnormal nothing is left.
  const std::int64_t precision = format.Precision - (1 - biased);
  if (precision < 0) return {0, 0};
  const UInt128 kept = RoundToTopBits(m, static_cast<int>(precision), sticky);
  // A subnormal that rounded up to the least normal has its bits already.
  return {(kept >> (format.Precision - 1)) != 0 ? 1 : 0, static_cast<std::uint64_t>(kept)};
}

// The extended value nearest (m + s) * 2^exponent, as above, with its sign;
// an infinity beyond the largest finite value.
[[gnu::always_inline]] constexpr ExtendedBits RoundToExtended(bool negative, std::int64_t exponent, UInt128 m, bool sticky) {
  const RoundedSignificand rounded = RoundToFormat<ExtendedFormat>(exponent, m, sticky);
  const int sign = negative ? 0x8000 : 0;
  if (rounded.Biased == ExtendedFormat.InfinityBiased)
    return {static_cast<std::uint16_t>(sign | ExtendedFormat.InfinityBiased), std::uint64_t{1} << 63};
  return {static_cast<std::uint16_t>(sign | rounded.Biased), rounded.Significand};
}

// The bits of the double nearest (m + s) * 2^exponent, as above, with its
// sign; an infinity beyond the largest finite double. The leading bit of a
// normal significand is implied, so it is masked off; a subnormal that
// rounded up to the least normal needs no other change.
[[gnu::always_inline]] constexpr std::uint64_t RoundToDoubleBits(bool negative, std::int64_t exponent, UInt128 m, bool sticky) {
  constexpr int FractionBits = DoubleFormat.Precision - 1;
  const RoundedSignificand rounded = RoundToFormat<DoubleFormat>(exponent, m, sticky);
  const std::uint64_t sign = negative ? std::uint64_t{1} << 63 : 0;
  const std::uint64_t fraction = rounded.Significand & ((std::uint64_t{1} << FractionBits) - 1);
  return sign | (static_cast<std::uint64_t>(rounded.Biased) << FractionBits) | fraction;
}

// The extended value that every number within `error` units of m *
// 2^-scale rounds to, when they all round alike; nothing when they do not,
// and the exact value must be settled some other way. Rounding never
// reverses an order, so both ends of the interval rounding alike is enough,
// ties at either end included. The interval must lie within [1, 2^128):
// its ends are computed in 128 bits, where one past either would wrap round.
constexpr std::optional<ExtendedBits> RoundedWithin(bool negative, UInt128 m, UInt128 error, std::int64_t scale) {
  ORBISAN_EXPECTS(error < m && error <= ~m);
  const ExtendedBits low = RoundToExtended(negative, -scale, m - error, false);
  const ExtendedBits high = RoundToExtended(negative, -scale, m + error, false);
  if (low != high) return std::nullopt;
  return low;
}

}  // namespace orbisan
