// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstring>

#include "extended_bits.h"

namespace orbisan {

// FromBits and Bits copy by fixed offsets that fit this layout only. Where long double is the same
// as double (53 bits) or a quad (113 bits), the build stops here instead of reading wrong bytes.
static_assert(LDBL_MANT_DIG == 64 && LDBL_MAX_EXP == 16384 && LDBL_MIN_EXP == -16381,
              "the native extended type needs long double in the x87 80-bit format");

// The extended format as the x87 unit computes it: every operation is one
// instruction, rounded to nearest with ties to even at a 64-bit significand.
class NativeExtended {
public:
  // Gives +0, through the initializer of value_.
  NativeExtended() = default;
  explicit NativeExtended(double value) : value_(value) {}
  // Exact for every argument, since the 64-bit significand holds any uint64_t.
  static NativeExtended FromUnsigned(std::uint64_t value) { return NativeExtended(Raw{}, static_cast<long double>(value)); }

  // The significand fills bytes 0 to 7 and the sign with the exponent bytes 8 and 9. The parts are
  // copied separately because ExtendedBits has them in the other order.
  static NativeExtended FromBits(ExtendedBits bits) {
    long double value = 0;
    std::memcpy(&value, &bits.Significand, sizeof bits.Significand);
    std::memcpy(reinterpret_cast<unsigned char*>(&value) + sizeof bits.Significand, &bits.SignExponent,
                sizeof bits.SignExponent);
    return NativeExtended(Raw{}, value);
  }
  // Reads just the ten bytes that carry the value; a long double is usually stored in 12 or 16,
  // and the rest is padding with no defined content.
  ExtendedBits Bits() const {
    ExtendedBits bits{};
    std::memcpy(&bits.Significand, &value_, sizeof bits.Significand);
    std::memcpy(&bits.SignExponent, reinterpret_cast<const unsigned char*>(&value_) + sizeof bits.Significand,
                sizeof bits.SignExponent);
    return bits;
  }

  double ToDouble() const { return static_cast<double>(value_); }

  bool IsInfinite() const { return std::isinf(value_); }
  bool IsNaN() const { return std::isnan(value_); }
  bool SignBit() const { return std::signbit(value_); }

  // Flips the sign of zeros too, which subtracting from zero would not: 0 - 0 is +0.
  NativeExtended operator-() const { return NativeExtended(Raw{}, -value_); }
  // Since the constructor from double is explicit, a mixed expression such as x + 1.0 does not
  // compile; both operands have to be of this type.
  friend NativeExtended operator+(NativeExtended a, NativeExtended b) { return NativeExtended(Raw{}, a.value_ + b.value_); }
  friend NativeExtended operator-(NativeExtended a, NativeExtended b) { return NativeExtended(Raw{}, a.value_ - b.value_); }
  friend NativeExtended operator*(NativeExtended a, NativeExtended b) { return NativeExtended(Raw{}, a.value_ * b.value_); }
  friend NativeExtended operator/(NativeExtended a, NativeExtended b) { return NativeExtended(Raw{}, a.value_ / b.value_); }
  // std::sqrt selects the long double overload; the C function sqrt would narrow the operand to
  // double first.
  friend NativeExtended Sqrt(NativeExtended x) { return NativeExtended(Raw{}, std::sqrt(x.value_)); }
  // x * 2^n, rounded once.
  friend NativeExtended ScaleByPowerOfTwo(NativeExtended x, int n) { return NativeExtended(Raw{}, std::scalbn(x.value_, n)); }

  // The built-in comparisons already treat -0 and +0 as equal and return false for any NaN
  // operand.
  friend bool operator==(NativeExtended a, NativeExtended b) { return a.value_ == b.value_; }
  friend bool operator<(NativeExtended a, NativeExtended b) { return a.value_ < b.value_; }
  friend bool operator<=(NativeExtended a, NativeExtended b) { return a.value_ <= b.value_; }
  friend bool operator>(NativeExtended a, NativeExtended b) { return a.value_ > b.value_; }
  friend bool operator>=(NativeExtended a, NativeExtended b) { return a.value_ >= b.value_; }

private:
  // Apart from the public constructor from double, so that no integer or
  // long double argument can pick a constructor by accident.
  struct Raw {};
  NativeExtended(Raw, long double value) : value_(value) {}

  long double value_ = 0;
};

}  // namespace orbisan
