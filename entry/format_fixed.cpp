// SPDX-License-Identifier: GPL-3.0-or-later
#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>

#include "integral_decimal.h"
#include "number_text.h"
#include "uint128.h"

namespace orbisan {
namespace {

constexpr std::array<std::uint64_t, 18> PowersOfTen = [] {
  std::array<std::uint64_t, 18> powers{};
  std::uint64_t power = 1;
  for (std::uint64_t& entry : powers) {
    entry = power;
    power *= 10;
  }
  return powers;
}();

// "00", "01", ... "99" in a row.
constexpr std::array<char, 200> DigitPairs = [] {
  std::array<char, 200> pairs{};
  for (std::size_t i = 0; i < 100; ++i) {
    pairs[2 * i] = static_cast<char>('0' + i / 10);
    pairs[2 * i + 1] = static_cast<char>('0' + i % 10);
  }
  return pairs;
}();

// A decimal number as a digit string with the point after IntegerCount()
// digits. Room for the 309 integer digits of the largest double, 17 places
// and a carry: the digits never need the heap.
class DecimalDigits {
public:
  std::size_t Size() const { return size_; }
  std::size_t IntegerCount() const { return integerCount_; }
  void MarkIntegerEnd() { integerCount_ = size_; }
  char operator[](std::size_t index) const { return digits_[index]; }
  const char* Data() const { return digits_.data(); }

  // The number's last count digits, with zeros in front where it has fewer;
  // two at a time.
  void AppendDigits(std::uint64_t number, std::size_t count) {
    std::size_t i = size_ + count;
    for (; i >= size_ + 2; i -= 2, number /= 100) std::memcpy(&digits_[i - 2], &DigitPairs[2 * (number % 100)], 2);
    if (i > size_) digits_[size_] = static_cast<char>('0' + number % 10);
    size_ += count;
  }

  // Only at the start: the digits of the largest double fill most of the room.
  void AppendIntegralDecimal(double whole) {
    size_ = static_cast<std::size_t>(WriteIntegralDecimal(whole, digits_.data() + size_) - digits_.data());
  }

  void AppendZeros(std::size_t count) {
    std::memset(digits_.data() + size_, '0', count);
    size_ += count;
  }

  void Truncate(std::size_t size) { size_ = size; }

  bool LastIsOdd() const { return size_ > 0 && (digits_[size_ - 1] - '0') % 2 == 1; }

  // One unit more in the last place; a carry out of the front adds an
  // integer digit.
  void Increment() {
    for (std::size_t i = size_; i-- > 0;) {
      if (digits_[i] != '9') {
        ++digits_[i];
        return;
      }
      digits_[i] = '0';
    }
    std::memmove(digits_.data() + 1, digits_.data(), size_);
    digits_[0] = '1';
    ++size_;
    ++integerCount_;
  }

private:
  std::array<char, 330> digits_;
  std::size_t size_ = 0;
  std::size_t integerCount_ = 0;
};

// The fractional part of a double, significand / 2^bits exactly. Its first
// n decimals are floor(significand * 10^n / 2^bits): with n at most 17 the
// product has at most 53 + 57 bits, so one multiplication reads them all.
class BinaryFraction {
public:
  explicit BinaryFraction(double fraction) {
    if (fraction == 0) return;
    std::uint64_t bits;
    std::memcpy(&bits, &fraction, sizeof bits);
    const int biased = static_cast<int>(bits >> 52);  // a fraction is positive
    // A subnormal, or a fraction below 2^-71 (more than 124 bits), lies far
    // under half a unit of the 17th place and reads as zeros there.
    if (biased == 0 || 1075 - biased > 124) return;
    bits_ = 1075 - biased;
    significand_ = (bits & ((std::uint64_t{1} << 52) - 1)) | (std::uint64_t{1} << 52);
  }

  // The first places decimals as one integer; at most 17 places.
  std::uint64_t Decimals(std::size_t places) {
    const UInt128 scaled = UInt128{significand_} * PowersOfTen[places];
    rest_ = scaled & ((UInt128{1} << bits_) - 1);
    return static_cast<std::uint64_t>(scaled >> bits_);
  }

  // How the places not read compare with half a unit of the last one read.
  int CompareRestWithHalf() const {
    if (rest_ == 0) return -1;
    const UInt128 half = UInt128{1} << (bits_ - 1);
    return rest_ < half ? -1 : rest_ == half ? 0 : 1;
  }

private:
  std::uint64_t significand_ = 0;
  UInt128 rest_ = 0;
  int bits_ = 0;
};

// The exact value rounded, ties to even, to 17 places below 10 and to 18
// significant digits above, 19 where they start with 10 to 15.
DecimalDigits PreRound(double magnitude) {
  DecimalDigits digits;
  const double whole = std::trunc(magnitude);
  if (whole != 0) digits.AppendIntegralDecimal(whole);
  const double fraction = magnitude - whole;  // exact: the fraction of a double is a double
  digits.MarkIntegerEnd();

  const auto integerCount = static_cast<std::ptrdiff_t>(digits.IntegerCount());
  std::ptrdiff_t places = 17;
  if (magnitude >= 10) {
    const bool tenToSixteen = digits[0] == '1' && digits[1] <= '5';
    places = (tenToSixteen ? 19 : 18) - integerCount;
  }

  if (places >= 0) {
    BinaryFraction rest(fraction);
    digits.AppendDigits(rest.Decimals(static_cast<std::size_t>(places)), static_cast<std::size_t>(places));
    const int comparison = rest.CompareRestWithHalf();
    if (comparison > 0 || (comparison == 0 && digits.LastIsOdd())) digits.Increment();
    return digits;
  }

  // Only integers reach 18 digits, so there is no fraction here.
  const auto kept = static_cast<std::size_t>(integerCount + places);
  const char first = digits[kept];
  bool restNonZero = false;
  for (std::size_t i = kept + 1; i < digits.Size() && !restNonZero; ++i) restNonZero = digits[i] != '0';
  digits.Truncate(kept);
  if (first > '5' || (first == '5' && (restNonZero || digits.LastIsOdd()))) digits.Increment();
  digits.AppendZeros(static_cast<std::size_t>(-places));
  digits.MarkIntegerEnd();
  return digits;
}

// A magnitude below 2^53 pre-rounded as PreRound does, its digit string
// kept as two integers: the whole part, and the decimals as one number of
// Places digits (at least 2, since the whole part has at most 16).
struct SmallDecimal {
  std::uint64_t Whole;
  std::uint64_t Decimals;
  std::size_t Places;
};

SmallDecimal PreRoundSmall(double magnitude) {
  const double whole = std::trunc(magnitude);
  SmallDecimal rounded{static_cast<std::uint64_t>(whole), 0, 17};
  if (magnitude >= 10) {
    std::size_t digits = 2;
    while (digits < 17 && rounded.Whole >= PowersOfTen[digits]) ++digits;
    const bool tenToSixteen = rounded.Whole / PowersOfTen[digits - 2] <= 15;
    rounded.Places = (tenToSixteen ? 19 : 18) - digits;
  }
  BinaryFraction rest(magnitude - whole);
  rounded.Decimals = rest.Decimals(rounded.Places);
  const int comparison = rest.CompareRestWithHalf();
  if (comparison > 0 || (comparison == 0 && rounded.Decimals % 2 == 1)) ++rounded.Decimals;
  if (rounded.Decimals == PowersOfTen[rounded.Places]) {  // the carry reaches the whole part
    ++rounded.Whole;
    rounded.Decimals = 0;
  }
  return rounded;
}

// The number's last count digits, zeros in front where it has fewer.
void AppendPadded(std::string& text, std::uint64_t number, std::size_t count) {
  const std::size_t start = text.size();
  text.append(count, '0');
  for (std::size_t i = start + count; i >= start + 2 && number != 0; i -= 2, number /= 100) {
    std::memcpy(&text[i - 2], &DigitPairs[2 * (number % 100)], 2);
  }
  if (count % 2 == 1 && number != 0) text[start] = static_cast<char>('0' + number % 10);
}

const char* NonFinite(double value) {
  if (std::isnan(value)) return "NAN";
  return std::signbit(value) ? "-INF" : "INF";
}

// Blanks that bring a text of this length up to the width; never a cut.
std::size_t Padding(std::size_t length, std::int32_t width) {
  return width > 0 && length < static_cast<std::size_t>(width) ? static_cast<std::size_t>(width) - length : 0;
}

// The same steps as below for a small magnitude, on the two integers: the
// first dropped digit is 5 or more exactly when the dropped decimals come
// to half a unit of the last kept place or more.
std::string FormatSmall(double magnitude, bool negative, std::int32_t width, std::size_t places) {
  SmallDecimal rounded = PreRoundSmall(magnitude);
  std::uint64_t kept = rounded.Decimals;
  if (rounded.Places > places) {
    const std::uint64_t unit = PowersOfTen[rounded.Places - places];
    kept = rounded.Decimals / unit + (rounded.Decimals % unit >= unit / 2);
    if (kept == PowersOfTen[places]) {
      ++rounded.Whole;
      kept = 0;
    }
  }
  char whole[20];
  const auto wholeLength = static_cast<std::size_t>(std::to_chars(whole, whole + sizeof whole, rounded.Whole).ptr - whole);
  const std::size_t length = negative + wholeLength + (places > 0 ? places + 1 : 0);

  std::string text;
  text.reserve(Padding(length, width) + length);
  text.append(Padding(length, width), ' ');
  if (negative) text.push_back('-');
  text.append(whole, wholeLength);
  if (places > 0) {
    text.push_back('.');
    AppendPadded(text, kept, std::min(places, rounded.Places));
    if (places > rounded.Places) text.append(places - rounded.Places, '0');
  }
  return text;
}

}  // namespace

std::string FormatFixed(double value, std::int32_t width, std::int32_t decimals) {
  if (!std::isfinite(value)) {
    const std::string text = NonFinite(value);
    return std::string(Padding(text.size(), width), ' ') + text;
  }

  const std::size_t places = static_cast<std::size_t>(std::max(decimals, 0));
  const double magnitude = std::fabs(value);
  if (magnitude < 0x1p53) return FormatSmall(magnitude, std::signbit(value), width, places);
  DecimalDigits digits = PreRound(magnitude);
  if (digits.Size() - digits.IntegerCount() > places) {
    // Half up, away from zero: the first dropped digit alone decides.
    const bool roundUp = digits[digits.IntegerCount() + places] >= '5';
    digits.Truncate(digits.IntegerCount() + places);
    if (roundUp) digits.Increment();
  }

  const bool negative = std::signbit(value);
  const std::size_t integers = std::max<std::size_t>(digits.IntegerCount(), 1);
  const std::size_t length = negative + integers + (places > 0 ? places + 1 : 0);
  const std::size_t padding = Padding(length, width);

  std::string text;
  text.reserve(padding + length);
  text.append(padding, ' ');
  if (negative) text.push_back('-');
  if (digits.IntegerCount() == 0) text.push_back('0');
  text.append(digits.Data(), digits.IntegerCount());
  if (places > 0) {
    const std::size_t available = digits.Size() - digits.IntegerCount();
    text.push_back('.');
    text.append(digits.Data() + digits.IntegerCount(), std::min(available, places));
    if (available < places) text.append(places - available, '0');
  }
  return text;
}

}  // namespace orbisan
