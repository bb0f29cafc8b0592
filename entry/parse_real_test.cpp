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

constexpr long double Inf = std::numeric_limits<long double>::infinity();

struct ParseCase {
  std::string text;
  long double value;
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
  EXPECT_EQ(ExtendedBits(r.Value), ExtendedBits(c.value));
  EXPECT_EQ(r.ErrorPosition, c.position);
}

const std::string PointZeros150One = Joined({".", std::string(150, '0'), "1e152"});

INSTANTIATE_TEST_SUITE_P(
    Grammar, ParseRealTest,
    ::testing::Values(
        ParseCase{"", 0, 1}, ParseCase{"   ", 0, 4}, ParseCase{"-", 0, 2}, ParseCase{"+", 0, 2},
        ParseCase{"  -", 0, 4}, ParseCase{".", 0, 0}, ParseCase{"-.", -0.0L, 0}, ParseCase{"-0", -0.0L, 0},
        ParseCase{".5", 0.5L, 0}, ParseCase{"5.", 5, 0}, ParseCase{"e5", 0, 0}, ParseCase{"1.e2", 100, 0},
        ParseCase{" +3", 3, 0}, ParseCase{"00001", 1, 0}, ParseCase{".3", 0.3L, 0}, ParseCase{"47000", 47000, 0},
        ParseCase{"3.0", 3, 0}, ParseCase{"9e4", 90000, 0}, ParseCase{"2.5E-1", 0.25L, 0},
        // Malformed: the digits read so far, unscaled and unsigned.
        ParseCase{"1 ", 1, 2}, ParseCase{"\t1", 0, 1}, ParseCase{"1,5", 1, 2}, ParseCase{"1.5.3", 15, 4},
        ParseCase{"--1", 0, 2}, ParseCase{"- 1", 0, 2}, ParseCase{"1e", 1, 3}, ParseCase{"1e+", 1, 4},
        ParseCase{"0x10", 0, 2}, ParseCase{"-12x", 12, 4}, ParseCase{"1e5x", 1, 4}, ParseCase{"1ee5", 1, 3},
        ParseCase{std::string("1\0002", 3), 1, 2}));

INSTANTIATE_TEST_SUITE_P(
    Scaling, ParseRealTest,
    ::testing::Values(
        ParseCase{"1e6000", Inf, 0}, ParseCase{"-1e6000", -Inf, 0}, ParseCase{"0e6000", Inf, 0},
        ParseCase{"0e5119", 0, 0}, ParseCase{"1e5120", Inf, 0}, ParseCase{"1e-6000", 0, 0},
        ParseCase{"-1e-6000", -0.0L, 0}, ParseCase{"1e-5120", 0, 0}, ParseCase{"0e5000", 0, 0},
        ParseCase{"1e4932", 1e4932L, 0}, ParseCase{"1e-4940", 1e-4940L, 0},
        ParseCase{"3.6451995318824746e-4951", 0x1p-16445L, 0},  // the least subnormal
        ParseCase{"1e-4952", 0, 0},                               // below half of it
        ParseCase{"1.5e-2147483648", 0, 0}, ParseCase{"1e99999999999999999999", Inf, 0},
        ParseCase{"1e-99999999999999999999", 0, 0}, ParseCase{PointZeros150One, 10, 0},
        ParseCase{"1e27", 1e27L, 0}, ParseCase{"1e28", 1e28L, 0}, ParseCase{"1e-28", 1e-28L, 0},
        ParseCase{"1.7976931348623158e308", 1.7976931348623158e308L, 0},
        ParseCase{"4.9406564584124654e-324", 4.9406564584124654e-324L, 0}));

// acc := round(round(acc * 10) + digit), twice rounded per digit: 2^64 + 1
// read digit by digit does not give the nearest extended value of its text.
TEST(ParseReal, AccumulatesWithTwoRoundingsPerDigit) {
  long double expected = 0;
  const std::string text = "36893488147419103233";  // 2^65 + 1
  for (char c : text) expected = expected * 10 + (c - '0');
  const ParseResult r = ParseReal(text);
  EXPECT_EQ(ExtendedBits(r.Value), ExtendedBits(expected));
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
  EXPECT_EQ(ParseReal(std::string(1 << 20, '0')).Value, 0);
  const ParseResult tiny = ParseReal(Joined({"0.", std::string(1 << 20, '0'), "1"}));
  EXPECT_EQ(tiny.Value, 0);
  EXPECT_EQ(tiny.ErrorPosition, 0);
}

}  // namespace
}  // namespace orbisan
