// SPDX-License-Identifier: GPL-3.0-or-later
// The test inputs' decimal texts: a table that every build checks, and,
// where the standard library converts floating-point numbers, agreement
// with it over random doubles of every kind. The display texts of two builds
// can only be compared if both write their entries alike.

#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <optional>
#include <random>
#include <string>

#include "decimal_text.h"
#include "test_bits.h"

namespace orbisan::reference {
namespace {

constexpr double Max = std::numeric_limits<double>::max();
constexpr double Smallest = std::numeric_limits<double>::denorm_min();

struct TextCase {
  double value;
  std::string shortest;
  std::string fixed3;
  std::string scientific2;
};

void PrintTo(const TextCase& c, std::ostream* os) { *os << DoubleBits(c.value); }

class DecimalTextTest : public ::testing::TestWithParam<TextCase> {};

TEST_P(DecimalTextTest, Writes) {
  const TextCase& c = GetParam();
  EXPECT_EQ(ShortestText(c.value), c.shortest);
  EXPECT_EQ(FixedText(c.value, 3), c.fixed3);
  EXPECT_EQ(ScientificText(c.value, 2), c.scientific2);
}

TEST_P(DecimalTextTest, ReadsTheShortestBack) {
  const std::optional<double> back = ParseDouble(GetParam().shortest);
  ASSERT_TRUE(back.has_value());
  EXPECT_EQ(DoubleBits(*back), DoubleBits(GetParam().value));
}

// Plain against exponent form by length (a tie is plain); exact ties of the
// fixed and scientific roundings going to even; a power of two, whose lower
// gap is half its upper; subnormals; integers beyond 2^53 written in full.
INSTANTIATE_TEST_SUITE_P(
    Table, DecimalTextTest,
    ::testing::Values(TextCase{0, "0", "0.000", "0.00e+00"}, TextCase{-0.0, "-0", "-0.000", "-0.00e+00"},
                      TextCase{60, "60", "60.000", "6.00e+01"}, TextCase{0.1, "0.1", "0.100", "1.00e-01"},
                      TextCase{-2.5, "-2.5", "-2.500", "-2.50e+00"}, TextCase{0.0001, "1e-04", "0.000", "1.00e-04"},
                      TextCase{0.001, "0.001", "0.001", "1.00e-03"}, TextCase{1e-05, "1e-05", "0.000", "1.00e-05"},
                      TextCase{0.0625, "0.0625", "0.062", "6.25e-02"}, TextCase{0.1875, "0.1875", "0.188", "1.88e-01"},
                      TextCase{1e16, "1e+16", "10000000000000000.000", "1.00e+16"},
                      TextCase{123456789012345678.0, "123456789012345680", "123456789012345680.000", "1.23e+17"},
                      TextCase{1.2345678901234567e20, "123456789012345667584", "123456789012345667584.000",
                               "1.23e+20"},
                      TextCase{1.5e17, "1.5e+17", "150000000000000000.000", "1.50e+17"},
                      TextCase{0x1p-1022, "2.2250738585072014e-308", "0.000", "2.23e-308"},
                      TextCase{0x1p60, "1152921504606846976", "1152921504606846976.000", "1.15e+18"},
                      TextCase{0x1.0p-44, "5.684341886080802e-14", "0.000", "5.68e-14"},
                      TextCase{Smallest, "5e-324", "0.000", "4.94e-324"},
                      TextCase{Max, "1.7976931348623157e+308",
                               "17976931348623157081452742373170435679807056752584499659891747680315726078002853876"
                               "05895586327668781715404589535143824642343213268894641827684675467035375169860499105"
                               "76551282076245490090389328944075868508455133942304583236903222948165808559332123348"
                               "274797826204144723168738177180919299881250404026184124858368.000",
                               "1.80e+308"}));

struct ParseCase {
  std::string text;
  std::optional<double> value;
};

void PrintTo(const ParseCase& c, std::ostream* os) { *os << '"' << c.text << '"'; }

class ParseDoubleTest : public ::testing::TestWithParam<ParseCase> {};

TEST_P(ParseDoubleTest, Reads) {
  const std::optional<double> read = ParseDouble(GetParam().text);
  ASSERT_EQ(read.has_value(), GetParam().value.has_value());
  if (read) {
    EXPECT_EQ(DoubleBits(*read), DoubleBits(*GetParam().value));
  }
}

// The nearest double with ties to even, the ends of the range, and what is
// not a number of this form.
INSTANTIATE_TEST_SUITE_P(
    Table, ParseDoubleTest,
    ::testing::Values(ParseCase{"0", 0.0}, ParseCase{"-0", -0.0}, ParseCase{"0e999999", 0.0}, ParseCase{".5", 0.5},
                      ParseCase{"5.", 5.0}, ParseCase{"0009", 9.0}, ParseCase{"16e307", 1.6e308},
                      ParseCase{"2.5E-1", 0.25}, ParseCase{"1e+2", 100.0}, ParseCase{"9007199254740993", 0x1p53},
                      ParseCase{"9007199254740995", 0x1.0000000000002p53},
                      ParseCase{"0.1000000000000000055511151231257827", 0.1},
                      ParseCase{"2.4703282292062328e-324", Smallest}, ParseCase{"2.4703282292062327e-324", {}},
                      ParseCase{"1.7976931348623158e308", Max}, ParseCase{"1.7976931348623159e308", {}},
                      ParseCase{"1e400", {}}, ParseCase{"1e-400", {}}, ParseCase{"", {}}, ParseCase{".", {}},
                      ParseCase{"+1", {}}, ParseCase{"1e", {}}, ParseCase{"1x", {}}, ParseCase{"1.2.3", {}}));

#if defined(__cpp_lib_to_chars)
// Random bit patterns cover every binade, subnormals and the huge integers;
// short decimals bring the plain and exponent forms' lengths near each
// other; powers of two have the uneven gaps.
double RandomDouble(std::mt19937_64& engine, int kind) {
  switch (kind) {
    case 0: {
      std::uint64_t bits = engine() & 0x7FFFFFFFFFFFFFFFu;
      double value;
      std::memcpy(&value, &bits, sizeof value);
      return std::isfinite(value) ? value : 1.0;
    }
    case 1:
      return static_cast<double>(engine() % 100000) * std::pow(10.0, static_cast<double>(engine() % 60) - 30);
    case 2:
      return std::ldexp(1.0, static_cast<int>(engine() % 2098) - 1074);
    default:
      return static_cast<double>(engine() % 1000000) / 10000;
  }
}

TEST(DecimalText, AgreesWithTheStandardLibrary) {
  std::mt19937_64 engine(20261217);
  for (int i = 0; i < 200000; ++i) {
    const double value = RandomDouble(engine, i % 4) * (engine() % 2 == 0 ? 1 : -1);
    char buffer[1100];
    const auto shortest = std::to_chars(buffer, buffer + sizeof buffer, value);
    ASSERT_EQ(ShortestText(value), std::string(buffer, shortest.ptr)) << DoubleBits(value);
    const int places = static_cast<int>(engine() % 25);
    const auto scientific = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::scientific, places);
    ASSERT_EQ(ScientificText(value, places), std::string(buffer, scientific.ptr)) << DoubleBits(value) << ' ' << places;
    const auto fixed = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, places);
    ASSERT_EQ(FixedText(value, places), std::string(buffer, fixed.ptr)) << DoubleBits(value) << ' ' << places;
    double standard = 0;
    const std::string text = ShortestText(value);
    std::from_chars(text.data(), text.data() + text.size(), standard);
    ASSERT_EQ(DoubleBits(*ParseDouble(text)), DoubleBits(standard)) << text;
  }
}

// Long decimals near the midpoints between neighbouring doubles, where a
// reader that rounds twice goes wrong, and texts beyond either end.
TEST(ParseDouble, AgreesWithTheStandardLibrary) {
  std::mt19937_64 engine(20261218);
  for (int i = 0; i < 100000; ++i) {
    const double value = RandomDouble(engine, i % 3);
    const double next = std::nextafter(value, Max);
    std::string text = ScientificText(value / 2 + next / 2, 25 + static_cast<int>(engine() % 10));
    if (i % 7 == 0) text = std::to_string(engine() % 10) + "e" + std::to_string(static_cast<int>(engine() % 800) - 400);
    double standard = 0;
    const auto read = std::from_chars(text.data(), text.data() + text.size(), standard);
    const std::optional<double> ours = ParseDouble(text);
    ASSERT_EQ(ours.has_value(), read.ec == std::errc()) << text;
    if (ours) {
      ASSERT_EQ(DoubleBits(*ours), DoubleBits(standard)) << text;
    }
  }
}
#endif

}  // namespace
}  // namespace orbisan::reference
