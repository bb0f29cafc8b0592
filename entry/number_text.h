// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "extended.h"

namespace orbisan {

struct ParseResult {
  Extended Value;
  // 0 on success, else the 1-based position of the first character that
  // cannot be accepted; the end of the text counts as length + 1.
  std::int32_t ErrorPosition;
};

// Reads a number text into the extended format, whatever the locale:
//   - An empty text gives 0 at position 1.
//   - Leading blanks (the space only, not a tab) are skipped; then one
//     optional "+" or "-". A text that ends there fails at length + 1
//     ("   " at 4, "-" at 2).
//   - A run of digits, optionally "." and a second run; either run may be
//     empty: ".5", "5.", "." (0) and "-." (-0) are numbers.
//   - Optionally "E" or "e", one optional sign and at least one digit: "1.e2"
//     is 100, "e5" is 0. The end of the text after the letter or its sign
//     fails at length + 1 ("1e+" at 4).
//   - Nothing may follow: any other character fails at its own position
//     ("1 " at 2, "1.5.3" at 4, "\t1" at 1).
// Every digit of both runs goes into one accumulator, acc * 10 + digit with
// both steps rounded to extended (exact up to 19 digits). A malformed text
// yields that accumulator, unscaled and unsigned ("1.5.3" gives 15).
// Otherwise the accumulator is multiplied by 10^(exponent - digits after the
// point), the exact product rounded once to nearest, ties to even, and then
// negated for "-" ("-0" is -0). A scale of 5120 or more gives infinity
// whatever the digits ("0e6000" too); of -5120 or less, zero. Results below
// the normal range round to subnormals or zero without a fault.
// Throws ArithmeticFault (overflow) when the accumulator passes the extended
// range (about 4933 digits, whatever follows them) or the scaled value does
// ("1.2e4932", "1e5000"; "1e4932" is finite).
ParseResult ParseReal(std::string_view text);

// ok tells whether text is accepted for the inclusive range [min, max]; value
// is the accepted number, else 0. The parsed value is first narrowed to
// double, to nearest, ties to even, for every text: a finite value beyond
// the double range throws ArithmeticFault (overflow) even when the text is
// malformed ("1e400", or 400 digits then "x"); an infinity is not a fault
// and lies outside every range ("1e6000" is rejected). An empty text is
// accepted as 0 exactly when min is 0. Any error position rejects. The
// range test is on the double, so "60.0000000000000001" passes a max of 60.
void ValidateNumber(std::string_view text, double& value, bool& ok, double min, double max);

// Display text of at least width characters (blanks in front, never cut:
// 99999.6 with width 4 and no decimals is "100000") with exactly decimals
// digits after the point; no point when decimals is 0 or less. Two roundings:
//   1. The exact magnitude, to nearest with ties to even: to 17 places below
//      10, else to 18 significant digits, 19 when they begin with 10 to 15.
//   2. That digit string half up to decimals places: a first dropped digit
//      of 5 or more adds one to the last kept, with carry (9.9996 with 3
//      decimals is "10.000").
// So exact binary halves round up, 2.5 (3, 0) is "  3" and 0.125 (3, 2) is
// "0.13", and the double nearest 0.0004999999999999999 becomes 0.0005 in
// step 1 and "0.001" with 3 decimals. The sign bit decides the "-", so
// -0.0001 with 2 decimals is "-0.00". Infinities and NaN are "INF", "-INF"
// and "NAN" (whatever its sign), padded to width; decimals do not apply.
std::string FormatFixed(double value, std::int32_t width, std::int32_t decimals);

}  // namespace orbisan
