// SPDX-License-Identifier: GPL-3.0-or-later
// The arguments of trig_hard_cases.h, whose cosine or tangent lies so near a
// midpoint between two neighbours of the extended format that the series
// must hand over: that each does lie that near, that the series does hand
// it over, and that the extended type this build uses, native or portable,
// then gives the correctly rounded bits, the same as the table's and the
// reference's. Each case also runs with its argument's sign turned.

// <cstdint> before <mpfr.h>: MPFR declares its intmax_t functions only
// after it.
#include <cstdint>

#include <gtest/gtest.h>
#include <mpfr.h>

#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include "extended.h"
#include "mpfr_reference.h"
#include "test_bits.h"
#include "trig_hard_cases.h"

namespace orbisan::hard_cases {
namespace {

ExtendedBits Negated(ExtendedBits x) { return {static_cast<std::uint16_t>(x.SignExponent ^ 0x8000), x.Significand}; }

struct SignedCase {
  HardCase Case;
  bool Negative;  // the argument's sign turned
};

void PrintTo(const SignedCase& c, std::ostream* os) {
  *os << (c.Case.Function == Cosine ? "cos(" : "tan(") << (c.Negative ? "-" : "") << ExtendedText(c.Case.Argument)
      << ")";
}

class HardCaseTest : public ::testing::TestWithParam<SignedCase> {
protected:
  ExtendedBits Argument() const { return GetParam().Negative ? Negated(GetParam().Case.Argument) : GetParam().Case.Argument; }
  // cos(-x) = cos x; tan(-x) = -tan x.
  ExtendedBits Expected() const {
    const HardCase& c = GetParam().Case;
    return GetParam().Negative && c.Function == Tangent ? Negated(c.Result) : c.Result;
  }
  bool IsCosine() const { return GetParam().Case.Function == Cosine; }
};

// The exact result at 400 bits, |f(x) / ulp - 1/2| to the nearest integer,
// as a power of two: the table's distance, independently of the series.
TEST_P(HardCaseTest, LiesAsNearAMidpointAsTheTableSays) {
  mpfr_t x, value, nearest;
  mpfr_inits2(400, x, value, nearest, static_cast<mpfr_ptr>(nullptr));
  const ExtendedBits argument = Argument();
  const int biased = argument.SignExponent & 0x7FFF;
  mpfr_set_uj_2exp(x, argument.Significand, biased - 16383 - 63, MPFR_RNDN);
  if ((argument.SignExponent & 0x8000) != 0) mpfr_neg(x, x, MPFR_RNDN);
  if (IsCosine())
    mpfr_cos(value, x, MPFR_RNDN);
  else
    mpfr_tan(value, x, MPFR_RNDN);
  mpfr_abs(value, value, MPFR_RNDN);
  mpfr_mul_2si(value, value, 64 - mpfr_get_exp(value), MPFR_RNDN);  // in last places
  mpfr_sub_d(value, value, 0.5, MPFR_RNDN);
  mpfr_rint(nearest, value, MPFR_RNDN);
  mpfr_sub(value, value, nearest, MPFR_RNDN);
  const double distance = std::log2(std::fabs(mpfr_get_d(value, MPFR_RNDN)));
  mpfr_clears(x, value, nearest, static_cast<mpfr_ptr>(nullptr));
  EXPECT_NEAR(distance, GetParam().Case.Log2Distance, 0.05);
  EXPECT_LT(distance, -44) << "not near enough a midpoint to be hard";
}

TEST_P(HardCaseTest, TheSeriesHandsItOver) {
  const std::optional<ExtendedBits> bySeries = IsCosine() ? CosineBySeries(Argument()) : TangentBySeries(Argument());
  EXPECT_FALSE(bySeries.has_value()) << "the series settled it as " << ExtendedText(*bySeries);
}

TEST_P(HardCaseTest, GivesTheCorrectlyRoundedBits) {
  const Extended x = Extended::FromBits(Argument());
  const ExtendedBits actual = IsCosine() ? Cos(x).Bits() : Tan(x).Bits();
  const ExtendedBits argument = Argument();
  const reference::Extended80 oracle = IsCosine() ? reference::ExtendedCosine({argument.SignExponent, argument.Significand})
                                                  : reference::ExtendedTangent({argument.SignExponent, argument.Significand});
  EXPECT_EQ(ExtendedText(actual), ExtendedText(Expected()));
  EXPECT_EQ(ExtendedText({oracle.SignExponent, oracle.Significand}), ExtendedText(Expected()));
}

std::vector<SignedCase> AllCases() {
  std::vector<SignedCase> cases;
  for (const HardCase& c : HardCases) {
    cases.push_back({c, false});
    cases.push_back({c, true});
  }
  return cases;
}

INSTANTIATE_TEST_SUITE_P(Table, HardCaseTest, ::testing::ValuesIn(AllCases()));

}  // namespace
}  // namespace orbisan::hard_cases
