// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>

#include "extended_bits.h"

namespace orbisan {

// The extended format in integer arithmetic, for processors without the x87
// unit: a 64-bit significand and a 15-bit exponent, every operation rounded
// once to nearest with ties to even, with subnormals, signed zeros and
// infinities. Where the x87 unit with all exceptions masked gives a result
// (overflow to infinity, 0/0, a NaN operand), this gives the same bits.
class PortableExtended {
public:
  PortableExtended() = default;
  explicit PortableExtended(double value);
  static PortableExtended FromUnsigned(std::uint64_t value);

  static PortableExtended FromBits(ExtendedBits bits) { return PortableExtended(bits.SignExponent, bits.Significand); }
  ExtendedBits Bits() const { return {signExponent_, significand_}; }

  // Nearest, ties to even, subnormal doubles included; beyond the double
  // range an infinity.
  double ToDouble() const;

  bool IsInfinite() const { return BiasedExponent() == MaxBiasedExponent && significand_ == IntegerBit; }
  bool IsNaN() const { return BiasedExponent() == MaxBiasedExponent && significand_ != IntegerBit; }
  bool SignBit() const { return (signExponent_ & SignMask) != 0; }

  PortableExtended operator-() const { return PortableExtended(signExponent_ ^ SignMask, significand_); }
  friend PortableExtended operator+(PortableExtended a, PortableExtended b);
  friend PortableExtended operator-(PortableExtended a, PortableExtended b);
  friend PortableExtended operator*(PortableExtended a, PortableExtended b);
  friend PortableExtended operator/(PortableExtended a, PortableExtended b);
  friend PortableExtended Sqrt(PortableExtended x);
  // x * 2^n, rounded once.
  friend PortableExtended ScaleByPowerOfTwo(PortableExtended x, int n);

  friend bool operator==(PortableExtended a, PortableExtended b) { return Compare(a, b) == Order::Equal; }
  friend bool operator<(PortableExtended a, PortableExtended b) { return Compare(a, b) == Order::Less; }
  friend bool operator<=(PortableExtended a, PortableExtended b) {
    const Order order = Compare(a, b);
    return order == Order::Less || order == Order::Equal;
  }
  friend bool operator>(PortableExtended a, PortableExtended b) { return b < a; }
  friend bool operator>=(PortableExtended a, PortableExtended b) { return b <= a; }

  static constexpr std::uint16_t SignMask = 0x8000;
  static constexpr int MaxBiasedExponent = 0x7FFF;
  static constexpr std::uint64_t IntegerBit = std::uint64_t{1} << 63;

private:
  PortableExtended(std::uint16_t signExponent, std::uint64_t significand)
      : significand_(significand), signExponent_(signExponent) {}

  int BiasedExponent() const { return signExponent_ & MaxBiasedExponent; }

  enum class Order { Less, Equal, Greater, Unordered };
  static Order Compare(PortableExtended a, PortableExtended b);

  std::uint64_t significand_ = 0;
  std::uint16_t signExponent_ = 0;
};

}  // namespace orbisan
