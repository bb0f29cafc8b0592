// SPDX-License-Identifier: GPL-3.0-or-later
#include <algorithm>
#include <array>
#include <cstdint>
#include <limits>

#include "arithmetic_fault.h"
#include "extended.h"
#include "number_text.h"
#include "round_to_format.h"

namespace orbisan {
namespace {

using std::uint64_t;

// Scales at or beyond these give infinity and zero whatever the digits.
constexpr std::int64_t InfiniteScale = 5120;
constexpr std::int64_t ZeroScale = -5120;
// Larger exponents saturate here; that is still far beyond InfiniteScale
// after any count of digits after the point a string can hold.
constexpr std::int64_t ExponentCap = std::int64_t{1} << 40;

// 10^k is exact in the extended format up to k = 27, since 5^27 < 2^64.
constexpr int ExactPowers = 27;
const std::array<Extended, ExactPowers + 1> PowersOfTen = [] {
  std::array<Extended, ExactPowers + 1> powers{};
  const Extended ten = Extended::FromUnsigned(10);
  Extended p = Extended::FromUnsigned(1);
  for (Extended& power : powers) {
    power = p;
    p = p * ten;
  }
  return powers;
}();
constexpr uint64_t FivePow27 = 7450580596923828125ULL;

// Just enough of an unsigned big integer to form m * 5^n and to divide by
// 5^n exactly: 5^5119 has 11,887 bits.
class BigUInt {
public:
  explicit BigUInt(uint64_t value) : size_(value != 0 ? 1 : 0) { limbs_[0] = value; }

  void MultiplyBy(uint64_t factor) {
    UInt128 carry = 0;
    for (int i = 0; i < size_; ++i) {
      const UInt128 product = static_cast<UInt128>(limbs_[i]) * factor + carry;
      limbs_[i] = static_cast<uint64_t>(product);
      carry = product >> 64;
    }
    if (carry != 0) limbs_[size_++] = static_cast<uint64_t>(carry);
  }

  void MultiplyByPowerOfFive(int n) {
    for (; n >= ExactPowers; n -= ExactPowers) MultiplyBy(FivePow27);
    uint64_t rest = 1;
    for (; n > 0; --n) rest *= 5;
    MultiplyBy(rest);
  }

  int BitLength() const {
    if (size_ == 0) return 0;
    return 64 * (size_ - 1) + orbisan::BitLength(limbs_[size_ - 1]);
  }

  void ShiftLeft(int bits) {
    const int limbShift = bits / 64;
    const int bitShift = bits % 64;
    if (size_ == 0) return;
    limbs_[size_] = 0;
    for (int i = size_; i >= 0; --i) {
      uint64_t moved = limbs_[i] << bitShift;
      if (bitShift != 0 && i > 0) moved |= limbs_[i - 1] >> (64 - bitShift);
      limbs_[i + limbShift] = moved;
    }
    for (int i = 0; i < limbShift; ++i) limbs_[i] = 0;
    size_ += limbShift + 1;
    Trim();
  }

  bool IsZero() const { return size_ == 0; }

  bool AtLeast(const BigUInt& other) const {
    if (size_ != other.size_) return size_ > other.size_;
    for (int i = size_ - 1; i >= 0; --i) {
      if (limbs_[i] != other.limbs_[i]) return limbs_[i] > other.limbs_[i];
    }
    return true;
  }

  // Requires *this >= other.
  void Subtract(const BigUInt& other) {
    uint64_t borrow = 0;
    for (int i = 0; i < size_; ++i) {
      const uint64_t subtrahend = i < other.size_ ? other.limbs_[i] : 0;
      const UInt128 difference = static_cast<UInt128>(limbs_[i]) - subtrahend - borrow;
      limbs_[i] = static_cast<uint64_t>(difference);
      borrow = static_cast<uint64_t>(difference >> 64) & 1;
    }
    Trim();
  }

  // The 128 bits from bit `low` up, and whether any bit below `low` is set.
  UInt128 BitsFrom(int low, bool& sticky) const {
    UInt128 bits = 0;
    for (int i = 127; i >= 0; --i) bits = (bits << 1) | Bit(low + i);
    sticky = false;
    for (int i = 0; i < low / 64 && !sticky; ++i) sticky = limbs_[i] != 0;
    if (low % 64 != 0) sticky = sticky || (limbs_[low / 64] & ((uint64_t{1} << (low % 64)) - 1)) != 0;
    return bits;
  }

private:
  static constexpr int Capacity = 200;

  unsigned Bit(int index) const {
    const int limb = index / 64;
    return limb < size_ ? (limbs_[limb] >> (index % 64)) & 1 : 0;
  }

  void Trim() {
    while (size_ > 0 && limbs_[size_ - 1] == 0) --size_;
  }

  std::array<uint64_t, Capacity + 1> limbs_{};
  int size_;
};

[[noreturn]] void RaiseOverflow() { throw ArithmeticFault(FaultKind::fkOverflow); }

// The extended value nearest to (top + t) * 2^exponent for some t in [0, 1),
// t > 0 exactly when `sticky`; top must then have at least 65 bits. Rounds
// once, also where the result is subnormal.
Extended Nearest(UInt128 top, std::int64_t exponent, bool sticky) {
  const Extended result = Extended::FromBits(RoundToExtended(false, exponent, top, sticky));
  if (result.IsInfinite()) RaiseOverflow();
  return result;
}

// accumulator * 10^scale rounded once, for 27 < |scale| < 5120. The
// accumulator is a positive integer, so a normal number.
Extended ScaleExactly(Extended accumulator, std::int64_t scale) {
  const ExtendedBits bits = accumulator.Bits();
  const uint64_t mantissa = bits.Significand;
  const std::int64_t mantissaExponent = bits.SignExponent - 16383 - 63;  // accumulator = mantissa * 2^this

  if (scale > 0) {
    BigUInt product(mantissa);
    product.MultiplyByPowerOfFive(static_cast<int>(scale));
    const int low = std::max(0, product.BitLength() - 128);
    bool sticky = false;
    const UInt128 top = product.BitsFrom(low, sticky);
    return Nearest(top, mantissaExponent + scale + low, sticky);
  }

  // mantissa / 5^n by long division, one quotient bit at a time: 67 bits are
  // the 64 of the result, its guard bit and two to spare for normalising.
  const int n = static_cast<int>(-scale);
  BigUInt divisor(1);
  divisor.MultiplyByPowerOfFive(n);
  BigUInt remainder(mantissa);
  int shift = divisor.BitLength() - remainder.BitLength();
  remainder.ShiftLeft(shift);
  if (!remainder.AtLeast(divisor)) {
    remainder.ShiftLeft(1);
    ++shift;
  }
  constexpr int QuotientBits = 67;
  UInt128 quotient = 0;
  for (int i = 0; i < QuotientBits; ++i) {
    const bool bit = remainder.AtLeast(divisor);
    if (bit) remainder.Subtract(divisor);
    quotient = (quotient << 1) | (bit ? 1 : 0);
    remainder.ShiftLeft(1);
  }
  return Nearest(quotient, mantissaExponent - n - shift - (QuotientBits - 1), !remainder.IsZero());
}

Extended Scale(Extended accumulator, std::int64_t scale) {
  if (scale >= InfiniteScale) return Extended(std::numeric_limits<double>::infinity());
  if (scale <= ZeroScale || accumulator == Extended(0.0)) return Extended(0.0);
  if (scale == 0) return accumulator;
  Extended result;
  if (scale > 0 && scale <= ExactPowers) {
    result = accumulator * PowersOfTen[static_cast<std::size_t>(scale)];
  } else if (scale < 0 && -scale <= ExactPowers) {
    result = accumulator / PowersOfTen[static_cast<std::size_t>(-scale)];
  } else {
    return ScaleExactly(accumulator, scale);
  }
  if (result.IsInfinite()) RaiseOverflow();
  return result;
}

// (-1)^negative * integer * 10^scale, rounded once, for |scale| <= 27: every
// text a person types. 10^27 is exact and the product stays below 2^154, so
// nothing overflows or becomes subnormal. Kept out of line: inlined into the
// parser, GCC 12 keeps the value in a stack slot and stores and reloads it
// between steps, which made a typed text half again as slow to read.
[[gnu::noinline]] Extended ScaleInteger(uint64_t integer, std::int64_t scale, bool negative) {
  const Extended magnitude = scale >= 0 ? Extended::FromUnsigned(integer) * PowersOfTen[static_cast<std::size_t>(scale)]
                                        : Extended::FromUnsigned(integer) / PowersOfTen[static_cast<std::size_t>(-scale)];
  return negative ? -magnitude : magnitude;
}

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// acc * 10 + digit for each digit from text[i] on, both steps rounded to
// extended; i ends after the digits. Kept out of line: inlined into the
// parser, GCC 12 stores the x87 accumulator to memory and loads it back at
// every digit, which takes the time of three.
[[gnu::noinline]] Extended AccumulateDigits(Extended accumulator, std::string_view text, std::size_t& i) {
  for (; i < text.size() && IsDigit(text[i]); ++i)
    accumulator = accumulator * Extended::FromUnsigned(10) + Extended::FromUnsigned(static_cast<uint64_t>(text[i] - '0'));
  return accumulator;
}

// Every digit goes in as acc * 10 + digit, both steps rounded to extended.
// While the accumulator is an integer below 2^64 both steps are exact, so it
// is kept as one, and the extended steps begin at the twentieth digit.
class Accumulator {
public:
  // Reads the run of digits that starts at text[i]; returns where it ends.
  std::size_t Read(std::string_view text, std::size_t i) {
    for (; !extended_ && i < text.size() && IsDigit(text[i]); ++i) {
      const auto digit = static_cast<uint64_t>(text[i] - '0');
      if (integer_ <= ExactLimit) {
        integer_ = integer_ * 10 + digit;
      } else {
        extended_ = true;
        value_ = Extended::FromUnsigned(integer_);
        break;
      }
    }
    if (extended_) value_ = AccumulateDigits(value_, text, i);
    return i;
  }

  Extended Value() const { return extended_ ? value_ : Extended::FromUnsigned(integer_); }
  bool IsInteger() const { return !extended_; }
  uint64_t Integer() const { return integer_; }
  // Infinity absorbs every later digit, so one test after the mantissa finds
  // the overflow of any accumulator step.
  bool Overflowed() const { return extended_ && value_.IsInfinite(); }

private:
  static constexpr uint64_t ExactLimit = (std::numeric_limits<uint64_t>::max() - 9) / 10;

  uint64_t integer_ = 0;
  bool extended_ = false;
  Extended value_;
};

std::int32_t Position(std::size_t index) {
  constexpr std::size_t Largest = std::numeric_limits<std::int32_t>::max();
  return static_cast<std::int32_t>(std::min(index + 1, Largest));
}

}  // namespace

ParseResult ParseReal(std::string_view text) {
  if (text.empty()) return {Extended(0.0), 1};
  const std::size_t length = text.size();
  std::size_t i = 0;
  while (i < length && text[i] == ' ') ++i;
  bool negative = false;
  if (i < length && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
  if (i == length) return {Extended(0.0), Position(length)};

  Accumulator digits;
  i = digits.Read(text, i);
  std::int64_t digitsAfterPoint = 0;
  if (i < length && text[i] == '.') {
    const std::size_t afterPoint = ++i;
    i = digits.Read(text, i);
    digitsAfterPoint = static_cast<std::int64_t>(i - afterPoint);
  }
  if (digits.Overflowed()) RaiseOverflow();

  std::int64_t exponent = 0;
  if (i < length && (text[i] == 'E' || text[i] == 'e')) {
    ++i;
    bool exponentNegative = false;
    if (i < length && (text[i] == '+' || text[i] == '-')) exponentNegative = text[i++] == '-';
    if (i == length) return {digits.Value(), Position(length)};
    if (!IsDigit(text[i])) return {digits.Value(), Position(i)};
    for (; i < length && IsDigit(text[i]); ++i) exponent = std::min(exponent * 10 + (text[i] - '0'), ExponentCap);
    if (exponentNegative) exponent = -exponent;
  }
  if (i < length) return {digits.Value(), Position(i)};

  const std::int64_t scale = exponent - digitsAfterPoint;
  if (digits.IsInteger() && -ExactPowers <= scale && scale <= ExactPowers) {
    return {ScaleInteger(digits.Integer(), scale, negative), 0};
  }
  const Extended value = Scale(digits.Value(), scale);
  return {negative ? -value : value, 0};
}

}  // namespace orbisan
