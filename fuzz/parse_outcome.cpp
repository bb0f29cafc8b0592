#include "parse_outcome.h"

#include <cmath>
#include <limits>

#include "arithmetic_fault.h"
#include "number_grammar.h"
#include "parse_reference.h"
#include "property_check.h"

namespace orbisan::fuzz {
namespace {

constexpr std::int64_t InfiniteScale = 5120;
constexpr std::int64_t ZeroScale = -5120;

std::optional<long double> ScaledMagnitude(long double accumulator, std::int64_t scale) {
  if (scale >= InfiniteScale) return std::numeric_limits<long double>::infinity();
  if (scale <= ZeroScale || accumulator == 0) return 0.0L;
  const long double scaled = ScaledReference(accumulator, scale);
  if (std::isinf(scaled)) return std::nullopt;
  return scaled;
}

}  // namespace

TExpectedParse PredictParse(std::string_view text) {
  const TNumberShape shape = RecogniseNumber(text);
  const TAccumulator accumulator = AccumulateDigits(shape.MantissaDigits);
  TExpectedParse expected;
  expected.ErrorPosition = shape.ErrorPosition;
  if (accumulator.Overflowed) return expected;
  if (shape.ErrorPosition != 0) {
    // Only the sign of a malformed text's value is left open.
    expected.Value = accumulator.Value;
    return expected;
  }
  expected.Value = ScaledMagnitude(accumulator.Value, shape.Exponent - shape.DigitsAfterPoint);
  if (expected.Value && shape.Negative) expected.Value = -*expected.Value;
  return expected;
}

std::optional<TParseResult> ParseOrFault(std::string_view text) {
  try {
    return ParseReal(text);
  } catch (const ArithmeticFault& fault) {
    Require(fault.Kind() == TFaultKind::fkOverflow, "reading a number raises no fault but overflow", text);
    return std::nullopt;
  }
}

}  // namespace orbisan::fuzz
