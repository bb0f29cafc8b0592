// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <limits>
#include <string>

#include "number_text.h"
#include "test_bits.h"

namespace orbisan {
namespace {

// Runs FormatFixed over tables of cases and compares each result with the expected text, character
// for character. A case carries a double, the two layout arguments and the text. One parameterised
// test body serves all the tables, so a new row needs no new code. The tables are split by
// concern: ordinary rounding, calculated figures, the first of the two roundings, the switch
// between integer and string digits, and padding with non-finite values. Cases share no state and
// can run in any order.
struct FormatCase {
  // The literal is first rounded to the nearest double, and that double is what gets formatted. So
  // 2.675 is held as 2.67499999999999982..., and two decimals give "2.67", not "2.68".
  double value;
  // A minimum that counts the sign and the point: -0.125 with width 3 still yields the five
  // characters "-0.13". Zero or a negative width adds no blanks.
  int width;
  // Negative counts act like 0, so 1.25 with -2 gives "1" without a point.
  int decimals;
  // The whole expected output, leading blanks included.
  std::string text;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// FormatCase; otherwise a failing case is dumped as raw bytes. The value goes through DoubleBits
// because a plain stream prints six significant digits by default, which would show
// 9.9999999999999982 as 10.
void PrintTo(const FormatCase& c, std::ostream* os) {
  *os << DoubleBits(c.value) << " (" << c.width << ", " << c.decimals << ')';
}

// Holds no state; it ties the parameter type to the name that the test body and every table below
// refer to.
class FormatFixedTest : public ::testing::TestWithParam<FormatCase> {};

// Runs once per row of each table. Tests are numbered by row, so inserting a row in the middle
// renumbers those after it.
TEST_P(FormatFixedTest, Shows) {
  const FormatCase& c = GetParam();
  // Comparing strings rather than numbers makes padding, trailing zeros and the sign of zero
  // count: "-0.0" and "0.0" are equal as numbers but differ here.
  EXPECT_EQ(FormatFixed(c.value, c.width, c.decimals), c.text);
}

// Rounding works on the magnitude, so halves move away from zero on both sides: -2.5 becomes "
// -3". 0.49999999999999994 guards against rounding by adding 0.5, since that sum is already 1 in
// double arithmetic; on digits, the first dropped one is 4 and the result is "  0". 1.005 is
// stored just below the half, as 1.00499999999999989..., and so stays "1.00".
INSTANTIATE_TEST_SUITE_P(
    Window, FormatFixedTest,
    ::testing::Values(FormatCase{1516.9184772645715, 4, 0, "1517"}, FormatCase{987.4, 4, 0, " 987"},
                      FormatCase{987.5, 4, 0, " 988"}, FormatCase{99999.6, 4, 0, "100000"},
                      FormatCase{590.459, 4, 0, " 590"}, FormatCase{3, 3, 2, "3.00"}, FormatCase{0.5, 3, 2, "0.50"},
                      FormatCase{0.125, 3, 2, "0.13"}, FormatCase{-0.125, 3, 2, "-0.13"},
                      FormatCase{1.005, 3, 2, "1.00"}, FormatCase{-0.0001, 3, 2, "-0.00"},
                      FormatCase{230, 3, 0, "230"}, FormatCase{2.5, 3, 0, "  3"}, FormatCase{-2.5, 3, 0, " -3"},
                      FormatCase{0.5, 3, 0, "  1"}, FormatCase{0.49999999999999994, 3, 0, "  0"},
                      FormatCase{12.5, 3, 0, " 13"}, FormatCase{0.375993, 3, 3, "0.376"},
                      FormatCase{0, 3, 3, "0.000"}, FormatCase{-0.0, 3, 1, "-0.0"}, FormatCase{0.9996, 3, 3, "1.000"},
                      FormatCase{999.9996, 3, 3, "1000.000"}, FormatCase{9.96, 3, 1, "10.0"},
                      FormatCase{0.30000000000000004, 3, 2, "0.30"}, FormatCase{4.125, 3, 2, "4.13"}));

// The figures the calculations give, as the window shows them: limit
// velocities (width 4), hardness (3, 0), thickness (3, 2), dispersion (3, 3).
// The values are those the calculations' own tests hold them to, bit for bit
// where those do; the halves show the rounding half up.
INSTANTIATE_TEST_SUITE_P(
    CalculatedFigures, FormatFixedTest,
    ::testing::Values(FormatCase{1751.586, 4, 0, "1752"}, FormatCase{2 * 1516.9184772645715, 4, 0, "3034"},
                      FormatCase{4154.252, 4, 0, "4154"}, FormatCase{479.691, 4, 0, " 480"},
                      FormatCase{3391.932, 4, 0, "3392"}, FormatCase{2937.5, 4, 0, "2938"},
                      FormatCase{5875.5, 4, 0, "5876"}, FormatCase{2936.5, 4, 0, "2937"},
                      FormatCase{2022.557, 4, 0, "2023"}, FormatCase{237, 3, 0, "237"}, FormatCase{187, 3, 0, "187"},
                      FormatCase{500, 3, 0, "500"}, FormatCase{197, 3, 0, "197"}, FormatCase{234, 3, 0, "234"},
                      FormatCase{494.22222222222223, 3, 0, "494"}, FormatCase{207.00095, 3, 0, "207"},
                      FormatCase{216.5, 3, 0, "217"}, FormatCase{302.5, 3, 0, "303"},
                      FormatCase{0x1.2c3f67f4dbdf8p+2, 3, 2, "4.69"}, FormatCase{3.75, 3, 2, "3.75"},
                      FormatCase{15, 3, 2, "15.00"}, FormatCase{25, 3, 2, "25.00"},
                      FormatCase{0.37599299999999997, 3, 3, "0.376"}, FormatCase{0.5072068491435, 3, 3, "0.507"},
                      FormatCase{0.125331, 3, 3, "0.125"}, FormatCase{0.16906894971450001, 3, 3, "0.169"},
                      FormatCase{37.599299999999999, 3, 3, "37.599"}, FormatCase{50.720684914350002, 3, 3, "50.721"},
                      FormatCase{0.10937193051848894, 3, 3, "0.109"}, FormatCase{0.14754049214486595, 3, 3, "0.148"},
                      FormatCase{10.937470670835898, 3, 3, "10.937"}, FormatCase{14.754423716808875, 3, 3, "14.754"},
                      FormatCase{0.36913027523622, 3, 3, "0.369"}, FormatCase{0.49794917412301842, 3, 3, "0.498"},
                      FormatCase{36.923703509690753, 3, 3, "36.924"}, FormatCase{49.809319098650874, 3, 3, "49.809"}));

// The pre-rounding to 17 places, or to 18 or 19 significant digits, happens
// before the half-up rounding and shows wherever it moves a digit.
INSTANTIATE_TEST_SUITE_P(
    PreRounding, FormatFixedTest,
    ::testing::Values(FormatCase{0.0004999999999999999, 0, 3, "0.001"}, FormatCase{22.0305, 0, 3, "22.031"},
                      FormatCase{0.1, 0, 20, "0.10000000000000001000"},
                      FormatCase{0.1, 0, 17, "0.10000000000000001"}, FormatCase{2.675, 0, 2, "2.67"},
                      FormatCase{15.1, 0, 17, "15.09999999999999964"}, FormatCase{17.1, 0, 17, "17.10000000000000140"},
                      FormatCase{1e23, 0, 0, "99999999999999991600000"},
                      FormatCase{2e23, 0, 0, "199999999999999983000000"},
                      FormatCase{123456789012345678.0, 0, 1, "123456789012345680.0"},
                      FormatCase{0x1p-1074, 0, 3, "0.000"}, FormatCase{0x1p-60, 0, 17, "0.00000000000000000"},
                      FormatCase{1e-17, 0, 17, "0.00000000000000001"},
                      FormatCase{std::numeric_limits<double>::max(), 0, 0, "179769313486231571" + std::string(291, '0')}));

// Below 2^53 the digits are worked out in 64-bit integers, above it as a
// string: both sides of the line, carries into the whole part, and more
// decimals than the pre-rounding keeps.
INSTANTIATE_TEST_SUITE_P(
    WholeParts, FormatFixedTest,
    ::testing::Values(FormatCase{9007199254740991.0, 0, 2, "9007199254740991.00"},
                      FormatCase{9007199254740992.0, 0, 2, "9007199254740992.00"},
                      FormatCase{4503599627370495.5, 0, 1, "4503599627370495.5"},
                      FormatCase{4503599627370495.5, 0, 0, "4503599627370496"},
                      FormatCase{1e15 + 0.875, 0, 2, "1000000000000000.88"},
                      FormatCase{0.99999999999999989, 0, 16, "0.9999999999999999"},
                      FormatCase{9.9999999999999982, 4, 3, "10.000"},
                      FormatCase{123.456, 0, 25, "123.4560000000000031000000000"}));

// The sign uses up width and stays next to the digits: with width 8, "1.50" gets four blanks and
// "-1.50" three. Non-finite values are padded the same way, "INF" to width 5 with two blanks, and
// their decimals have no effect.
INSTANTIATE_TEST_SUITE_P(Layout, FormatFixedTest,
                         ::testing::Values(FormatCase{1.5, 8, 2, "    1.50"}, FormatCase{-1.5, 8, 2, "   -1.50"},
                                           FormatCase{1.5, -3, 1, "1.5"}, FormatCase{1.25, 0, -2, "1"},
                                           FormatCase{std::numeric_limits<double>::infinity(), 5, 2, "  INF"},
                                           FormatCase{-std::numeric_limits<double>::infinity(), 0, 2, "-INF"},
                                           FormatCase{std::numeric_limits<double>::quiet_NaN(), 4, 0, " NAN"}));

}  // namespace
}  // namespace orbisan
