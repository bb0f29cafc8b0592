// SPDX-License-Identifier: GPL-3.0-or-later
// The rounding step on its own, where the operations reach its edges only
// now and then: the series' interval against the midpoints between two
// neighbours of the format, the carry into the next binade, the subnormals,
// and the sticky bit that decides a tie.

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>

#include "round_to_format.h"
#include "test_bits.h"

namespace orbisan {
namespace {

std::string Text(std::optional<ExtendedBits> bits) {
  if (!bits) return "handed over";
  return ExtendedText(*bits);
}

constexpr std::uint64_t Top = std::uint64_t{1} << 63;

// The cosine's scale: m counts units of 2^-124, so a result in [1/2, 1)
// keeps m's bits from 2^60 up and its midpoints lie at odd multiples of 2^59.
constexpr std::int64_t CosineScale = 124;
constexpr UInt128 LastPlace = UInt128{1} << 60;
constexpr UInt128 HalfPlace = LastPlace / 2;
constexpr UInt128 Error = UInt128{1} << 16;
// Two neighbours in [1/2, 1): an even significand and the odd one above it.
constexpr std::uint64_t Even = 0xC90FDAA22168C234;
constexpr std::uint64_t Odd = Even + 1;

constexpr UInt128 Midpoint(std::uint64_t below) { return UInt128{below} * LastPlace + HalfPlace; }

// The least subnormal is 2^-16445; at this scale it is 2^60 units of m, far
// coarser than the last of m's 64 leading bits where m has fewer than 124.
constexpr std::int64_t SubnormalScale = 16445 + 60;
constexpr UInt128 SubnormalPlace = UInt128{1} << 60;

struct IntervalCase {
  const char* name;
  bool negative;
  UInt128 m;
  UInt128 error;
  std::int64_t scale;
  std::optional<ExtendedBits> expected;
};

void PrintTo(const IntervalCase& c, std::ostream* os) { *os << c.name; }

class RoundedWithinTest : public ::testing::TestWithParam<IntervalCase> {};

TEST_P(RoundedWithinTest, SettlesOnlyWhereTheWholeIntervalRoundsAlike) {
  const IntervalCase& c = GetParam();
  EXPECT_EQ(Text(RoundedWithin(c.negative, c.m, c.error, c.scale)), Text(c.expected));
}

// A tie at an end rounds to even like any other value, so an interval that
// ends on a midpoint settles when the even neighbour lies on its side.
INSTANTIATE_TEST_SUITE_P(
    Midpoints, RoundedWithinTest,
    ::testing::Values(
        IntervalCase{"WellBetween", false, UInt128{Even} * LastPlace + (UInt128{1} << 40), Error, CosineScale,
                     ExtendedBits{0x3FFE, Even}},
        IntervalCase{"EndsOneUnitBelowTheMidpoint", false, Midpoint(Even) - 1 - Error, Error, CosineScale,
                     ExtendedBits{0x3FFE, Even}},
        IntervalCase{"EndsOnTheMidpointWhereTheTieGoesDown", false, Midpoint(Even) - Error, Error, CosineScale,
                     ExtendedBits{0x3FFE, Even}},
        IntervalCase{"EndsOnTheMidpointWhereTheTieGoesUp", false, Midpoint(Odd) - Error, Error, CosineScale,
                     std::nullopt},
        IntervalCase{"EndsOneUnitAboveTheMidpoint", false, Midpoint(Even) + 1 - Error, Error, CosineScale,
                     std::nullopt},
        IntervalCase{"StartsOneUnitAboveTheMidpoint", false, Midpoint(Even) + 1 + Error, Error, CosineScale,
                     ExtendedBits{0x3FFE, Odd}},
        IntervalCase{"StartsOnTheMidpointWhereTheTieGoesUp", false, Midpoint(Odd) + Error, Error, CosineScale,
                     ExtendedBits{0x3FFE, Odd + 1}},
        IntervalCase{"StartsOnTheMidpointWhereTheTieGoesDown", false, Midpoint(Even) + Error, Error, CosineScale,
                     std::nullopt},
        IntervalCase{"StartsOneUnitBelowTheMidpoint", false, Midpoint(Even) - 1 + Error, Error, CosineScale,
                     std::nullopt},
        IntervalCase{"CentredOnTheMidpoint", true, Midpoint(Even), Error, CosineScale, std::nullopt},
        IntervalCase{"NegativeKeepsItsSign", true, Midpoint(Even) - 1 - Error, Error, CosineScale,
                     ExtendedBits{0xBFFE, Even}}),
    [](const auto& info) { return std::string(info.param.name); });

// Just below 1 the last place is 2^60 units, above it 2^61.
INSTANTIATE_TEST_SUITE_P(
    Binades, RoundedWithinTest,
    ::testing::Values(
        IntervalCase{"CarriesIntoTheNextBinade", false, Midpoint(~std::uint64_t{0}) + 1 + Error, Error, CosineScale,
                     ExtendedBits{0x3FFF, Top}},
        IntervalCase{"StraddlesAPowerOfTwo", false, UInt128{1} << 124, Error, CosineScale, ExtendedBits{0x3FFF, Top}},
        IntervalCase{"StraddlesTheMidpointBelowAPowerOfTwo", false, Midpoint(~std::uint64_t{0}), Error, CosineScale,
                     std::nullopt},
        IntervalCase{"AlmostAPlaceAboveAPowerOfTwoIsLessThanHalfOfOne", false,
                     (UInt128{1} << 124) + LastPlace - 2 * Error, Error, CosineScale, ExtendedBits{0x3FFF, Top}},
        IntervalCase{"AlmostAPlaceBelowItIsMoreThanHalfOfOne", false, (UInt128{1} << 124) - LastPlace + 2 * Error,
                     Error, CosineScale, ExtendedBits{0x3FFE, ~std::uint64_t{0}}}),
    [](const auto& info) { return std::string(info.param.name); });

// A result below 2^-16382 keeps only the bits down to 2^-16445, so the
// midpoints that matter lie that much further apart.
INSTANTIATE_TEST_SUITE_P(
    Subnormals, RoundedWithinTest,
    ::testing::Values(
        IntervalCase{"Subnormal", false, UInt128{0x123456789} * SubnormalPlace + (UInt128{1} << 40), Error,
                     SubnormalScale, ExtendedBits{0x0000, 0x123456789}},
        IntervalCase{"StraddlesASubnormalMidpoint", false, UInt128{0x123456789} * SubnormalPlace + SubnormalPlace / 2,
                     Error, SubnormalScale, std::nullopt},
        IntervalCase{"SubnormalRoundsUpToTheLeastNormal", false,
                     UInt128{Top - 1} * SubnormalPlace + SubnormalPlace / 2 + 1 + Error, Error, SubnormalScale,
                     ExtendedBits{0x0001, Top}},
        IntervalCase{"BelowHalfTheLeastSubnormal", false, SubnormalPlace / 4, Error, SubnormalScale,
                     ExtendedBits{0x0000, 0}}),
    [](const auto& info) { return std::string(info.param.name); });

// The interval's ends are computed in 128 bits: one that reached 0 or 2^128
// would wrap round, and the two ends compared would not be its own.
struct EdgeCase {
  const char* name;
  UInt128 m;
  UInt128 error;
  bool broken;
};

void PrintTo(const EdgeCase& c, std::ostream* os) { *os << c.name; }

class RoundedWithinDeathTest : public ::testing::TestWithParam<EdgeCase> {};

TEST_P(RoundedWithinDeathTest, StopsAtAnIntervalBeyondItsRange) {
  if (!PreconditionsChecked) GTEST_SKIP() << "this build does not check preconditions";
#if GTEST_HAS_DEATH_TEST
  const EdgeCase& c = GetParam();
  if (c.broken) {
    EXPECT_DEATH(RoundedWithin(false, c.m, c.error, CosineScale), "precondition broken");
  } else {
    RoundedWithin(false, c.m, c.error, CosineScale);
  }
#else
  GTEST_SKIP() << "no death tests on this platform";
#endif
}

constexpr UInt128 Largest = ~UInt128{0};

INSTANTIATE_TEST_SUITE_P(
    Range, RoundedWithinDeathTest,
    ::testing::Values(EdgeCase{"StartsAtOne", Error + 1, Error, false},
                      EdgeCase{"StartsAtZero", Error, Error, true},
                      EdgeCase{"StartsBelowZero", 5, Error, true},
                      EdgeCase{"EndsJustBelowTwoTo128", Largest - Error, Error, false},
                      EdgeCase{"EndsAtTwoTo128", Largest - Error + 1, Error, true},
                      EdgeCase{"EndsBeyondTwoTo128", Largest, Error, true}),
    [](const auto& info) { return std::string(info.param.name); });

struct StickyCase {
  const char* name;
  std::int64_t exponent;
  UInt128 m;
  bool sticky;
  ExtendedBits expected;
};

void PrintTo(const StickyCase& c, std::ostream* os) { *os << c.name; }

class RoundToExtendedTest : public ::testing::TestWithParam<StickyCase> {};

TEST_P(RoundToExtendedTest, LetsTheStickyBitBreakTiesOnly) {
  const StickyCase& c = GetParam();
  EXPECT_EQ(Text(RoundToExtended(false, c.exponent, c.m, c.sticky)), Text(c.expected));
}

// m = Even.1 or Odd.1 in binary at 2^-64: exactly half a last place.
INSTANTIATE_TEST_SUITE_P(
    Ties, RoundToExtendedTest,
    ::testing::Values(
        StickyCase{"TieToEven", -64 - 63, (UInt128{Even} << 64) | Top, false, {0x3FFF, Even}},
        StickyCase{"TieToEvenUp", -64 - 63, (UInt128{Odd} << 64) | Top, false, {0x3FFF, Odd + 1}},
        StickyCase{"StickyMakesItMoreThanATie", -64 - 63, (UInt128{Even} << 64) | Top, true, {0x3FFF, Even + 1}},
        StickyCase{"StickyBelowLessThanHalf", -64 - 63, (UInt128{Odd} << 64) | (Top - 1), true, {0x3FFF, Odd}},
        StickyCase{"SubnormalTieToEven", -16445 - 64, (UInt128{4} << 64) | Top, false, {0x0000, 4}},
        StickyCase{"SubnormalStickyTie", -16445 - 64, (UInt128{4} << 64) | Top, true, {0x0000, 5}},
        StickyCase{"HalfTheLeastSubnormalIsZero", -16445 - 1, 1, false, {0x0000, 0}},
        StickyCase{"JustOverHalfTheLeastSubnormal", -16445 - 64, UInt128{1} << 63, true, {0x0000, 1}},
        StickyCase{"LargestPlusHalfAPlaceOverflows", 16383 - 64, (UInt128{~std::uint64_t{0}} << 1) | 1, false,
                   {0x7FFF, Top}},
        StickyCase{"LargestPlusLessThanHalfAPlace", 16383 - 65, (UInt128{~std::uint64_t{0}} << 2) | 1, true,
                   {0x7FFE, ~std::uint64_t{0}}}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace orbisan
