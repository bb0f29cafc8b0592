// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Decimal texts of doubles for test inputs and printouts, worked out with
// MPFR and GMP, so that every build writes and reads them alike whether or
// not its standard library converts floating-point numbers. Each writes
// what std::to_chars writes and reads what std::from_chars reads, in the C
// locale's form whatever the locale.

#include <optional>
#include <string>
#include <string_view>

namespace orbisan::reference {

// The fewest significant digits that read back as x, the nearest such digits
// where two lengths tie; in plain form ("0.001", "123456789012345680"), or
// with an exponent ("1e-05", "1.5e+17") where that is shorter.
std::string ShortestText(double x);

// x rounded to nearest, ties to even, at `places` digits after the point.
std::string FixedText(double x, int places);

// x rounded to nearest, ties to even, at 1 + `places` significant digits,
// with an exponent of at least two digits: "1.50e+02".
std::string ScientificText(double x, int places);

// ShortestText and FixedText again, through the standard library where it
// converts floating-point numbers and through them where it does not. The
// standard library is many times quicker, which counts for the millions of
// display texts run under an emulator; DecimalText.AgreesWithTheStandardLibrary
// shows that both ways write the same texts.
std::string QuickShortestText(double x);
std::string QuickFixedText(double x, int places);

// The double nearest a text of the form [-]digits[.digits][(e|E)[+|-]digits],
// ties to even; nothing when the text has another form or its value lies
// beyond the doubles or rounds to zero without being zero.
std::optional<double> ParseDouble(std::string_view text);

}  // namespace orbisan::reference
