// SPDX-License-Identifier: GPL-3.0-or-later
// The extended type this build uses, native or portable, on the cases where
// a rounding, a range edge or a special value shows: each expected result is
// the bit pattern the x87 unit gives.

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>

#include "bit_cast.h"
#include "extended.h"
#include "test_bits.h"

namespace orbisan {
namespace {

// Operands are read through volatile: a compiler folding an operation on
// known values would give its own idea of the result, not the unit's (clang
// keeps a signalling NaN signalling, and makes 0/0 a positive NaN).
Extended X(std::uint16_t signExponent, std::uint64_t significand) {
  // Both parts go through volatile objects, so even the named constants below, built from
  // literals, reach FromBits as values the compiler cannot know.
  const volatile std::uint16_t opaqueSignExponent = signExponent;
  const volatile std::uint64_t opaqueSignificand = significand;
  // The first part has the sign in bit 15 and the biased exponent in the low 15 bits; the second
  // is the whole significand.
  return Extended::FromBits({opaqueSignExponent, opaqueSignificand});
}

// The format stores its leading one explicitly, in bit 63. A power of two therefore has exactly
// this significand, and a normal value without the bit would not be a canonical encoding.
constexpr std::uint64_t Top = std::uint64_t{1} << 63;
const Extended One = X(0x3FFF, Top);
const Extended Two = X(0x4000, Top);
// 0xC000000000000000 is 1.5 when bit 63 counts as one, and exponent 0x4000 doubles it: 3.
const Extended Three = X(0x4000, 0xC000000000000000);
// 0x7FFE is the last exponent of finite values, since 0x7FFF holds the infinities and NaNs. With
// every significand bit set, any rounding up from here has to overflow.
const Extended Largest = X(0x7FFE, ~std::uint64_t{0});
const Extended LeastNormal = X(0x0001, Top);
// Exponent field 0 has the same scale as field 1, so one unit is 2^-16445, and LeastNormal is 2^63
// of these units.
const Extended LeastSubnormal = X(0x0000, 1);
const Extended Infinity = X(0x7FFF, Top);
const Extended Zero = X(0x0000, 0);

// A case holds a finished result, not an operation: the arithmetic runs while the parameter list
// is built, before the test body is entered. A breakpoint in the body comes too late to see it.
struct OperationCase {
  // Becomes the last part of the test's name, so it must be unique within its instantiation and
  // keep to characters gtest accepts there, such as letters and digits.
  const char* name;
  Extended result;
  ExtendedBits expected;
};

// gtest finds this by argument-dependent lookup, so it has to stay in the namespace of the type.
// Without it a failing case would be shown as a dump of its bytes.
void PrintTo(const OperationCase& c, std::ostream* os) { *os << c.name; }

class ExtendedOperationTest : public ::testing::TestWithParam<OperationCase> {};

TEST_P(ExtendedOperationTest, GivesTheBitsOfTheX87Unit) {
  const OperationCase& c = GetParam();
  // Comparing encodings instead of values tells -0 from +0 and lets a NaN match its expected
  // payload; with == the first pair would pass wrongly and the second could never pass.
  EXPECT_EQ(ExtendedText(c.result.Bits()), ExtendedText(c.expected));
}

// One third has the significand 0xAAAAAAAAAAAAAAAA and two thirds of a unit more, hence the final
// B. In the carry case, 2 - 2^-63 gains three quarters of its last unit and rounds to 2, which
// moves the exponent up. Half a unit on Largest is a tie with an odd significand, so it goes up to
// infinity. Three scaled by -16446 is 1.5 subnormal units, a tie that goes to the even 2. The NaN
// operand is signalling, and its result differs only in bit 62, the quiet bit.
INSTANTIATE_TEST_SUITE_P(
    Arithmetic, ExtendedOperationTest,
    ::testing::Values(
        OperationCase{"OneThird", One / Three, {0x3FFD, 0xAAAAAAAAAAAAAAAB}},
        OperationCase{"TwoThirds", Two / Three, {0x3FFE, 0xAAAAAAAAAAAAAAAB}},
        OperationCase{"SquareRootOfTwo", Sqrt(Two), {0x3FFF, 0xB504F333F9DE6484}},
        // 2^64 + 1 and 2^64 + 3 are ties at a 64-bit significand: to even.
        OperationCase{"TieToEvenDown", Extended::FromUnsigned(~std::uint64_t{0}) + Two, {0x403F, Top}},
        OperationCase{"TieToEvenUp", Extended::FromUnsigned(~std::uint64_t{0}) + X(0x4001, Top), {0x403F, Top + 2}},
        OperationCase{"CarryIntoTheNextBinade", X(0x3FFF, ~std::uint64_t{0}) + X(0x3FBF, 0xC000000000000000),
                      {0x4000, Top}},
        OperationCase{"LargestTimesTwoOverflows", Largest * Two, {0x7FFF, Top}},
        OperationCase{"LargestPlusHalfAUnitOverflows", Largest + X(0x7FBE, Top), {0x7FFF, Top}},
        OperationCase{"LeastNormalHalved", LeastNormal / Two, {0x0000, 0x4000000000000000}},
        OperationCase{"SubnormalRoundsUpToLeastNormal", X(0x0000, ~Top) + LeastSubnormal, {0x0001, Top}},
        OperationCase{"HalfTheLeastSubnormalIsZero", LeastSubnormal / Two, {0x0000, 0}},
        OperationCase{"ThreeQuartersOfItIsIt", LeastSubnormal * X(0x3FFE, 0xC000000000000000), {0x0000, 1}},
        OperationCase{"ExactCancellationIsPositive", One - One, {0x0000, 0}},
        OperationCase{"NegativeZerosAdd", -Zero + -Zero, {0x8000, 0}},
        OperationCase{"InfinityMinusInfinity", Infinity - Infinity, {0xFFFF, 0xC000000000000000}},
        OperationCase{"ZeroOverZero", Zero / Zero, {0xFFFF, 0xC000000000000000}},
        OperationCase{"OneOverMinusZero", One / -Zero, {0xFFFF, Top}},
        OperationCase{"SquareRootOfMinusOne", Sqrt(-One), {0xFFFF, 0xC000000000000000}},
        OperationCase{"SquareRootOfMinusZero", Sqrt(-Zero), {0x8000, 0}},
        OperationCase{"ScaledIntoTheSubnormals", ScaleByPowerOfTwo(Three, -16446), {0x0000, 0x0000000000000002}},
        OperationCase{"NaNOperandComesBackQuiet", X(0x7FFF, Top | 1) * One, {0x7FFF, 0xC000000000000001}}),
    [](const auto& info) { return std::string(info.param.name); });

// pi/180 times 60 has a cosine of exactly 1/2 in this format, which the
// figures at an obliquity of 60 degrees depend on.
INSTANTIATE_TEST_SUITE_P(
    Functions, ExtendedOperationTest,
    ::testing::Values(OperationCase{"DegreesToRadians", DegreesToRadians(), {0x3FF9, 0x8EFA351294E9C8AE}},
                      OperationCase{"SixtyDegrees", Extended(60.0) * DegreesToRadians(), {0x3FFF, 0x860A91C16B9B2C23}},
                      OperationCase{"CosineOfSixtyDegrees", Cos(Extended(60.0) * DegreesToRadians()), {0x3FFE, Top}},
                      OperationCase{"CosineOfThirtyDegrees", Cos(Extended(30.0) * DegreesToRadians()),
                                    {0x3FFE, 0xDDB3D742C265539E}},
                      OperationCase{"CosineOfZero", Cos(Extended(0.0)), {0x3FFF, Top}},
                      OperationCase{"CosineOfAHugeArgument", Cos(X(0x733A, 0xBC8E4E3B0A1C4F2D)), {0x3FFE, 0xA24EE1C42EFB672E}},
                      OperationCase{"TangentOfFortyFiveDegrees", Tan(Extended(45.0) * DegreesToRadians()), {0x3FFF, Top}},
                      OperationCase{"TangentOfThirtyMils", Tan(Extended(1.6875) * DegreesToRadians()),
                                    {0x3FF9, 0xF15817355F37B114}},
                      OperationCase{"TangentOfASubnormalIsItself", Tan(X(0x8000, 12345)), {0x8000, 12345}},
                      OperationCase{"CosineOfInfinityIsInvalid", Cos(Infinity), {0xFFFF, 0xC000000000000000}},
                      OperationCase{"TangentOfNaNIsThatNaN", Tan(X(0x7FFF, Top | 7)), {0x7FFF, 0xC000000000000007}}),
    [](const auto& info) { return std::string(info.param.name); });

struct NarrowingCase {
  const char* name;
  // Kept as bits, so that the conversion under test happens in the test body.
  ExtendedBits extended;
  std::uint64_t expected;  // the double's bits
};

void PrintTo(const NarrowingCase& c, std::ostream* os) { *os << c.name; }

class ToDoubleTest : public ::testing::TestWithParam<NarrowingCase> {};

// Rounding to 53 bits first and to the subnormal grid afterwards would fail here: 2^-1075 * (1 +
// 2^-63) would first become 2^-1075, then a tie that goes to 0, while a single rounding gives the
// least subnormal.
TEST_P(ToDoubleTest, RoundsOnceToNearestEven) {
  const NarrowingCase& c = GetParam();
  EXPECT_EQ(HexDigits(BitCast<std::uint64_t>(Extended::FromBits(c.extended).ToDouble()), 16), HexDigits(c.expected, 16));
}

// A normal double keeps 53 of the 64 bits, so the low 11 are rounded off: 0x800 is one unit and
// 0x400 a half. One plus 0x400 ties down to the even 0, 0xC00 ties up to the even 2, and 0x401 is
// past the tie. The largest double ends in 0xF800, so 0xFC00 is its tie with infinity and 0xFBFF
// still falls back. The NaN's 0x800 moves down by 11 places to become payload bit 0.
INSTANTIATE_TEST_SUITE_P(
    Narrowing, ToDoubleTest,
    ::testing::Values(
        NarrowingCase{"OnePlusHalfAUnitIsATie", {0x3FFF, Top | 0x400}, 0x3FF0000000000000},
        NarrowingCase{"OnePlusThreeHalvesRoundsToEven", {0x3FFF, Top | 0xC00}, 0x3FF0000000000002},
        NarrowingCase{"JustAboveTheTie", {0x3FFF, Top | 0x401}, 0x3FF0000000000001},
        NarrowingCase{"LargestDouble", {0x43FE, 0xFFFFFFFFFFFFF800}, 0x7FEFFFFFFFFFFFFF},
        NarrowingCase{"JustBelowHalfAUnitBeyond", {0x43FE, 0xFFFFFFFFFFFFFBFF}, 0x7FEFFFFFFFFFFFFF},
        NarrowingCase{"HalfAUnitBeyondTheLargest", {0x43FE, 0xFFFFFFFFFFFFFC00}, 0x7FF0000000000000},
        NarrowingCase{"FarBeyondIsInfinite", {0xC3FF + 100, Top}, 0xFFF0000000000000},
        NarrowingCase{"HalfTheLeastSubnormalDouble", {0x3BCC, Top}, 0x0000000000000000},
        NarrowingCase{"JustAboveIt", {0x3BCC, Top | 1}, 0x0000000000000001},
        NarrowingCase{"OneAndAHalfSubnormalUnits", {0x3BCD, 0xC000000000000000}, 0x0000000000000002},
        NarrowingCase{"SubnormalRoundsUpToLeastNormal", {0x3C00, 0xFFFFFFFFFFFFFFFF}, 0x0010000000000000},
        NarrowingCase{"ExtendedSubnormalIsMinusZero", {0x8000, 1}, 0x8000000000000000},
        NarrowingCase{"NaNKeepsItsTopBits", {0x7FFF, 0xC000000000000800}, 0x7FF8000000000001}),
    [](const auto& info) { return std::string(info.param.name); });

struct WideningCase {
  const char* name;
  double value;
  ExtendedBits expected;
};

void PrintTo(const WideningCase& c, std::ostream* os) { *os << c.name; }

class FromDoubleTest : public ::testing::TestWithParam<WideningCase> {};

// Each double listed fits without rounding, as the extended format has more significand bits and a
// wider exponent range, so the way back has to restore the same 64 bits.
TEST_P(FromDoubleTest, IsExact) {
  const WideningCase& c = GetParam();
  const Extended x(c.value);
  EXPECT_EQ(ExtendedText(x.Bits()), ExtendedText(c.expected));
  EXPECT_EQ(BitCast<std::uint64_t>(x.ToDouble()), BitCast<std::uint64_t>(c.value)) << "the way back";
}

// Subnormal doubles become normal extended values: 2^-1074 gets the exponent 0x3FFF - 1074 =
// 0x3BCD and its single bit moves up to bit 63.
INSTANTIATE_TEST_SUITE_P(
    Widening, FromDoubleTest,
    ::testing::Values(WideningCase{"OneAndAHalf", 1.5, {0x3FFF, 0xC000000000000000}},
                      WideningCase{"MinusZero", -0.0, {0x8000, 0}},
                      WideningCase{"LeastSubnormalDouble", 0x1p-1074, {0x3BCD, Top}},
                      WideningCase{"LargestSubnormalDouble", 0x0.fffffffffffffp-1022, {0x3C00, 0xFFFFFFFFFFFFF000}},
                      WideningCase{"LargestDouble", std::numeric_limits<double>::max(), {0x43FE, 0xFFFFFFFFFFFFF800}},
                      WideningCase{"MinusInfinity", -std::numeric_limits<double>::infinity(), {0xFFFF, Top}}),
    [](const auto& info) { return std::string(info.param.name); });

// These pairs are ones where comparing raw encodings would go wrong: zeros of either sign,
// negative values, and NaNs.
TEST(ExtendedComparison, FollowsTheValuesNotTheBits) {
  const Extended zero(0.0);
  const Extended nan = X(0x7FFF, 0xC000000000000000);
  EXPECT_TRUE(zero == -zero);
  EXPECT_FALSE(zero < -zero);
  EXPECT_TRUE(-One < LeastSubnormal);
  // Neighbours across the subnormal edge: 2^63 - 1 units with exponent field 0 against 2^63 units
  // with field 1.
  EXPECT_TRUE(X(0x0000, ~Top) < LeastNormal);
  // Among negative values the larger magnitude is the lesser one.
  EXPECT_TRUE(-Largest > -Infinity);
  EXPECT_TRUE(Infinity >= Largest);
  EXPECT_FALSE(nan == nan);
  // A NaN is unordered, so all four must be false; an operator written as the negation of its
  // opposite would return true here.
  EXPECT_FALSE(nan < One || nan > One || nan <= One || nan >= One);
  // NaNs and infinities share the exponent 0x7FFF and differ only in the significand.
  EXPECT_TRUE(nan.IsNaN() && !nan.IsInfinite());
  EXPECT_TRUE((-Infinity).IsInfinite() && (-Infinity).SignBit());
}

TEST(ExtendedConversion, FromUnsignedIsExact) {
  EXPECT_EQ(ExtendedText(Extended::FromUnsigned(0).Bits()), ExtendedText({0x0000, 0}));
  // 10 is 1.25 * 2^3: the exponent is 0x3FFF + 3, and 10 shifted left by 60 brings its top bit to
  // bit 63.
  EXPECT_EQ(ExtendedText(Extended::FromUnsigned(10).Bits()), ExtendedText({0x4002, 0xA000000000000000}));
  // All 64 bits are significant here, so a conversion that passed through double would round to
  // 2^64 and fail.
  EXPECT_EQ(ExtendedText(Extended::FromUnsigned(~std::uint64_t{0}).Bits()), ExtendedText({0x403E, ~std::uint64_t{0}}));
}

}  // namespace
}  // namespace orbisan
