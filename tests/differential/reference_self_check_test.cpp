// SPDX-License-Identifier: GPL-3.0-or-later
// The oracle is only worth something if it is right on its own: these checks
// hold it against the processor's own extended and double arithmetic, where
// the processor has the extended format, and against the figures that the
// rules publish. No project code is involved.

#include <gtest/gtest.h>

#include <algorithm>
#include <cfloat>
#include <cstdint>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

#include "case_generators.h"
#include "mpfr_reference.h"

namespace orbisan::reference {
namespace {

using differential::Rng;

#if LDBL_MANT_DIG == 64 && LDBL_MAX_EXP == 16384
// A 64-bit significand together with this maximum exponent tells the 80-bit format from a long
// double that is only a double (53 bits) and from the quad format, which has the same exponent
// range but 113 bits.
constexpr bool HasX87LongDouble = true;
#else
constexpr bool HasX87LongDouble = false;
#endif

// The significand fills bytes 0 to 7 and the sign with the exponent bytes 8 and 9, so this holds
// only where HasX87LongDouble is true. A long double is wider than these ten bytes, and the zeroed
// buffer gives its padding a definite value.
long double ToLongDouble(Extended80 x) {
  unsigned char bytes[sizeof(long double)] = {};
  std::memcpy(bytes, &x.Significand, 8);
  std::memcpy(bytes + 8, &x.SignExponent, 2);
  long double value;
  std::memcpy(&value, bytes, sizeof value);
  return value;
}

// Copies just the ten bytes that carry the value. The padding after them may hold anything, and
// comparing it would report differences between equal numbers.
Extended80 FromLongDouble(long double x) {
  Extended80 bits{};
  std::memcpy(&bits.Significand, &x, 8);
  std::memcpy(&bits.SignExponent, reinterpret_cast<const unsigned char*>(&x) + 8, 2);
  return bits;
}

// Finite extended values, with exponents drawn so that sums, products and
// quotients of two of them often land near the subnormal range or overflow.
Extended80 RandomExtended(Rng& rng, int exponent_centre, int exponent_spread) {
  // The upper clamp keeps infinities and NaNs out, and the lower one gathers every draw at or
  // below zero into the subnormals: centre 8 with a draw of -20 gives -12, which becomes 0.
  const auto biased = static_cast<std::uint16_t>(
      std::clamp<std::int64_t>(exponent_centre + rng.Between(-exponent_spread, exponent_spread), 0, 0x7ffe));
  std::uint64_t significand = rng.Bits();
  // The format stores its leading bit explicitly. It must be clear for exponent 0 and set for
  // every other exponent, or the encoding is one the processor would not produce itself and may
  // reject as invalid.
  if (biased == 0)
    significand &= ~(std::uint64_t{1} << 63);
  else
    significand |= std::uint64_t{1} << 63;
  // A shift of at most 62 leaves bits 63 and 62 alone, so a normal number stays normal. A
  // subnormal can lose all its set bits here and become zero.
  if (rng.Chance(0.1)) significand &= ~std::uint64_t{0} << rng.Between(1, 62);  // short significands: exact results, ties
  return {static_cast<std::uint16_t>(biased | (rng.Chance(0.5) ? 0x8000 : 0)), significand};
}

TEST(ReferenceSelfCheckTest, EmulatedRoundingMatchesTheProcessor) {
  if (!HasX87LongDouble) GTEST_SKIP() << "this processor has no extended format to check the oracle against";
  Rng rng(20240607, 99);
  constexpr int bias = 16383;
  struct Region {
    int a_centre, b_centre, spread;
  };
  // Ordinary, products near the subnormal range, quotients near overflow,
  // sums of subnormals.
  const std::vector<Region> regions = {{bias, bias, 40}, {bias - 8200, 8, 40}, {bias + 8190, 40, 40}, {0, 0, 1}};
  // Shared by both loops. Every mismatch counts towards the final check, but only the first ten
  // are printed, so a systematic error does not flood the log.
  int mismatches = 0;
  for (int i = 0; i < 60000; ++i) {
    const Region& region = regions[static_cast<std::size_t>(i) % regions.size()];
    const Extended80 a = RandomExtended(rng, region.a_centre, region.spread);
    Extended80 b = RandomExtended(rng, region.b_centre, region.spread);
    // Replaces a zero by 1.0 (exponent 16383, only the leading bit set), since the quotient would
    // otherwise be a division by zero, or a NaN for 0/0.
    if (b.Significand == 0) b = {0x3FFF, std::uint64_t{1} << 63};
    const long double x = ToLongDouble(a), y = ToLongDouble(b);
    // The reciprocal is rounded once, by the processor, and the same bits then divide on both
    // sides, so its own rounding error cannot show up as a mismatch.
    const Extended80 divisor = region.b_centre == 40 ? FromLongDouble(1 / y) : b;
    const Extended80 native[] = {FromLongDouble(x + y), FromLongDouble(x * y), FromLongDouble(x / ToLongDouble(divisor))};
    const Extended80 emulated[] = {ExtendedOperation(Operation::Add, a, b), ExtendedOperation(Operation::Multiply, a, b),
                                   ExtendedOperation(Operation::Divide, a, divisor)};
    // The index follows the order of both arrays: 0 is the sum, 1 the product, 2 the quotient.
    for (int k = 0; k < 3; ++k)
      if (native[k] != emulated[k] && ++mismatches <= 10) ADD_FAILURE() << "operation " << k << " on case " << i;
  }
  // Narrowing near the double's subnormal range and its overflow threshold.
  for (int i = 0; i < 60000; ++i) {
    // With a spread of 30, the first centre covers exponents -1060 to -1000, across -1022 where
    // doubles start to lose precision, and the second straddles 2^1024, where narrowing overflows
    // to infinity.
    const int centre = i % 3 == 0 ? bias - 1030 : (i % 3 == 1 ? bias + 1023 : bias);
    const Extended80 x = RandomExtended(rng, centre, 30);
    // Compares values, not bits, so zeros of opposite sign count as equal here. The inputs are
    // finite, so no NaN can make equal results look different.
    if (static_cast<double>(ToLongDouble(x)) != NarrowToDouble(x) && ++mismatches <= 10)
      ADD_FAILURE() << "narrowing case " << i;
  }
  EXPECT_EQ(mismatches, 0);
}

TEST(ReferenceSelfCheckTest, DegreesToRadiansIsPiOver180RoundedOnce) {
  // 0.0174532925199432957692369076848861271, rounded to 64 bits.
  EXPECT_EQ(DegreesToRadians(), (Extended80{0x3FF9, 0x8EFA351294E9C8AE}));
}

// Position 0 means the whole text was read. Otherwise it is the 1-based place where reading
// stopped, one past the end for "1e" (3), and the value is what had been gathered so far: "1,5"
// gives 1 at position 2.
TEST(ReferenceSelfCheckTest, ParseRealReproducesThePublishedCases) {
  constexpr double inf = std::numeric_limits<double>::infinity();
  const Extended80 point3{0x3FFD, 0x999999999999999A};   // 0.3L
  const Extended80 e4932{0x7FFE, 0xD72CB2A95C7EF6CD};    // 1e4932L
  struct Case {
    std::string text;
    bool fault;
    Extended80 value;
    std::int32_t position;
  };
  // Suits only expected values that a double holds exactly. 0.3 needs its own constant above,
  // because widening the double 0.3 would keep its 53-bit rounding error.
  const auto w = [](double x) { return Widen(x); };
  // Overflow has several outcomes: "1e5000" faults, while "1e6000" quietly gives infinity, and so
  // does "0e6000" despite its zero digits. A fault also wins over a bad character, as in the last
  // case, where the "x" is never reported. The 150 zeros check that a tiny fraction and a large
  // exponent cancel: 10^-151 times 10^152 is 10.
  const std::vector<Case> cases = {
      {"", false, w(0), 1},          {"   ", false, w(0), 4},        {"-", false, w(0), 2},       {"+", false, w(0), 2},
      {".", false, w(0), 0},         {"-.", false, w(-0.0), 0},     {".5", false, w(0.5), 0},    {"5.", false, w(5), 0},
      {"e5", false, w(0), 0},        {"1.e2", false, w(100), 0},    {" +3", false, w(3), 0},     {"00001", false, w(1), 0},
      {".3", false, point3, 0},      {"1 ", false, w(1), 2},        {"\t1", false, w(0), 1},     {"1,5", false, w(1), 2},
      {"1.5.3", false, w(15), 4},    {"--1", false, w(0), 2},       {"- 1", false, w(0), 2},     {"1e", false, w(1), 3},
      {"1e+", false, w(1), 4},       {"0x10", false, w(0), 2},      {"1e6000", false, w(inf), 0}, {"-1e6000", false, w(-inf), 0},
      {"0e6000", false, w(inf), 0},  {"1e-6000", false, w(0), 0},   {"0e5000", false, w(0), 0},  {"1e4932", false, e4932, 0},
      {"1.2e4932", true, {}, 0},     {"1e5000", true, {}, 0},       {"1.5e-2147483648", false, w(0), 0},
      {"." + std::string(150, '0') + "1e152", false, w(10), 0},
      {"1" + std::string(4940, '0') + "x", true, {}, 0},
  };
  for (const Case& c : cases) {
    const ParseOutcome outcome = ParseReal(c.text);
    EXPECT_EQ(outcome.OverflowFault, c.fault) << c.text;
    // After a fault the value and position are not compared. An unexpected fault has already
    // failed the check above.
    if (c.fault || outcome.OverflowFault) continue;
    EXPECT_EQ(outcome.Value, c.value) << c.text;
    EXPECT_EQ(outcome.ErrorPosition, c.position) << c.text;
  }
}

TEST(ReferenceSelfCheckTest, ValidateNumberReproducesThePublishedCases) {
  struct Case {
    std::string text;
    double min, max;
    bool fault, ok;
    double value;
  };
  // The limits are inclusive and apply to the number after rounding to double:
  // "60.0000000000000001" becomes 60 and passes, "60.000000000001" stays above and is refused with
  // value 0. "1e400" fits the extended format but not a double, so it faults, whereas "1e6000" is
  // merely out of range.
  const std::vector<Case> cases = {
      {"", 0, 60, false, true, 0},
      {"", 10000, 90000, false, false, 0},
      {"60", 0, 60, false, true, 60},
      {"60.0000000000000001", 0, 60, false, true, 60},
      {"60.000000000001", 0, 60, false, false, 0},
      {".", 0, 60, false, true, 0},
      {"-0", 0, 60, false, true, -0.0},
      {"0.1", 0.1, 5, false, true, 0.1},
      {".1", 0.1, 5, false, true, 0.1},
      {"0.09999999999999999", 0.1, 5, false, false, 0},
      {"0.099999999999999999", 0.1, 5, false, true, 0.1},
      {" 45", 0, 60, false, true, 45},
      {"45 ", 0, 60, false, false, 0},
      {"9e4", 10000, 90000, false, true, 90000},
      {"1e6000", 0, 60, false, false, 0},
      {"1e400", 0, 60, true, false, 0},
      {"1" + std::string(399, '0') + "x", 0, 60, true, false, 0},
      {"1.7976931348623158e308", 0, 60, false, false, 0},
      {"1.7976931348623159e308", 0, 60, true, false, 0},
  };
  for (const Case& c : cases) {
    const ValidateOutcome outcome = ValidateNumber(c.text, c.min, c.max);
    EXPECT_EQ(outcome.OverflowFault, c.fault) << c.text;
    if (c.fault) continue;
    EXPECT_EQ(outcome.Ok, c.ok) << c.text;
    // Comparing bytes distinguishes -0.0 from 0.0, which == would not; the "-0" case depends on
    // it.
    EXPECT_EQ(std::memcmp(&outcome.Value, &c.value, sizeof(double)), 0) << c.text;
  }
}

TEST(ReferenceSelfCheckTest, FormatFixedReproducesThePublishedCases) {
  struct Case {
    double value;
    int width, decimals;
    std::string text;
  };
  // The width is a minimum, so 99999.6 at width 4 still shows all six digits. Halves go away from
  // zero, after a first rounding to 17 places: 0.0004999999999999999 becomes 0.00050000000000000
  // and then 0.001, while 0.49999999999999994 already fits in 17 places and shows 0.
  const std::vector<Case> cases = {
      {1516.9184772645715, 4, 0, "1517"}, {987.4, 4, 0, " 987"},   {987.5, 4, 0, " 988"},  {99999.6, 4, 0, "100000"},
      {3, 3, 2, "3.00"},                  {0.5, 3, 2, "0.50"},     {0.125, 3, 2, "0.13"},  {-0.125, 3, 2, "-0.13"},
      {1.005, 3, 2, "1.00"},              {-0.0001, 3, 2, "-0.00"}, {230, 3, 0, "230"},    {2.5, 3, 0, "  3"},
      {-2.5, 3, 0, " -3"},                {0.5, 3, 0, "  1"},      {0.49999999999999994, 3, 0, "  0"},
      {12.5, 3, 0, " 13"},                {0.375993, 3, 3, "0.376"}, {0, 3, 3, "0.000"},   {0.9996, 3, 3, "1.000"},
      {999.9996, 3, 3, "1000.000"},       {9.96, 3, 1, "10.0"},    {9.9996, 3, 3, "10.000"}, {22.0305, 0, 3, "22.031"},
      {0.0004999999999999999, 0, 3, "0.001"}, {1.25 * 3.3, 3, 2, "4.13"},
      // odd / 2^18 is a tie at 17 places, broken to even before the half-up step
      {3.0 / 262144, 0, 17, "0.00001144409179688"}, {1.0 / 262144, 0, 17, "0.00000381469726562"},
  };
  for (const Case& c : cases) EXPECT_EQ(FormatFixed(c.value, c.width, c.decimals), c.text) << c.value;
}

TEST(ReferenceSelfCheckTest, TensileToBhnReproducesThePublishedCases) {
  // The last two strengths lie just outside 90000 to 273000 and give 230 on either side, not the
  // hardness of the nearer end.
  const std::vector<std::pair<double, double>> exact = {{115000, 237}, {90000, 187}, {273000, 500}, {95000, 197},
                                                        {113500, 234}, {105000, 216.5}, {146450, 302.5},
                                                        {89999, 230},  {273001, 230}};
  for (const auto& [strength, hardness] : exact) EXPECT_EQ(TensileToBhn(strength), hardness) << strength;
  EXPECT_EQ(FormatFixed(TensileToBhn(269000), 3, 0), "494");
  EXPECT_EQ(FormatFixed(TensileToBhn(100000.5), 3, 0), "207");
}

// The product is rounded to 64 bits and then to 53, and the two steps can land one last place away
// from a single rounding, so plain double multiplication is no substitute.
TEST(ReferenceSelfCheckTest, ThicknessForRoundsToExtendedThenToDouble) {
  EXPECT_EQ(ThicknessFor(0.1, 3.0), 0.30000000000000004);
  EXPECT_EQ(ThicknessFor(1.25, 3.3), 4.125);
  EXPECT_EQ(ThicknessFor(5, 3), 15);
  // Rounded once, this product would give 0x1.2c3f67f4dbdf9p+2.
  EXPECT_EQ(ThicknessFor(3.53, 1.329), 0x1.2c3f67f4dbdf8p+2);
}

TEST(ReferenceSelfCheckTest, ComputeVLimitReproducesThePublishedCases) {
  const LimitInputs start{47000, 15, 3, 3, 0};
  EXPECT_EQ(ComputeVLimit(start), 1516.9184772645715);
  // The cosine of 60 degrees must come out as exactly 1/2. Doubling a double is exact, so equality
  // can be demanded without a tolerance.
  EXPECT_EQ(ComputeVLimit({47000, 15, 3, 3, 60}), 2 * ComputeVLimit(start));
  struct Case {
    LimitInputs in;
    double exact;  // 0 where only the display is published
    std::string shown;
  };
  // Square masses make exact halves: with both lengths 3, mass 16 and 60 degrees, 47000 / 4 / 8 *
  // 2 is 2937.5, shown as 2938. 2936.5 must show 2937, which rounding halves to even would turn
  // into 2936.
  const std::vector<Case> cases = {
      {{47000, 15, 3, 3, 30}, 0, "1752"},          {{47000, 99, 3, 3, 0}, 0, " 590"},
      {{47000, 2, 3, 3, 0}, 0, "4154"},            {{47000, 15, 3, 0.1 * 3.0, 0}, 0, " 480"},
      {{47000, 15, 3, 15, 0}, 0, "3392"},          {{47000, 16, 3, 3, 60}, 2937.5, "2938"},
      {{47004, 4, 3, 3, 60}, 5875.5, "5876"},      {{47000, 4, 3, 3, 0}, 2937.5, "2938"},
      {{46984, 4, 3, 3, 0}, 2936.5, "2937"},       {{47000, 15, 4, 3, 0}, 0, "2023"},
  };
  for (const Case& c : cases) {
    const double velocity = ComputeVLimit(c.in);
    if (c.exact != 0) {
      EXPECT_EQ(velocity, c.exact) << c.shown;
    }
    EXPECT_EQ(FormatFixed(velocity, 4, 0), c.shown);
  }
}

TEST(ReferenceSelfCheckTest, ComputeDispersionReproducesThePublishedTable) {
  struct Row {
    Measure measure;
    double mean;
    std::string std_dev, zone;
  };
  const std::vector<Row> rows = {
      {Measure::Distance, 0.3, "0.376", "0.507"},  {Measure::Distance, 0.1, "0.125", "0.169"},
      {Measure::Distance, 30, "37.599", "50.721"}, {Measure::Minutes, 0.3, "0.109", "0.148"},
      {Measure::Minutes, 30, "10.937", "14.754"},  {Measure::Mils, 0.3, "0.369", "0.498"},
      {Measure::Mils, 30, "36.924", "49.809"},
      // Only the two angular measures convert.
      {static_cast<Measure>(3), 0.3, "0.376", "0.507"}, {static_cast<Measure>(-1), 30, "37.599", "50.721"},
  };
  for (const Row& row : rows) {
    const DispersionOutcome outcome = ComputeDispersion(row.mean, row.measure);
    // The table gives three decimals, so the displayed texts are compared, not the doubles behind
    // them.
    EXPECT_EQ(FormatFixed(outcome.StdDev, 3, 3), row.std_dev) << row.mean;
    EXPECT_EQ(FormatFixed(outcome.Zone50, 3, 3), row.zone) << row.mean;
  }
}

}  // namespace
}  // namespace orbisan::reference
