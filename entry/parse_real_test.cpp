// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <cmath>
#include <initializer_list>
#include <limits>
#include <string>
#include <string_view>

#include "arithmetic_fault.h"
#include "number_text.h"
#include "test_bits.h"

namespace orbisan {
namespace {

// Expected values as bits: exact ones from a double, the others as the
// compiler rounds the long double literal in the comment on x86.
ExtendedBits Exactly(double value) { return Extended(value).Bits(); }
const ExtendedBits Zero = Exactly(0), MinusZero = Exactly(-0.0);
const ExtendedBits Inf = Exactly(std::numeric_limits<double>::infinity());
const ExtendedBits MinusInf = Exactly(-std::numeric_limits<double>::infinity());

struct ParseCase {
  std::string text;
  ExtendedBits value;
  std::int32_t position;
};

// Long texts are built by appending: GCC 12 at -O3 sees a false overlap in
// the inlined copy of a literal put in front of a string temporary.
std::string Joined(std::initializer_list<std::string_view> parts) {
  std::string text;
  for (std::string_view part : parts) text += part;
  return text;
}

void PrintTo(const ParseCase& c, std::ostream* os) { *os << '"' << c.text.substr(0, 60) << '"'; }

class ParseRealTest : public ::testing::TestWithParam<ParseCase> {};

TEST_P(ParseRealTest, GivesValueAndPosition) {
  const ParseCase& c = GetParam();
  const ParseResult r = ParseReal(c.text);
  EXPECT_EQ(ExtendedText(r.Value.Bits()), ExtendedText(c.value));
  EXPECT_EQ(r.ErrorPosition, c.position);
}

const std::string PointZeros150One = Joined({".", std::string(150, '0'), "1e152"});

INSTANTIATE_TEST_SUITE_P(
    Grammar, ParseRealTest,
    ::testing::Values(
        ParseCase{"", Zero, 1}, ParseCase{"   ", Zero, 4}, ParseCase{"-", Zero, 2}, ParseCase{"+", Zero, 2},
        ParseCase{"  -", Zero, 4}, ParseCase{".", Zero, 0}, ParseCase{"-.", MinusZero, 0},
        ParseCase{"-0", MinusZero, 0}, ParseCase{".5", Exactly(0.5), 0}, ParseCase{"5.", Exactly(5), 0},
        ParseCase{"e5", Zero, 0}, ParseCase{"1.e2", Exactly(100), 0}, ParseCase{" +3", Exactly(3), 0},
        ParseCase{"00001", Exactly(1), 0}, ParseCase{".3", {0x3FFD, 0x999999999999999A}, 0},  // 0.3L
        ParseCase{"47000", Exactly(47000), 0}, ParseCase{"3.0", Exactly(3), 0}, ParseCase{"9e4", Exactly(90000), 0},
        ParseCase{"2.5E-1", Exactly(0.25), 0},
        // Malformed: the digits read so far, unscaled and unsigned.
        ParseCase{"1 ", Exactly(1), 2}, ParseCase{"\t1", Zero, 1}, ParseCase{"1,5", Exactly(1), 2},
        ParseCase{"1.5.3", Exactly(15), 4}, ParseCase{"--1", Zero, 2}, ParseCase{"- 1", Zero, 2},
        ParseCase{"1e", Exactly(1), 3}, ParseCase{"1e+", Exactly(1), 4}, ParseCase{"0x10", Zero, 2},
        ParseCase{"-12x", Exactly(12), 4}, ParseCase{"1e5x", Exactly(1), 4}, ParseCase{"1ee5", Exactly(1), 3},
        ParseCase{std::string("1\0002", 3), Exactly(1), 2}));

INSTANTIATE_TEST_SUITE_P(
    Scaling, ParseRealTest,
    ::testing::Values(
        ParseCase{"1e6000", Inf, 0}, ParseCase{"-1e6000", MinusInf, 0}, ParseCase{"0e6000", Inf, 0},
        ParseCase{"0e5119", Zero, 0}, ParseCase{"1e5120", Inf, 0}, ParseCase{"1e-6000", Zero, 0},
        ParseCase{"-1e-6000", MinusZero, 0}, ParseCase{"1e-5120", Zero, 0}, ParseCase{"0e5000", Zero, 0},
        ParseCase{"1e4932", {0x7FFE, 0xD72CB2A95C7EF6CD}, 0},      // 1e4932L
        ParseCase{"1e-4940", {0x0000, 0x0000000663278E62}, 0},     // 1e-4940L, subnormal
        ParseCase{"3.6451995318824746e-4951", {0x0000, 1}, 0},     // the least subnormal
        ParseCase{"1e-4952", Zero, 0},                             // below half of it
        ParseCase{"1.5e-2147483648", Zero, 0}, ParseCase{"1e99999999999999999999", Inf, 0},
        ParseCase{"1e-99999999999999999999", Zero, 0}, ParseCase{PointZeros150One, Exactly(10), 0},
        ParseCase{"1e27", {0x4058, 0xCECB8F27F4200F3A}, 0},        // exact
        ParseCase{"1e-27", {0x3FA5, 0x9E74D1B791E07E48}, 0},       // 1e-27L
        // Nineteen digits, the most an integer holds, at the largest exact scales.
        ParseCase{"9999999999999999999e27", {0x4097, 0xE0352F62A19E306D}, 0},
        ParseCase{"-9999999999999999999e-27", {0xBFE4, 0xABCC77118461CEFC}, 0},
        ParseCase{"18446744073709551615", {0x403E, 0xFFFFFFFFFFFFFFFF}, 0},  // 2^64 - 1, twenty digits
        ParseCase{"-0e27", MinusZero, 0}, ParseCase{"-0.0e-27", MinusZero, 0},
        ParseCase{"1e28", {0x405C, 0x813F3978F8940984}, 0},        // 1e28L
        ParseCase{"1e-28", {0x3FA1, 0xFD87B5F28300CA0E}, 0},       // 1e-28L
        ParseCase{"1.7976931348623158e308", {0x43FE, 0xFFFFFFFFFFFFFBAF}, 0},
        ParseCase{"4.9406564584124654e-324", {0x3BCC, 0xFFFFFFFFFFFFFF64}, 0}));

// acc := round(round(acc * 10) + digit), twice rounded per digit: 2^65 + 1
// read digit by digit does not give the nearest extended value of its text.
TEST(ParseReal, AccumulatesWithTwoRoundingsPerDigit) {
  Extended expected(0.0);
  const std::string text = "36893488147419103233";  // 2^65 + 1
  for (char c : text) expected = expected * Extended(10.0) + Extended(static_cast<double>(c - '0'));
  const ParseResult r = ParseReal(text);
  EXPECT_EQ(ExtendedText(r.Value.Bits()), ExtendedText(expected.Bits()));
  EXPECT_EQ(ExtendedText(r.Value.Bits()), ExtendedText({0x4040, 0x8000000000000000}));
  EXPECT_EQ(r.ErrorPosition, 0);
}

TEST(ParseReal, OverflowFaultsWhileReading) {
  const std::string texts[] = {"1.2e4932", "1e5000", "-1e5000", std::string(4933, '9'),
                               Joined({std::string(5000, '1'), "x"}), Joined({"1", std::string(4933, '0'), "e-5000"})};
  for (const std::string& text : texts) {
    try {
      ParseReal(text);
      ADD_FAILURE() << "no fault for \"" << text.substr(0, 40) << "\" (" << text.size() << " chars)";
    } catch (const ArithmeticFault& fault) {
      EXPECT_EQ(fault.Kind(), FaultKind::fkOverflow);
      EXPECT_STREQ(fault.what(), "Floating point overflow");
    }
  }
}

TEST(ParseReal, LongTextsOfZerosStayFinite) {
  EXPECT_EQ(ExtendedText(ParseReal(std::string(1 << 20, '0')).Value.Bits()), ExtendedText(Zero));
  const ParseResult tiny = ParseReal(Joined({"0.", std::string(1 << 20, '0'), "1"}));
  EXPECT_EQ(ExtendedText(tiny.Value.Bits()), ExtendedText(Zero));
  EXPECT_EQ(tiny.ErrorPosition, 0);
}

}  // namespace
}  // namespace orbisan
