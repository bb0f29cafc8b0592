#pragma once

#include <cstdint>
#include <limits>
#include <string>
#include <string_view>

namespace orbisan {

static_assert(std::numeric_limits<long double>::digits == 64 &&
                  std::numeric_limits<long double>::max_exponent == 16384,
              "the numeric rules need the x86 80-bit extended format for long double");

struct TParseResult {
  long double Value;
  // 0 on success, else the 1-based position of the first character that
  // cannot be accepted; the end of the text counts as length + 1.
  std::int32_t ErrorPosition;
};

// Reads a decimal number the way the extended unit does: the digits are
// accumulated with two roundings per digit, then scaled by one correctly
// rounded power of ten. A malformed text yields the unscaled accumulator.
// Throws ArithmeticFault (overflow) when the accumulator or the scaled value
// passes the extended range.
TParseResult ParseReal(std::string_view text);

// ok tells whether text is accepted for the inclusive range [min, max]; value
// is the accepted number, or 0. Throws ArithmeticFault (overflow) when the
// parsed number is finite but its rounding to double is not.
void ValidateNumber(std::string_view text, double& value, bool& ok, double min, double max);

// Display text: at least width characters (blanks in front, never cut) with
// exactly decimals digits after the point (no point when decimals is 0).
// Negative decimals count as 0.
std::string FormatFixed(double value, std::int32_t width, std::int32_t decimals);

}  // namespace orbisan
