/*
 * Works out the text of a formatted double on decimal digit strings, so no binary rounding enters
 * after the expansion. ReferenceFormat takes the exact digits, rounds them to a place set by the
 * value's size, rounds that result to the decimals asked for, then lays out sign and padding. Each
 * stage passes on digits plus the count before the point.
 */
#include "decimal_reference.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <iterator>

namespace orbisan::fuzz {
namespace {

// 2^-1074, the least subnormal, has 1074 digits after the point.
constexpr int ExactPlaces = 1074;

// Adds one in the last place: 199 becomes 200. For 99, or an empty string, it returns true and the
// caller must put a 1 in front.
bool IncrementCarriesOut(std::string& digits) {
  for (auto it = digits.rbegin(); it != digits.rend(); ++it) {
    if (*it != '9') {
      ++*it;
      return false;
    }
    *it = '0';
  }
  return true;
}

bool RoundsUp(const TDecimalText& value, std::size_t kept, TTieRule tie) {
  const char first = kept < value.Digits.size() ? value.Digits[kept] : '0';
  if (tie == TTieRule::AwayFromZero) return first >= '5';
  // A tie needs only zeros after the 5: with one digit kept, 25 stays 2, 35 becomes 4 and 2501
  // becomes 3.
  if (first != '5') return first > '5';
  const bool restNonZero = value.Digits.find_first_not_of('0', kept + 1) != std::string::npos;
  const bool lastKeptOdd = kept > 0 && (value.Digits[kept - 1] - '0') % 2 == 1;
  return restNonZero || lastKeptOdd;
}

std::int64_t SignificantPlaces(const TDecimalText& exact) {
  if (exact.IntegerCount < 2) return 17;  // below 10
  const bool tenToSixteen = exact.Digits[0] == '1' && exact.Digits[1] <= '5';
  return (tenToSixteen ? 19 : 18) - exact.IntegerCount;
}

}  // namespace

TDecimalText ExactDecimal(double magnitude) {
  char buffer[400 + ExactPlaces];
  const auto written = std::to_chars(buffer, std::end(buffer), magnitude, std::chars_format::fixed, ExactPlaces);
  const std::string text(buffer, written.ptr);
  const std::size_t point = text.find('.');
  TDecimalText exact{text.substr(0, point) + text.substr(point + 1), static_cast<std::int64_t>(point)};
  // Stops at the point, so 0.05 keeps the zero after it and has an IntegerCount of 0.
  const std::size_t leadingZeros = std::min(exact.Digits.find_first_not_of('0'), point);
  exact.Digits.erase(0, leadingZeros);
  exact.IntegerCount -= static_cast<std::int64_t>(leadingZeros);
  return exact;
}

TDecimalText RoundToPlaces(TDecimalText value, std::int64_t places, TTieRule tie) {
  std::int64_t kept = value.IntegerCount + places;
  // Rounding 7 to hundreds gives kept = -1; a zero in front makes it 07, with two integer digits
  // and none kept.
  if (kept < 0) {
    value.Digits.insert(0, static_cast<std::size_t>(-kept), '0');
    value.IntegerCount -= kept;
    kept = 0;
  }
  const auto keptCount = static_cast<std::size_t>(kept);
  const bool up = RoundsUp(value, keptCount, tie);
  value.Digits.resize(keptCount, '0');
  if (up && IncrementCarriesOut(value.Digits)) {
    value.Digits.insert(value.Digits.begin(), '1');
    ++value.IntegerCount;
  }
  if (places < 0) value.Digits.append(static_cast<std::size_t>(-places), '0');
  return value;
}

std::string FixedText(const TDecimalText& value, std::int64_t decimals) {
  const auto integers = static_cast<std::size_t>(std::max<std::int64_t>(value.IntegerCount, 0));
  std::string whole = value.Digits.substr(0, integers);
  whole.erase(0, std::min(whole.find_first_not_of('0'), whole.size()));
  if (whole.empty()) whole = "0";
  if (decimals <= 0) return whole;
  std::string fraction = integers < value.Digits.size() ? value.Digits.substr(integers) : std::string();
  fraction.resize(static_cast<std::size_t>(decimals), '0');
  return whole + "." + fraction;
}

std::string ReferenceFormat(double value, std::int32_t width, std::int32_t decimals) {
  const std::int64_t places = std::max(decimals, 0);
  const TDecimalText exact = ExactDecimal(std::fabs(value));
  // The double 0.015 lies just below 0.015; 17 places make it exactly that, so two decimals give
  // 0.02, not 0.01.
  const TDecimalText preRounded = RoundToPlaces(exact, SignificantPlaces(exact), TTieRule::ToEven);
  std::string text = FixedText(RoundToPlaces(preRounded, places, TTieRule::AwayFromZero), places);
  if (std::signbit(value)) text.insert(0, "-");
  if (static_cast<std::int64_t>(text.size()) < width) text.insert(0, static_cast<std::size_t>(width) - text.size(), ' ');
  return text;
}

}  // namespace orbisan::fuzz
