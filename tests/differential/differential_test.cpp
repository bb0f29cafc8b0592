// SPDX-License-Identifier: GPL-3.0-or-later
// Compares the numeric core with the MPFR oracle over large seeded sets of
// random and adversarial inputs. Any difference fails with the input and the
// bit patterns of both results; otherwise each function prints one summary.

#include <gtest/gtest.h>

#include <algorithm>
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
#include "bit_cast.h"
#include "case_generators.h"
#include "dispersion.h"
#include "extended.h"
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
  // Every piece is read through a string_view, so literals, strings and views all fit, while a
  // number must go through Count first. The sum fold has no value for an empty pack, so a call
  // without pieces does not compile.
  std::string text;
  text.reserve((std::string_view(pieces).size() + ...));
  (text.append(std::string_view(pieces)), ...);
  return text;
}

// to_chars writes no terminator, so the string is built from the start of the buffer up to the
// returned pointer. The longest 64-bit value, -9223372036854775808, takes 20 characters, so 24
// always suffice and the error code needs no check.
template <class Integer>
std::string Count(Integer n) {
  char buffer[24];
  return std::string(buffer, std::to_chars(buffer, buffer + sizeof buffer, n).ptr);
}

reference::Extended80 ToReference(Extended x) {
  const ExtendedBits bits = x.Bits();
  return {bits.SignExponent, bits.Significand};
}
Extended FromReference(reference::Extended80 x) { return Extended::FromBits({x.SignExponent, x.Significand}); }
std::string Bits(reference::Extended80 x) { return ExtendedText({x.SignExponent, x.Significand}); }
// Stricter than ==, which takes +0 and -0 as equal: here they differ. A NaN, which == never
// matches, equals another with the same pattern.
bool SameBits(double a, double b) { return BitCast<std::uint64_t>(a) == BitCast<std::uint64_t>(b); }

// The text as a C string literal; very long texts keep both ends.
std::string Quoted(std::string_view text) {
  std::string body;
  for (char c : text) {
    // Plain char may be signed, and a byte such as 0xE9 would then be negative; the cast keeps it
    // at 233 for the range test and the hex digits.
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
  // The limit applies to the escaped form, the reported count to the original text. A text of 300
  // digits shows its first 80, "300 characters" and its last 40. The view points into body, which
  // is assigned only after Join has built the new string.
  if (body.size() > 160) {
    const std::string_view whole = body;
    body = Join(whole.substr(0, 80), "\"...(", Count(text.size()), " characters)...\"", whole.substr(whole.size() - 40));
  }
  return Join("\"", body, "\"");
}

// endl flushes, so a summary already printed is not lost if a later case brings the process down.
void Summary(const std::string& line) { std::cout << "[ differential ] " << line << std::endl; }

// The lambda runs on the first call only, so the environment is read and the seed printed once per
// process. from_chars leaves value alone when the text is no number or does not fit, and the
// default then stands; it stops at the first character that is not a digit, so "12abc" gives 12.
// The printed line shows the seed actually in use.
std::uint64_t Seed() {
  static const std::uint64_t seed = [] {
    std::uint64_t value = 20240607;
    if (const char* text = std::getenv("ORBISAN_DIFF_SEED")) std::from_chars(text, text + std::strlen(text), value);
    Summary(Join("seed ", Count(value), " (set ORBISAN_DIFF_SEED to replay another)"));
    return value;
  }();
  return seed;
}

// ORBISAN_DIFF_CASES caps the cases of each function, for slow machines and
// emulators: an evenly spread selection keeps every kind of case in it.
std::size_t CaseCap() {
  // Zero stands for no cap. An unset variable gives it, and so does a text that from_chars cannot
  // read, since value then keeps its start.
  static const std::size_t cap = [] {
    std::size_t value = 0;
    if (const char* text = std::getenv("ORBISAN_DIFF_CASES")) std::from_chars(text, text + std::strlen(text), value);
    if (value != 0) Summary(Join("at most ", Count(value), " cases per function (ORBISAN_DIFF_CASES)"));
    return value;
  }();
  return cap;
}

// For tests that draw their cases one by one in a loop. The cap shortens the loop, so those cases
// are the first of the full sequence and not a spread selection.
std::size_t CappedCount(std::size_t count) { return CaseCap() == 0 ? count : std::min(count, CaseCap()); }

// The full set is generated before the selection, so a capped run checks cases that the uncapped
// run has too. With 10 cases and a cap of 4 the indexes are 0, 2, 5 and 7. Because there are more
// cases than the cap, each index is larger than the one before, so no element is moved from twice.
template <class T>
std::vector<T> Capped(std::vector<T> cases) {
  const std::size_t cap = CaseCap();
  if (cap == 0 || cases.size() <= cap) return cases;
  std::vector<T> selection;
  selection.reserve(cap);
  for (std::size_t i = 0; i < cap; ++i) selection.push_back(std::move(cases[i * cases.size() / cap]));
  return selection;
}

// Streams keep each function's cases the same whichever tests run.
enum Stream : std::uint64_t { Texts = 1, Ranges, Formats, Tensile, Limits, Angles, Dispersions, Thickness, Operands };

// Collects the mismatches of one function: Add for each as it is found, then Finish once after the
// loop. Finish prints the summary even when nothing differed.
class Differences {
public:
  explicit Differences(std::string function) : function_(std::move(function)) {}

  void Add(const std::string& description) {
    // ADD_FAILURE does not end the test, so the loop runs on and the count covers the whole set,
    // while the log gets no more than the first 20 descriptions.
    if (++count_ <= Reported) ADD_FAILURE() << function_ << description;
  }

  void Finish(std::size_t cases, const std::string& note = "") {
    Summary(Join(function_, ": ", Count(cases), " cases, ", Count(count_), " differences", note));
    // Adds a failure of its own with the full count: 25 differences give 20 described failures and
    // this one, which shows 25.
    EXPECT_EQ(count_, 0) << function_ << ": differences beyond the first " << Reported << " are not shown";
  }

private:
  static constexpr std::int64_t Reported = 20;
  std::string function_;
  std::int64_t count_ = 0;
};

// After an overflow fault the value and the position carry no result, so they are left out of the
// message as they are out of the comparison.
std::string Describe(const reference::ParseOutcome& outcome) {
  if (outcome.OverflowFault) return "overflow fault";
  return Join("value ", Bits(outcome.Value), " position ", Count(outcome.ErrorPosition));
}

std::string Describe(const reference::ValidateOutcome& outcome) {
  if (outcome.OverflowFault) return "overflow fault";
  return Join(outcome.Ok ? "accepted " : "rejected ", DoubleBits(outcome.Value));
}

// A fault of any other kind, or any other exception, is a difference too.
const reference::ParseOutcome OtherException{false, {0xFFFF, 0}, -1};

// Turns a return or an exception into the record that the reference gives, so that the test
// compares both with one expression. A fault other than overflow leaves its handler without
// returning and ends at OtherException, as other standard exceptions do.
reference::ParseOutcome ObservedParse(std::string_view text) {
  try {
    const ParseResult result = ParseReal(text);
    return {false, ToReference(result.Value), result.ErrorPosition};
  } catch (const ArithmeticFault& fault) {
    if (fault.Kind() == FaultKind::fkOverflow) return {true, {}, 0};
  } catch (const std::exception&) {
  }
  return OtherException;
}

TEST(DifferentialTest, ParseRealAgreesWithTheReference) {
  Rng rng(Seed(), Texts);
  const std::vector<std::string> texts = Capped(ParseTexts(rng));
  Differences differences("ParseReal");
  for (const std::string& text : texts) {
    const reference::ParseOutcome expected = reference::ParseReal(text);
    const reference::ParseOutcome actual = ObservedParse(text);
    // Both sides must agree on whether the text overflows. If both do, that is the whole result;
    // otherwise the value and the error position must match as well.
    const bool same = expected.OverflowFault == actual.OverflowFault &&
                      (expected.OverflowFault ||
                       (expected.Value == actual.Value && expected.ErrorPosition == actual.ErrorPosition));
    if (!same) differences.Add(Join("(", Quoted(text), "): expected ", Describe(expected), ", actual ", Describe(actual)));
  }
  differences.Finish(texts.size());
}

TEST(DifferentialTest, ValidateNumberAgreesWithTheReference) {
  // The same seed and stream as in the ParseReal test, so both tests meet the same texts. The
  // ranges have an engine of their own, so the number of draws spent on texts does not shift them.
  Rng text_rng(Seed(), Texts);
  const std::vector<std::string> texts = Capped(ParseTexts(text_rng));
  Rng range_rng(Seed(), Ranges);
  Differences differences("ValidateNumber");
  for (const std::string& text : texts) {
    // Ranges are drawn after the cap is applied, one per text kept. A text can therefore get
    // another range under another cap, so a replay needs the same ORBISAN_DIFF_CASES as well as
    // the same seed.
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
    // The value counts for rejected texts too: what is stored on a rejection must match the
    // reference to the bit, including the sign of a zero.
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
  const std::vector<FormatCase> cases = Capped(FormatCases(rng));
  Differences differences("FormatFixed");
  for (const FormatCase& c : cases) {
    const std::string expected = reference::FormatFixed(c.Value, c.Width, c.Decimals);
    const std::string actual = FormatFixed(c.Value, c.Width, c.Decimals);
    // Whole strings are compared, so padding, sign and the number of digits count as much as the
    // rounding.
    if (expected != actual)
      differences.Add(Join("(", DoubleBits(c.Value), ", ", Count(c.Width), ", ", Count(c.Decimals),
                           "): expected ", Quoted(expected), ", actual ", Quoted(actual)));
  }
  differences.Finish(cases.size());
}

TEST(DifferentialTest, TensileToBhnAgreesWithTheReference) {
  Rng rng(Seed(), Tensile);
  const std::vector<double> strengths = Capped(TensileStrengths(rng));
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
  const std::vector<RatioAndDiameter> inputs = Capped(ThicknessInputs(rng));
  Differences differences("ThicknessFor");
  // Reported only, never a failure. It tells how many inputs can expose a single rounding. For an
  // exact product of 1 + 2^-53 + 2^-70, the extended format drops the last term, and the tie left
  // over goes to the even double, 1; rounding once gives 1 + 2^-52. At a count of zero, a plain
  // double multiply would pass this test as well.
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

std::string DescribeLimitInputs(const reference::LimitInputs& in) {
  return Join("(F ", DoubleBits(in.FCoefficient), ", mass ", DoubleBits(in.Mass), ", diameter ",
              DoubleBits(in.Diameter), ", thickness ", DoubleBits(in.Thickness), ", obliquity ",
              DoubleBits(in.Obliquity), ")");
}

// The cosine and the tangent are correctly rounded on every processor, so
// the figures agree with the reference to the last bit, with no allowance.
TEST(DifferentialTest, ComputeVLimitAgreesWithTheReference) {
  Rng rng(Seed(), Limits);
  const std::vector<reference::LimitInputs> inputs = Capped(LimitInputs(rng));
  Differences differences("ComputeVLimit");
  InitBallisticState();
  for (const reference::LimitInputs& in : inputs) {
    // ComputeVLimit takes its inputs from the global state, the reference takes them as an
    // argument. All five are stored again before each call, so none is left over from the previous
    // case.
    BallisticState.FCoefficient = in.FCoefficient;
    BallisticState.Mass = in.Mass;
    BallisticState.Diameter = in.Diameter;
    BallisticState.Thickness = in.Thickness;
    BallisticState.Obliquity = in.Obliquity;
    const double actual = ComputeVLimit();
    const double expected = reference::ComputeVLimit(in);
    if (!SameBits(expected, actual))
      differences.Add(Join(DescribeLimitInputs(in), ": expected ", DoubleBits(expected), ", actual ", DoubleBits(actual)));
  }
  differences.Finish(inputs.size());
}

// Shared by the two angle conversions, which differ only in the function pair and the stream. The
// stream must not be one that another test uses, or both would run on related draws.
void CompareAngularConversion(const char* name, double (*convert)(double), double (*reference_convert)(double),
                              std::uint64_t stream) {
  Rng rng(Seed(), stream);
  const std::vector<double> angles = Capped(MeanDispersions(rng, 110000));
  Differences differences(name);
  for (double m : angles) {
    const double actual = convert(m);
    const double expected = reference_convert(m);
    if (!SameBits(expected, actual))
      differences.Add(Join("(", DoubleBits(m), "): expected ", DoubleBits(expected), ", actual ", DoubleBits(actual)));
  }
  differences.Finish(angles.size());
}

TEST(DifferentialTest, MinutesToLinearAgreesWithTheReference) {
  CompareAngularConversion("MinutesToLinear", MinutesToLinear, reference::MinutesToLinear, Angles);
}

TEST(DifferentialTest, MilsToLinearAgreesWithTheReference) {
  // The offset gives stream 106, clear of the enumerators, which run from 1 to 9. Angles + 1 would
  // be the stream of Dispersions.
  CompareAngularConversion("MilsToLinear", MilsToLinear, reference::MilsToLinear, Angles + 100);
}

TEST(DifferentialTest, ComputeDispersionAgreesWithTheReference) {
  Rng rng(Seed(), Dispersions);
  const std::vector<double> dispersions = Capped(MeanDispersions(rng, 40000));
  Differences differences("ComputeDispersion");
  // Counted apart from the dispersions, because each of them is run with five measures: 1000
  // dispersions make 5000 cases.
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
      // The reference sees only the mean and the measure. The outputs in the state are not cleared
      // between rounds, so a result that depended on the previous round would show up here as a
      // difference.
      const reference::DispersionOutcome expected = reference::ComputeDispersion(m, measure);
      // The last condition checks that the call leaves its input alone. A message with the same
      // figures on both sides means that the mean was changed.
      if (!SameBits(expected.StdDev, BallisticState.StdDev) || !SameBits(expected.Zone50, BallisticState.Zone50) ||
          BallisticState.MeanDispersion != m) {
        differences.Add(Join("(mean ", DoubleBits(m), ", type ", Count(static_cast<int>(measure)),
                             "): expected std. dev ", DoubleBits(expected.StdDev), " zone ", DoubleBits(expected.Zone50),
                             ", actual std. dev ", DoubleBits(BallisticState.StdDev), " zone ",
                             DoubleBits(BallisticState.Zone50)));
      }
    }
  }
  differences.Finish(cases);
}

// The extended type itself, operation by operation, on every processor:
// random finite operands over the whole range, gathered where sums, products
// and quotients reach the subnormals or overflow, and short significands,
// whose results are often exact or ties.
reference::Extended80 RandomOperand(Rng& rng, int centre, int spread) {
  // The clamp stops at 0x7FFE, since 0x7FFF is the exponent of infinities and NaNs. At the lower
  // end it gathers operands at zero: with centre 0 and spread 1, the draws -1 and 0 both give
  // exponent 0, so about two in three are subnormal or zero.
  const auto biased = static_cast<std::uint16_t>(std::clamp<std::int64_t>(centre + rng.Between(-spread, spread), 0, 0x7FFE));
  std::uint64_t significand = rng.Bits();
  // One in ten keeps only its leading bits: a shift of 60 leaves the top four. The shift stays
  // below 64, where it would be undefined.
  if (rng.Chance(0.1)) significand &= ~std::uint64_t{0} << rng.Between(1, 62);
  // The extended format stores its integer bit. It must be clear for exponent 0 and set for every
  // other exponent, otherwise the pattern is not a regular encoding of a number.
  if (biased == 0)
    significand &= ~(std::uint64_t{1} << 63);
  else
    significand |= std::uint64_t{1} << 63;
  return {static_cast<std::uint16_t>(biased | (rng.Chance(0.5) ? 0x8000 : 0)), significand};
}

TEST(DifferentialTest, ExtendedArithmeticAgreesWithTheReference) {
  Rng rng(Seed(), Operands);
  constexpr int Bias = 16383;
  struct Region {
    int a_centre, b_centre, spread;
  };
  // Ordinary, products near the subnormals, quotients near overflow, sums
  // of subnormals, the double's range ends for the narrowing.
  const std::vector<Region> regions = {
      {Bias, Bias, 40}, {Bias - 8200, 8, 40}, {Bias + 8190, 40, 40}, {0, 0, 1}, {Bias - 1040, Bias, 30}, {Bias + 1023, Bias, 5}};
  const std::size_t cases = CappedCount(120000);
  Differences differences("Extended +, -, *, /, sqrt, to and from double");
  // Takes the expected bits first and the actual Extended second; the operation text already holds
  // the operands.
  const auto check = [&](const std::string& operation, reference::Extended80 expected, Extended actual) {
    if (expected != ToReference(actual))
      differences.Add(Join(" ", operation, ": expected ", Bits(expected), ", actual ", Bits(ToReference(actual))));
  };
  for (std::size_t i = 0; i < cases; ++i) {
    // The regions take turns, so even a short capped run covers them evenly: 60 cases give ten to
    // each.
    const Region& region = regions[i % regions.size()];
    // Two statements fix the order of the draws. As arguments of one call, a and b could be drawn
    // in either order, and a seed would not replay alike with every compiler.
    const reference::Extended80 a = RandomOperand(rng, region.a_centre, region.spread);
    const reference::Extended80 b = RandomOperand(rng, region.b_centre, region.spread);
    const Extended x = FromReference(a), y = FromReference(b);
    using reference::Operation;
    const std::string operands = Join("(", Bits(a), ", ", Bits(b), ")");
    check("add" + operands, reference::ExtendedOperation(Operation::Add, a, b), x + y);
    check("subtract" + operands, reference::ExtendedOperation(Operation::Subtract, a, b), x - y);
    check("multiply" + operands, reference::ExtendedOperation(Operation::Multiply, a, b), x * y);
    // Only a zero has an all-zero significand here, because RandomOperand sets the top bit for
    // every exponent but 0. Division by zero is thus left out of the comparison.
    if (b.Significand != 0) check("divide" + operands, reference::ExtendedOperation(Operation::Divide, a, b), x / y);
    // Tests the sign bit and not the value, so -0 is skipped along with the negative numbers.
    if ((a.SignExponent & 0x8000) == 0) check(Join("sqrt(", Bits(a), ")"), reference::ExtendedSquareRoot(a), Sqrt(x));
    // The last two regions matter most here. Exponents of -1040 ± 30 lie on both sides of -1022,
    // below which a double is subnormal, and 1023 ± 5 crosses the point where it overflows.
    const double narrowed = x.ToDouble();
    const double expected = reference::NarrowToDouble(a);
    if (!SameBits(expected, narrowed))
      differences.Add(Join(" to double(", Bits(a), "): expected ", DoubleBits(expected), ", actual ", DoubleBits(narrowed)));
    // A random pattern reaches every exponent of the double, subnormals included. About one in
    // 2048 is an infinity or a NaN and is skipped, but the draw is made in any case, so the later
    // operands stay the same.
    const double wide = BitCast<double>(rng.Bits());
    if (std::isfinite(wide)) check(Join("from double(", DoubleBits(wide), ")"), reference::Widen(wide), Extended(wide));
  }
  differences.Finish(cases);
}

// Angles of the window's range and far beyond it, where the argument
// reduction is the hard part: mostly below 2^8; one in ten up to 2^1000,
// one in a thousand anywhere.
std::vector<reference::Extended80> TrigArguments(std::size_t count) {
  // Stream 10, one past the last enumerator. Both trig tests draw from it, so they share their
  // arguments, and a capped set is the beginning of the full one.
  Rng rng(Seed(), Operands + 1);
  constexpr int Bias = 16383;
  std::vector<reference::Extended80> arguments;
  arguments.reserve(count);
  for (std::size_t i = 0; i < count; ++i) {
    // The test for 1000 must come first, as its multiples are multiples of 10 too. Of 1000
    // arguments, 1 comes from the whole exponent range, 99 from the large ones and 900 from the
    // small ones. A centre and spread of Bias span 0 to 32766, which is exactly the finite range.
    arguments.push_back(i % 1000 == 0 ? RandomOperand(rng, Bias, Bias)
                        : i % 10 == 0 ? RandomOperand(rng, Bias + 500, 500)
                                      : RandomOperand(rng, Bias - 32, 40));
  }
  return arguments;
}

constexpr std::size_t TrigCases = 100000;

using TrigFunction = ExtendedBits (*)(ExtendedBits);

// Works on plain bits, so that Cos and Tan, through the two wrappers below, and the MPFR functions
// all fit one function pointer type.
void CompareTrig(Differences& differences, const char* name, reference::Extended80 a, reference::Extended80 expected,
                 TrigFunction function) {
  const ExtendedBits actual = function({a.SignExponent, a.Significand});
  if (expected != reference::Extended80{actual.SignExponent, actual.Significand})
    differences.Add(Join(" ", name, "(", Bits(a), "): expected ", Bits(expected), ", actual ", ExtendedText(actual)));
}

ExtendedBits CosineOf(ExtendedBits x) { return Cos(Extended::FromBits(x)).Bits(); }
ExtendedBits TangentOf(ExtendedBits x) { return Tan(Extended::FromBits(x)).Bits(); }

TEST(DifferentialTest, CosineAndTangentAgreeWithTheReference) {
  const std::vector<reference::Extended80> arguments = TrigArguments(CappedCount(TrigCases));
  Differences differences("Cos, Tan");
  std::size_t bySeries = 0;
  for (const reference::Extended80& a : arguments) {
    CompareTrig(differences, "cos", a, reference::ExtendedCosine(a), CosineOf);
    CompareTrig(differences, "tan", a, reference::ExtendedTangent(a), TangentOf);
    // Asked again only for the statistics: an empty result means that the series left the argument
    // to MPFR. Each argument adds up to two, one for each function, hence the doubled total in the
    // summary.
    bySeries += CosineBySeries({a.SignExponent, a.Significand}).has_value();
    bySeries += TangentBySeries({a.SignExponent, a.Significand}).has_value();
  }
  differences.Finish(arguments.size(), Join(", ", Count(bySeries), " of the ", Count(2 * arguments.size()),
                                            " results settled by the series, the rest handed over to MPFR"));
}

// The hand-over forced for every argument, so that the MPFR path meets the
// whole set and not only the arguments beyond the series' domain. It costs
// little even under an emulator, so it runs the full set whatever
// ORBISAN_DIFF_CASES says.
TEST(DifferentialTest, CosineAndTangentHandedOverAgreeWithTheReference) {
  const std::vector<reference::Extended80> arguments = TrigArguments(TrigCases);
  Differences differences("Cos, Tan with the hand-over forced");
  for (const reference::Extended80& a : arguments) {
    // Calls the MPFR path directly, past the series. An argument that fails in the test above but
    // not here therefore points to the series.
    CompareTrig(differences, "cos", a, reference::ExtendedCosine(a), CosineByMpfr);
    CompareTrig(differences, "tan", a, reference::ExtendedTangent(a), TangentByMpfr);
  }
  differences.Finish(arguments.size());
}

TEST(DifferentialTest, DegreesToRadiansIsTheReferencesPiOver180) {
  // Compared as text, so that a failure prints both patterns.
  EXPECT_EQ(Bits(reference::DegreesToRadians()), Bits(ToReference(DegreesToRadians())));
}

}  // namespace
}  // namespace orbisan::differential
