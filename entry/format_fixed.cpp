#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>

#include "number_text.h"

namespace orbisan {
namespace {

using UInt128 = unsigned __int128;

// The exact decimal expansion of a non-negative finite double, read off one
// digit at a time after the point.
class ExactDecimal {
public:
  explicit ExactDecimal(double magnitude) {
    char buffer[320];
    std::to_chars_result written;
    if (magnitude < 0x1p64) {
      const auto whole = static_cast<std::uint64_t>(magnitude);
      written = std::to_chars(buffer, std::end(buffer), whole);
      // Exact: a double's fractional part is itself a double.
      SetFraction(magnitude - static_cast<double>(whole));
    } else {
      // Integral; with precision 0 the digits are the exact value.
      written = std::to_chars(buffer, std::end(buffer), magnitude, std::chars_format::fixed, 0);
    }
    integerDigits_.assign(buffer, written.ptr);
    if (integerDigits_ == "0") integerDigits_.clear();
  }

  // Without leading zeros; empty for a magnitude below 1.
  const std::string& IntegerDigits() const { return integerDigits_; }

  char NextFractionDigit() {
    if (fractionBits_ == 0) return '0';
    fraction_ *= 10;
    const auto digit = static_cast<char>('0' + static_cast<int>(fraction_ >> fractionBits_));
    fraction_ &= (UInt128{1} << fractionBits_) - 1;
    return digit;
  }

  // How the part not yet read compares with half a unit of the last digit read.
  int CompareRestWithHalf() const {
    if (fractionBits_ == 0 || fraction_ == 0) return -1;
    const UInt128 half = UInt128{1} << (fractionBits_ - 1);
    return fraction_ < half ? -1 : fraction_ == half ? 0 : 1;
  }

private:
  void SetFraction(double fraction) {
    if (fraction == 0) return;
    int exponent = 0;
    const double significand = std::frexp(fraction, &exponent);
    const int bits = 53 - exponent;
    // Beyond 124 bits ten times the fraction would not fit; such a fraction
    // lies below 2^-71, far under half a unit of the 17th place, and reads
    // as zeros there.
    if (bits > 124) return;
    fraction_ = static_cast<UInt128>(std::ldexp(significand, 53));
    fractionBits_ = bits;
  }

  std::string integerDigits_;
  UInt128 fraction_ = 0;
  int fractionBits_ = 0;
};

// Adds one unit in the last place of a decimal digit string; true when the
// carry runs out of the front.
bool Increment(std::string& digits) {
  for (auto it = digits.rbegin(); it != digits.rend(); ++it) {
    if (*it != '9') {
      ++*it;
      return false;
    }
    *it = '0';
  }
  return true;
}

// The value rounded, ties to even, to 17 places below 10 and to 18
// significant digits above (19 where they start with 10 to 15), as digits
// with `integerCount` of them before the point.
struct PreRounded {
  std::string digits;
  std::size_t integerCount;
};

PreRounded PreRound(double magnitude) {
  ExactDecimal exact(magnitude);
  std::string digits = exact.IntegerDigits();
  const auto integerCount = static_cast<std::ptrdiff_t>(digits.size());
  std::ptrdiff_t places = 17;
  if (magnitude >= 10) {
    const bool tenToSixteen = digits[0] == '1' && digits[1] <= '5';
    places = (tenToSixteen ? 19 : 18) - integerCount;
  }

  bool roundUp;
  if (places >= 0) {
    for (std::ptrdiff_t i = 0; i < places; ++i) digits.push_back(exact.NextFractionDigit());
    const int rest = exact.CompareRestWithHalf();
    const bool lastOdd = !digits.empty() && (digits.back() - '0') % 2 == 1;
    roundUp = rest > 0 || (rest == 0 && lastOdd);
  } else {
    // Only integers reach 18 digits, so the fraction is zero here.
    const auto kept = static_cast<std::size_t>(integerCount + places);
    const char first = digits[kept];
    const bool restNonZero = digits.find_first_not_of('0', kept + 1) != std::string::npos;
    const bool lastOdd = (digits[kept - 1] - '0') % 2 == 1;
    roundUp = first > '5' || (first == '5' && (restNonZero || lastOdd));
    digits.resize(kept);
    if (roundUp && Increment(digits)) digits.insert(digits.begin(), '1');
    digits.append(static_cast<std::size_t>(-places), '0');
    return {digits, digits.size()};
  }
  std::size_t integers = static_cast<std::size_t>(integerCount);
  if (roundUp && Increment(digits)) {
    digits.insert(digits.begin(), '1');
    ++integers;
  }
  return {digits, integers};
}

std::string NonFinite(double value) {
  if (std::isnan(value)) return "NAN";
  return std::signbit(value) ? "-INF" : "INF";
}

}  // namespace

std::string FormatFixed(double value, std::int32_t width, std::int32_t decimals) {
  std::string body;
  if (!std::isfinite(value)) {
    body = NonFinite(value);
  } else {
    const std::size_t places = static_cast<std::size_t>(std::max(decimals, 0));
    auto [digits, integerCount] = PreRound(std::fabs(value));
    const std::size_t available = digits.size() - integerCount;
    if (available > places) {
      // Half up, away from zero: the first dropped digit alone decides.
      const bool roundUp = digits[integerCount + places] >= '5';
      digits.resize(integerCount + places);
      if (roundUp && Increment(digits)) {
        digits.insert(digits.begin(), '1');
        ++integerCount;
      }
    } else {
      digits.append(places - available, '0');
    }
    if (std::signbit(value)) body.push_back('-');
    if (integerCount == 0) body.push_back('0');
    body.append(digits, 0, integerCount);
    if (places > 0) {
      body.push_back('.');
      body.append(digits, integerCount, places);
    }
  }
  if (width > 0 && body.size() < static_cast<std::size_t>(width)) {
    body.insert(0, static_cast<std::size_t>(width) - body.size(), ' ');
  }
  return body;
}

}  // namespace orbisan
