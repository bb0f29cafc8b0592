#pragma once

#include <cstdint>
#include <string_view>

namespace orbisan::fuzz {

struct TAccumulator {
  long double Value = 0;
  // Some step passed the extended range: the rules fault there.
  bool Overflowed = false;
};

// The mantissa digits as the rules read them: times ten plus the digit,
// each of the two steps rounded to extended.
TAccumulator AccumulateDigits(std::string_view digits);

// accumulator * 10^scale, exact before one rounding to the extended format,
// subnormals included; infinity when that rounding passes the extended
// range. Needs |scale| < 5120.
long double ScaledReference(long double accumulator, std::int64_t scale);

}  // namespace orbisan::fuzz
