// SPDX-License-Identifier: GPL-3.0-or-later
#include "portable_extended.h"

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <utility>

#include "bit_cast.h"
#include "round_to_format.h"

namespace orbisan {
namespace {

using std::uint64_t;

// A normal encoding with biased exponent b and significand s is worth
// s * 2^(b - SignificandOffset); the subnormals share b = 1's scale.
constexpr std::int64_t SignificandOffset = 16383 + 63;
constexpr uint64_t QuietBit = uint64_t{1} << 62;
constexpr uint64_t DefaultNaNSignificand = PortableExtended::IntegerBit | QuietBit;

constexpr int DoubleFractionBits = 52;
constexpr std::int64_t DoubleMaxBiased = 0x7FF;
constexpr std::int64_t DoubleOffset = 1023 + DoubleFractionBits;
constexpr uint64_t DoubleFractionMask = (uint64_t{1} << DoubleFractionBits) - 1;

// A finite nonzero value as significand * 2^exponent, the significand's top
// bit set.
struct Unpacked {
  bool Negative;
  std::int64_t Exponent;
  uint64_t Significand;
};

PortableExtended Pack(bool negative, std::int64_t biased, uint64_t significand) {
  const auto signExponent = static_cast<std::uint16_t>((negative ? PortableExtended::SignMask : 0) | biased);
  return PortableExtended::FromBits({signExponent, significand});
}

PortableExtended Zero(bool negative) { return Pack(negative, 0, 0); }
PortableExtended Infinity(bool negative) {
  return Pack(negative, PortableExtended::MaxBiasedExponent, PortableExtended::IntegerBit);
}
// The x87 unit's "real indefinite", the NaN an invalid operation produces.
PortableExtended DefaultNaN() { return Pack(true, PortableExtended::MaxBiasedExponent, DefaultNaNSignificand); }

bool IsZero(PortableExtended x) {
  const ExtendedBits bits = x.Bits();
  return (bits.SignExponent & PortableExtended::MaxBiasedExponent) == 0 && bits.Significand == 0;
}

PortableExtended Quiet(PortableExtended nan) {
  const ExtendedBits bits = nan.Bits();
  return PortableExtended::FromBits({bits.SignExponent, bits.Significand | QuietBit});
}

// The x87 rule: of two NaNs the one whose significand is larger as it
// stands (so a quiet one before a signalling one), else the NaN operand;
// quietened either way.
PortableExtended PropagateNaN(PortableExtended a, PortableExtended b) {
  if (!b.IsNaN()) return Quiet(a);
  if (!a.IsNaN()) return Quiet(b);
  const uint64_t aSignificand = a.Bits().Significand;
  const uint64_t bSignificand = b.Bits().Significand;
  if (aSignificand != bSignificand) return Quiet(aSignificand > bSignificand ? a : b);
  return Quiet(a.SignBit() ? b : a);
}

Unpacked Unpack(PortableExtended x) {
  const ExtendedBits bits = x.Bits();
  const bool negative = (bits.SignExponent & PortableExtended::SignMask) != 0;
  const int biased = bits.SignExponent & PortableExtended::MaxBiasedExponent;
  if (biased == 0) {
    const int shift = std::countl_zero(bits.Significand);
    return {negative, 1 - SignificandOffset - shift, bits.Significand << shift};
  }
  return {negative, biased - SignificandOffset, bits.Significand};
}

// m * 2^exponent (m > 0), plus a fraction of m's last bit when `sticky`,
// rounded once to the format.
[[gnu::always_inline]] inline PortableExtended Round(bool negative, std::int64_t exponent, UInt128 m,
                                                     bool sticky = false) {
  return PortableExtended::FromBits(RoundToExtended(negative, exponent, m, sticky));
}

PortableExtended Sum(PortableExtended a, PortableExtended b) {
  if (a.IsInfinite()) return b.IsInfinite() && a.SignBit() != b.SignBit() ? DefaultNaN() : a;
  if (b.IsInfinite()) return b;
  if (IsZero(a)) return IsZero(b) ? Zero(a.SignBit() && b.SignBit()) : b;
  if (IsZero(b)) return a;

  Unpacked larger = Unpack(a);
  Unpacked smaller = Unpack(b);
  if (smaller.Exponent > larger.Exponent ||
      (smaller.Exponent == larger.Exponent && smaller.Significand > larger.Significand)) {
    std::swap(larger, smaller);
  }
  // 62 bits of room below each significand: the guard bits of the result,
  // also after the one-bit cancellation a subtraction of far-apart values
  // can cause.
  constexpr int Room = 62;
  const UInt128 big = UInt128{larger.Significand} << Room;
  UInt128 small = UInt128{smaller.Significand} << Room;
  const std::int64_t distance = larger.Exponent - smaller.Exponent;
  // Bits shifted out leave a 1 in small's last bit: far below the result's
  // last place, it breaks a tie and makes a subtraction borrow as the exact
  // value would.
  if (distance >= 64 + Room) {
    small = 1;
  } else if (distance > 0) {
    const bool lost = (small & ((UInt128{1} << distance) - 1)) != 0;
    small = (small >> distance) | (lost ? 1 : 0);
  }
  const UInt128 m = larger.Negative == smaller.Negative ? big + small : big - small;
  if (m == 0) return Zero(false);
  return Round(larger.Negative, larger.Exponent - Room, m);
}

// floor(sqrt(n)) for n in [2^126, 2^128).
uint64_t IntegerSquareRoot(UInt128 n) {
  constexpr uint64_t Largest = std::numeric_limits<uint64_t>::max();
  const double estimate = std::sqrt(static_cast<double>(n));  // within 2^12 of the root
  uint64_t root = estimate >= 0x1p64 ? Largest : static_cast<uint64_t>(estimate);
  const UInt128 newton = (UInt128{root} + n / root) >> 1;  // now within one
  root = newton > Largest ? Largest : static_cast<uint64_t>(newton);
  while (UInt128{root} * root > n) --root;
  while (root != Largest && UInt128{root + 1} * (root + 1) <= n) ++root;
  return root;
}

}  // namespace

PortableExtended::PortableExtended(double value) {
  const auto bits = BitCast<uint64_t>(value);
  const bool negative = (bits >> 63) != 0;
  const auto biased = static_cast<std::int64_t>((bits >> DoubleFractionBits) & DoubleMaxBiased);
  const uint64_t fraction = bits & DoubleFractionMask;
  constexpr int Widen = 63 - DoubleFractionBits;
  if (biased == DoubleMaxBiased) {
    *this = fraction == 0 ? Infinity(negative) : Pack(negative, MaxBiasedExponent, IntegerBit | QuietBit | (fraction << Widen));
  } else if (biased == 0) {
    if (fraction == 0) {
      *this = Zero(negative);
    } else {
      // A subnormal double is a normal extended value.
      const int shift = std::countl_zero(fraction);
      *this = Pack(negative, 1 - DoubleOffset - shift + SignificandOffset, fraction << shift);
    }
  } else {
    *this = Pack(negative, biased - DoubleOffset + SignificandOffset - Widen,
                 (fraction | (uint64_t{1} << DoubleFractionBits)) << Widen);
  }
}

PortableExtended PortableExtended::FromUnsigned(std::uint64_t value) {
  if (value == 0) return Zero(false);
  const int shift = std::countl_zero(value);
  return Pack(false, SignificandOffset - shift, value << shift);
}

namespace {

// The bits of the double nearest x. A NaN keeps the top of its payload.
uint64_t NarrowedBits(PortableExtended x) {
  const uint64_t sign = x.SignBit() ? uint64_t{1} << 63 : 0;
  const uint64_t infinity = uint64_t{DoubleMaxBiased} << DoubleFractionBits;
  if (x.IsNaN()) {
    constexpr int Narrow = 63 - DoubleFractionBits;
    const uint64_t quiet = uint64_t{1} << (DoubleFractionBits - 1);
    return sign | infinity | quiet | ((x.Bits().Significand >> Narrow) & DoubleFractionMask);
  }
  if (x.IsInfinite()) return sign | infinity;
  if (IsZero(x)) return sign;
  const Unpacked u = Unpack(x);
  return RoundToDoubleBits(u.Negative, u.Exponent - 64, UInt128{u.Significand} << 64, false);
}

}  // namespace

double PortableExtended::ToDouble() const { return BitCast<double>(NarrowedBits(*this)); }

PortableExtended operator+(PortableExtended a, PortableExtended b) {
  if (a.IsNaN() || b.IsNaN()) return PropagateNaN(a, b);
  return Sum(a, b);
}

PortableExtended operator-(PortableExtended a, PortableExtended b) {
  if (a.IsNaN() || b.IsNaN()) return PropagateNaN(a, b);
  return Sum(a, -b);
}

PortableExtended operator*(PortableExtended a, PortableExtended b) {
  if (a.IsNaN() || b.IsNaN()) return PropagateNaN(a, b);
  const bool negative = a.SignBit() != b.SignBit();
  if (a.IsInfinite() || b.IsInfinite()) return IsZero(a) || IsZero(b) ? DefaultNaN() : Infinity(negative);
  if (IsZero(a) || IsZero(b)) return Zero(negative);
  const Unpacked x = Unpack(a);
  const Unpacked y = Unpack(b);
  return Round(negative, x.Exponent + y.Exponent, UInt128{x.Significand} * y.Significand);
}

PortableExtended operator/(PortableExtended a, PortableExtended b) {
  if (a.IsNaN() || b.IsNaN()) return PropagateNaN(a, b);
  const bool negative = a.SignBit() != b.SignBit();
  if (a.IsInfinite()) return b.IsInfinite() ? DefaultNaN() : Infinity(negative);
  if (b.IsInfinite()) return Zero(negative);
  if (IsZero(b)) return IsZero(a) ? DefaultNaN() : Infinity(negative);
  if (IsZero(a)) return Zero(negative);
  const Unpacked x = Unpack(a);
  const Unpacked y = Unpack(b);
  // 64 quotient bits, then 64 more from the remainder, then whether
  // anything is left: the last decides ties only.
  const int headroom = x.Significand >= y.Significand ? 63 : 64;
  const UInt128 numerator = UInt128{x.Significand} << headroom;
  const UInt128 quotient = numerator / y.Significand;
  const UInt128 remainder = (numerator % y.Significand) << 64;
  const UInt128 more = remainder / y.Significand;
  const bool lost = remainder % y.Significand != 0;
  return Round(negative, x.Exponent - y.Exponent - headroom - 64, (quotient << 64) | more, lost);
}

PortableExtended Sqrt(PortableExtended x) {
  if (x.IsNaN()) return Quiet(x);
  if (IsZero(x)) return x;
  if (x.SignBit()) return DefaultNaN();
  if (x.IsInfinite()) return x;
  const Unpacked u = Unpack(x);
  // n * 2^(even exponent) with n in [2^126, 2^128): its root has 64 bits.
  const int shift = ((u.Exponent - 63) & 1) == 0 ? 63 : 64;
  const UInt128 n = UInt128{u.Significand} << shift;
  uint64_t root = IntegerSquareRoot(n);
  // The root of an integer is never halfway between two integers, so the
  // remainder alone decides: sqrt(n) > root + 1/2 exactly when n - root^2 > root.
  if (n - UInt128{root} * root > root) ++root;
  return Pack(false, (u.Exponent - shift) / 2 + SignificandOffset, root);
}

PortableExtended ScaleByPowerOfTwo(PortableExtended x, int n) {
  if (x.IsNaN()) return Quiet(x);
  if (x.IsInfinite() || IsZero(x)) return x;
  const Unpacked u = Unpack(x);
  return Round(u.Negative, u.Exponent + n, u.Significand);
}

PortableExtended::Order PortableExtended::Compare(PortableExtended a, PortableExtended b) {
  if (a.IsNaN() || b.IsNaN()) return Order::Unordered;
  if (IsZero(a) && IsZero(b)) return Order::Equal;
  if (a.SignBit() != b.SignBit()) return a.SignBit() ? Order::Less : Order::Greater;
  // Canonical encodings order by their exponent and significand read as one
  // unsigned number.
  const UInt128 aMagnitude = (static_cast<UInt128>(a.BiasedExponent()) << 64) | a.significand_;
  const UInt128 bMagnitude = (static_cast<UInt128>(b.BiasedExponent()) << 64) | b.significand_;
  if (aMagnitude == bMagnitude) return Order::Equal;
  return (aMagnitude < bMagnitude) != a.SignBit() ? Order::Less : Order::Greater;
}

}  // namespace orbisan
