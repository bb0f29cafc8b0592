// Compares the numeric core with the MPFR oracle over large seeded sets of
// random and adversarial inputs. Any difference fails with the input and the
// bit patterns of both results; otherwise each function prints one summary.

#include <gtest/gtest.h>

#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <limits>
#include <string>
#include <string_view>
#include <vector>

#include "arithmetic_fault.h"
#include "ballistic_state.h"
#include "case_generators.h"
#include "dispersion.h"
#include "hardness.h"
#include "mpfr_reference.h"
#include "number_text.h"
#include "test_bits.h"

namespace orbisan::differential {
namespace {

// Messages are built by appending each piece to one string. A chain of
// operator+ on temporaries prepends to its right operand, and GCC 12 at -O3
// then warns of an overlapping memcpy that cannot happen (-Wrestrict).
template <class... Pieces>
std::string Join(const Pieces&... pieces) {
  std::string text;
  text.reserve((std::string_view(pieces).size() + ...));
  (text.append(std::string_view(pieces)), ...);
  return text;
}

template <class Integer>
std::string Count(Integer n) {
  char buffer[24];
  return std::string(buffer, std::to_chars(buffer, buffer + sizeof buffer, n).ptr);
}

bool SameBits(long double a, long double b) { return std::memcmp(&a, &b, 10) == 0; }
bool SameBits(double a, double b) { return std::bit_cast<std::uint64_t>(a) == std::bit_cast<std::uint64_t>(b); }

// The text as a C string literal; very long texts keep both ends.
std::string Quoted(std::string_view text) {
  std::string body;
  for (char c : text) {
    const auto byte = static_cast<unsigned char>(c);
    if (c == '"' || c == '\\') {
      body += '\\';
      body += c;
    } else if (byte < 32 || byte > 126) {
      body += "\\x";
      body += HexDigits(byte, 2);
    } else {
      body += c;
    }
  }
  if (body.size() > 160) {
    const std::string_view whole = body;
    body = Join(whole.substr(0, 80), "\"...(", Count(text.size()), " characters)...\"", whole.substr(whole.size() - 40));
  }
  return Join("\"", body, "\"");
}

void Summary(const std::string& line) { std::cout << "[ differential ] " << line << std::endl; }

std::uint64_t Seed() {
  static const std::uint64_t seed = [] {
    std::uint64_t value = 20240607;
    if (const char* text = std::getenv("ORBISAN_DIFF_SEED")) std::from_chars(text, text + std::strlen(text), value);
    Summary(Join("seed ", Count(value), " (set ORBISAN_DIFF_SEED to replay another)"));
    return value;
  }();
  return seed;
}

// Streams keep each function's cases the same whichever tests run.
enum Stream : std::uint64_t { Texts = 1, Ranges, Formats, Tensile, Limits, Angles, Dispersions, Thickness };

class Differences {
public:
  explicit Differences(std::string function) : function_(std::move(function)) {}

  void Add(const std::string& description) {
    if (++count_ <= Reported) ADD_FAILURE() << function_ << description;
  }

  void Finish(std::size_t cases, const std::string& note = "") {
    Summary(Join(function_, ": ", Count(cases), " cases, ", Count(count_), " differences", note));
    EXPECT_EQ(count_, 0) << function_ << ": differences beyond the first " << Reported << " are not shown";
  }

private:
  static constexpr std::int64_t Reported = 20;
  std::string function_;
  std::int64_t count_ = 0;
};

std::string Describe(const reference::ParseOutcome& outcome) {
  if (outcome.OverflowFault) return "overflow fault";
  return Join("value ", ExtendedBits(outcome.Value), " position ", Count(outcome.ErrorPosition));
}

std::string Describe(const reference::ValidateOutcome& outcome) {
  if (outcome.OverflowFault) return "overflow fault";
  return Join(outcome.Ok ? "accepted " : "rejected ", DoubleBits(outcome.Value));
}

// A fault of any other kind, or any other exception, is a difference too.
const reference::ParseOutcome OtherException{false, -1, -1};

reference::ParseOutcome ObservedParse(std::string_view text) {
  try {
    const ParseResult result = ParseReal(text);
    return {false, result.Value, result.ErrorPosition};
  } catch (const ArithmeticFault& fault) {
    if (fault.Kind() == FaultKind::fkOverflow) return {true, 0, 0};
  } catch (const std::exception&) {
  }
  return OtherException;
}

TEST(DifferentialTest, ParseRealAgreesWithTheReference) {
  Rng rng(Seed(), Texts);
  const std::vector<std::string> texts = ParseTexts(rng);
  Differences differences("ParseReal");
  for (const std::string& text : texts) {
    const reference::ParseOutcome expected = reference::ParseReal(text);
    const reference::ParseOutcome actual = ObservedParse(text);
    const bool same = expected.OverflowFault == actual.OverflowFault &&
                      (expected.OverflowFault || (SameBits(expected.Value, actual.Value) &&
                                                  expected.ErrorPosition == actual.ErrorPosition));
    if (!same) differences.Add(Join("(", Quoted(text), "): expected ", Describe(expected), ", actual ", Describe(actual)));
  }
  differences.Finish(texts.size());
}

TEST(DifferentialTest, ValidateNumberAgreesWithTheReference) {
  Rng text_rng(Seed(), Texts);
  const std::vector<std::string> texts = ParseTexts(text_rng);
  Rng range_rng(Seed(), Ranges);
  Differences differences("ValidateNumber");
  for (const std::string& text : texts) {
    const ValidateRange range = ChooseRange(range_rng, text);
    const reference::ValidateOutcome expected = reference::ValidateNumber(text, range.Min, range.Max);
    reference::ValidateOutcome actual{false, true, 12345.678};  // must be overwritten
    try {
      ValidateNumber(text, actual.Value, actual.Ok, range.Min, range.Max);
    } catch (const ArithmeticFault& fault) {
      actual = {fault.Kind() == FaultKind::fkOverflow, false, -1};
    } catch (const std::exception&) {
      actual = {false, false, -1};  // rejected values are 0, so this never matches
    }
    const bool same = expected.OverflowFault == actual.OverflowFault &&
                      (expected.OverflowFault || (expected.Ok == actual.Ok && SameBits(expected.Value, actual.Value)));
    if (!same)
      differences.Add(Join("(", Quoted(text), ", min ", DoubleBits(range.Min), ", max ", DoubleBits(range.Max),
                           "): expected ", Describe(expected), ", actual ", Describe(actual)));
  }
  differences.Finish(texts.size());
}

TEST(DifferentialTest, FormatFixedAgreesWithTheReference) {
  Rng rng(Seed(), Formats);
  const std::vector<FormatCase> cases = FormatCases(rng);
  Differences differences("FormatFixed");
  for (const FormatCase& c : cases) {
    const std::string expected = reference::FormatFixed(c.Value, c.Width, c.Decimals);
    const std::string actual = FormatFixed(c.Value, c.Width, c.Decimals);
    if (expected != actual)
      differences.Add(Join("(", DoubleBits(c.Value), ", ", Count(c.Width), ", ", Count(c.Decimals),
                           "): expected ", Quoted(expected), ", actual ", Quoted(actual)));
  }
  differences.Finish(cases.size());
}

TEST(DifferentialTest, TensileToBhnAgreesWithTheReference) {
  Rng rng(Seed(), Tensile);
  const std::vector<double> strengths = TensileStrengths(rng);
  Differences differences("TensileToBhn");
  for (double x : strengths) {
    const double expected = reference::TensileToBhn(x);
    const double actual = TensileToBhn(x);
    if (!SameBits(expected, actual))
      differences.Add(Join("(", DoubleBits(x), "): expected ", DoubleBits(expected), ", actual ", DoubleBits(actual)));
  }
  differences.Finish(strengths.size());
}

TEST(DifferentialTest, ThicknessForAgreesWithTheReference) {
  Rng rng(Seed(), Thickness);
  const std::vector<RatioAndDiameter> inputs = ThicknessInputs(rng);
  Differences differences("ThicknessFor");
  std::int64_t rounded_once_differs = 0;
  for (const RatioAndDiameter& in : inputs) {
    const double expected = reference::ThicknessFor(in.Ratio, in.Diameter);
    const double actual = ThicknessFor(in.Ratio, in.Diameter);
    // The processor's double multiply: the product rounded once.
    if (!SameBits(expected, in.Ratio * in.Diameter)) ++rounded_once_differs;
    if (!SameBits(expected, actual))
      differences.Add(Join("(ratio ", DoubleBits(in.Ratio), ", diameter ", DoubleBits(in.Diameter), "): expected ",
                           DoubleBits(expected), ", actual ", DoubleBits(actual)));
  }
  differences.Finish(inputs.size(),
                     Join(", ", Count(rounded_once_differs), " where one rounded double multiply would differ"));
}

// Counts the cases that matched only with the cosine or tangent one extended
// ulp off, which the C library is allowed.
class ToleranceCount {
public:
  template <class Reference, class Same>
  bool Matches(Reference reference_with_offset, Same same) {
    if (same(reference_with_offset(0))) return true;
    if (same(reference_with_offset(-1)) || same(reference_with_offset(+1))) {
      ++used_;
      return true;
    }
    return false;
  }
  std::string Note(const char* function_name) const {
    return Join(", ", Count(used_), " matched only with ", function_name, " one extended ulp off");
  }

private:
  std::int64_t used_ = 0;
};

std::string DescribeLimitInputs(const reference::LimitInputs& in) {
  return Join("(F ", DoubleBits(in.FCoefficient), ", mass ", DoubleBits(in.Mass), ", diameter ",
              DoubleBits(in.Diameter), ", thickness ", DoubleBits(in.Thickness), ", obliquity ",
              DoubleBits(in.Obliquity), ")");
}

TEST(DifferentialTest, ComputeVLimitAgreesWithTheReference) {
  Rng rng(Seed(), Limits);
  const std::vector<reference::LimitInputs> inputs = LimitInputs(rng);
  Differences differences("ComputeVLimit");
  ToleranceCount tolerance;
  InitBallisticState();
  for (const reference::LimitInputs& in : inputs) {
    BallisticState.FCoefficient = in.FCoefficient;
    BallisticState.Mass = in.Mass;
    BallisticState.Diameter = in.Diameter;
    BallisticState.Thickness = in.Thickness;
    BallisticState.Obliquity = in.Obliquity;
    const double actual = ComputeVLimit();
    const auto reference_with_offset = [&](int ulps) { return reference::ComputeVLimit(in, ulps); };
    if (!tolerance.Matches(reference_with_offset, [&](double expected) { return SameBits(expected, actual); }))
      differences.Add(Join(DescribeLimitInputs(in), ": expected ", DoubleBits(reference_with_offset(0)), " (",
                           DoubleBits(reference_with_offset(-1)), " or ", DoubleBits(reference_with_offset(+1)),
                           " with the cosine one ulp off), actual ", DoubleBits(actual)));
  }
  differences.Finish(inputs.size(), tolerance.Note("the cosine"));
}

void CompareAngularConversion(const char* name, double (*convert)(double), double (*reference_convert)(double, int),
                              std::uint64_t stream) {
  Rng rng(Seed(), stream);
  const std::vector<double> angles = MeanDispersions(rng, 110000);
  Differences differences(name);
  ToleranceCount tolerance;
  for (double m : angles) {
    const double actual = convert(m);
    const auto reference_with_offset = [&](int ulps) { return reference_convert(m, ulps); };
    if (!tolerance.Matches(reference_with_offset, [&](double expected) { return SameBits(expected, actual); }))
      differences.Add(Join("(", DoubleBits(m), "): expected ", DoubleBits(reference_with_offset(0)), " (",
                           DoubleBits(reference_with_offset(-1)), " or ", DoubleBits(reference_with_offset(+1)),
                           " with the tangent one ulp off), actual ", DoubleBits(actual)));
  }
  differences.Finish(angles.size(), tolerance.Note("the tangent"));
}

TEST(DifferentialTest, MinutesToLinearAgreesWithTheReference) {
  CompareAngularConversion("MinutesToLinear", MinutesToLinear, reference::MinutesToLinear, Angles);
}

TEST(DifferentialTest, MilsToLinearAgreesWithTheReference) {
  CompareAngularConversion("MilsToLinear", MilsToLinear, reference::MilsToLinear, Angles + 100);
}

TEST(DifferentialTest, ComputeDispersionAgreesWithTheReference) {
  Rng rng(Seed(), Dispersions);
  const std::vector<double> dispersions = MeanDispersions(rng, 40000);
  Differences differences("ComputeDispersion");
  ToleranceCount tolerance;
  std::size_t cases = 0;
  InitBallisticState();
  for (double m : dispersions) {
    // Beyond the three: values that only a caller writing the state can store.
    for (reference::Measure measure : {reference::Measure::Distance, reference::Measure::Minutes,
                                       reference::Measure::Mils, static_cast<reference::Measure>(3),
                                       static_cast<reference::Measure>(-1)}) {
      ++cases;
      BallisticState.MeanDispersion = m;
      BallisticState.DispersionType = static_cast<TDispersionType>(measure);
      ComputeDispersion();
      const double std_dev = BallisticState.StdDev;
      const double zone = BallisticState.Zone50;
      const auto reference_with_offset = [&](int ulps) { return reference::ComputeDispersion(m, measure, ulps); };
      const auto same = [&](const reference::DispersionOutcome& expected) {
        return SameBits(expected.StdDev, std_dev) && SameBits(expected.Zone50, zone) && BallisticState.MeanDispersion == m;
      };
      if (!tolerance.Matches(reference_with_offset, same)) {
        const reference::DispersionOutcome expected = reference_with_offset(0);
        differences.Add(Join("(mean ", DoubleBits(m), ", type ", Count(static_cast<int>(measure)),
                             "): expected std. dev ", DoubleBits(expected.StdDev), " zone ", DoubleBits(expected.Zone50),
                             ", actual std. dev ", DoubleBits(std_dev), " zone ", DoubleBits(zone)));
      }
    }
  }
  differences.Finish(cases, tolerance.Note("the tangent"));
}

}  // namespace
}  // namespace orbisan::differential
