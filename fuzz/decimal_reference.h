#pragma once

#include <cstdint>
#include <string>

namespace orbisan::fuzz {

// A non-negative decimal written out: the first IntegerCount digits stand
// before the point.
struct TDecimalText {
  std::string Digits;
  std::int64_t IntegerCount = 0;
};

enum class TTieRule { ToEven, AwayFromZero };

// The exact value of a finite non-negative double; every double has a
// finite decimal expansion.
TDecimalText ExactDecimal(double magnitude);

// Rounded to `places` digits after the point; a negative count rounds to
// tens, hundreds and so on.
TDecimalText RoundToPlaces(TDecimalText value, std::int64_t places, TTieRule tie);

// At least one integer digit, no leading zeros, then exactly `decimals`
// digits after a point (no point for 0).
std::string FixedText(const TDecimalText& value, std::int64_t decimals);

// The display text that the number rules give, worked out on the exact
// decimal expansion: 17 places below 10, else 18 significant digits (19
// when they start with 10 to 15), ties to even; then half up to `decimals`.
std::string ReferenceFormat(double value, std::int32_t width, std::int32_t decimals);

}  // namespace orbisan::fuzz
