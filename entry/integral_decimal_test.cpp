// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <limits>
#include <random>
#include <string>

#include "integral_decimal.h"
#include "test_bits.h"

namespace orbisan {
namespace {

// Checks WriteIntegralDecimal against a table of known digit strings and, where the standard
// library can print doubles, against std::to_chars on pseudo-random values of every size from 1
// up. Both tests go through one helper that turns the written characters into a string.
std::string Digits(double integral) {
  // Leaves room beyond the 309 digits of the largest double.
  char buffer[320];
  // No terminator is needed, as the returned end pointer bounds the string.
  return std::string(buffer, WriteIntegralDecimal(integral, buffer));
}

struct IntegralCase {
  // Must be finite, non-negative and integral, as the function requires.
  double value;
  // The digits of the stored double, not of the literal, hence the long tail for 1e23.
  std::string digits;
};

// Leaves the digits out, because a failed EXPECT_EQ prints both strings anyway.
void PrintTo(const IntegralCase& c, std::ostream* os) { *os << DoubleBits(c.value); }

class IntegralDecimalTest : public ::testing::TestWithParam<IntegralCase> {};

TEST_P(IntegralDecimalTest, WritesEveryDigit) { EXPECT_EQ(Digits(GetParam().value), GetParam().digits); }

// Both sides of 2^64, where the 64-bit path hands over to the wide one; a
// value whose base-10^9 words have inner zeros to pad; the largest double.
INSTANTIATE_TEST_SUITE_P(
    Table, IntegralDecimalTest,
    ::testing::Values(IntegralCase{0, "0"}, IntegralCase{7, "7"}, IntegralCase{1e9, "1000000000"},
                      IntegralCase{0x1.fffffffffffffp63, "18446744073709549568"},
                      IntegralCase{0x1p64, "18446744073709551616"},
                      IntegralCase{0x1.0000000000001p64, "18446744073709555712"},
                      IntegralCase{0x1p100, "1267650600228229401496703205376"},
                      IntegralCase{1e23, "99999999999999991611392"}, IntegralCase{1e27, "1000000000000000013287555072"},
                      IntegralCase{0x1p1023, "898846567431157953864652595394512366808988489471153286367150405788663379027504"
                                             "815663542386612037680105600569399356966788293948844072083112464237153197370621"
                                             "888839467124327426381511098006230470597265414760425028844190753411712314407369"
                                             "56555270413618581675255342293149119973622969239858152417678164812112068608"},
                      IntegralCase{std::numeric_limits<double>::max(),
                                   "17976931348623157081452742373170435679807056752584499659891747680315726078002853876"
                                   "05895586327668781715404589535143824642343213268894641827684675467035375169860499105"
                                   "76551282076245490090389328944075868508455133942304583236903222948165808559332123348"
                                   "274797826204144723168738177180919299881250404026184124858368"}));

#if defined(__cpp_lib_to_chars)
// Where the standard library prints floating-point numbers, it is a second
// opinion on every binade of integral doubles.
TEST(IntegralDecimal, AgreesWithTheStandardLibrary) {
  // The fixed seed gives the same values on every run, so a failure can be repeated.
  std::mt19937_64 engine(20261217);
  // 1023 is the exponent of the largest finite doubles; one more would give infinity.
  for (int exponent = 0; exponent <= 1023; ++exponent) {
    for (int i = 0; i < 50; ++i) {
      // The shift keeps 52 random bits, so the sum is exact and lies in [1, 2). Scaling moves it
      // to [2^exponent, 2^(exponent + 1)), and trunc drops the fraction that small exponents
      // leave: exponent 1 gives 2 or 3.
      const double value = std::trunc(std::ldexp(1 + static_cast<double>(engine() >> 12) * 0x1p-52, exponent));
      char buffer[320];
      // Precision 0 rounds nothing here, as the value is already integral.
      const auto written = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, 0);
      // ASSERT ends the test at the first mismatch instead of reporting up to 51,200 of them.
      ASSERT_EQ(Digits(value), std::string(buffer, written.ptr)) << DoubleBits(value);
    }
  }
}
#endif

}  // namespace
}  // namespace orbisan
