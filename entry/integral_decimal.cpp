// SPDX-License-Identifier: GPL-3.0-or-later
#include "integral_decimal.h"

#include <array>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>

namespace orbisan {
namespace {

// A non-negative integer in base 10^9, least significant word first: wide
// enough for every double, and each word prints as nine digits.
class BigDecimal {
public:
  explicit BigDecimal(std::uint64_t value) {
    do {
      words_[size_++] = static_cast<std::uint32_t>(value % Base);
      value /= Base;
    } while (value != 0);
  }

  // this * 2^bits, exactly.
  void ShiftLeft(int bits) {
    while (bits > 0) {
      // A word below 2^30 shifted by 32 and a carry below 2^33 stay below 2^64.
      const int step = bits < 32 ? bits : 32;
      std::uint64_t carry = 0;
      for (std::size_t i = 0; i < size_; ++i) {
        const std::uint64_t product = (std::uint64_t{words_[i]} << step) + carry;
        words_[i] = static_cast<std::uint32_t>(product % Base);
        carry = product / Base;
      }
      while (carry != 0) {
        words_[size_++] = static_cast<std::uint32_t>(carry % Base);
        carry /= Base;
      }
      bits -= step;
    }
  }

  char* Write(char* out) const {
    out = std::to_chars(out, out + 9, words_[size_ - 1]).ptr;
    for (std::size_t i = size_ - 1; i-- > 0;) {
      char word[9];
      const char* end = std::to_chars(word, word + 9, words_[i]).ptr;
      const auto length = static_cast<std::size_t>(end - word);
      std::memset(out, '0', 9 - length);
      std::memcpy(out + 9 - length, word, length);
      out += 9;
    }
    return out;
  }

private:
  static constexpr std::uint32_t Base = 1000000000;
  // 309 digits need 35 words; one more for the carry of the last shift.
  std::array<std::uint32_t, 36> words_{};
  std::size_t size_ = 0;
};

}  // namespace

char* WriteIntegralDecimal(double integral, char* out) {
  if (integral < 0x1p64) return std::to_chars(out, out + 20, static_cast<std::uint64_t>(integral)).ptr;
  int exponent = 0;
  const double fraction = std::frexp(integral, &exponent);
  // integral = significand * 2^(exponent - 53), the significand an integer
  // since the exponent is above 64.
  BigDecimal digits(static_cast<std::uint64_t>(std::ldexp(fraction, 53)));
  digits.ShiftLeft(exponent - 53);
  return digits.Write(out);
}

}  // namespace orbisan
