// SPDX-License-Identifier: GPL-3.0-or-later
// The first byte picks a range: one of the seven fields' or, from the next
// sixteen bytes, any finite one; the rest is the text. ValidateNumber must
// fault exactly where the reading or the narrowing overflows, accept exactly
// the numbers whose double lies in the range, and store that double.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>
#include <utility>

#include "arithmetic_fault.h"
#include "entry_fields.h"
#include "mpfr_reference.h"
#include "number_text.h"
#include "property_check.h"

namespace {

using orbisan::fuzz::Require;

struct Range {
  double Min;
  double Max;
};

constexpr std::size_t BoundBytes = 2 * sizeof(double);

double FiniteFromBits(const std::uint8_t* bytes) {
  double value;
  std::memcpy(&value, bytes, sizeof value);
  return std::isfinite(value) ? value : 0.0;
}

bool SameDouble(double a, double b) { return a == b && std::signbit(a) == std::signbit(b); }

struct Verdict {
  bool Faulted = false;
  bool Ok = false;
  double Value = 0;
};

Verdict Predict(std::string_view text, Range range) {
  const orbisan::reference::ValidateOutcome expected = orbisan::reference::ValidateNumber(text, range.Min, range.Max);
  return {expected.OverflowFault, expected.Ok, expected.Value};
}

Verdict Validate(std::string_view text, Range range) {
  // Deliberately wrong starting values: both outputs must be written.
  Verdict verdict{false, true, 12345.0};
  try {
    orbisan::ValidateNumber(text, verdict.Value, verdict.Ok, range.Min, range.Max);
  } catch (const orbisan::ArithmeticFault& fault) {
    Require(fault.Kind() == orbisan::FaultKind::fkOverflow, "validation raises no fault but overflow", text);
    verdict.Faulted = true;
  }
  return verdict;
}

void CheckValidateNumber(std::string_view text, Range range) {
  const Verdict expected = Predict(text, range);
  const Verdict got = Validate(text, range);
  Require(got.Faulted == expected.Faulted, got.Faulted ? "an overflow fault where none is due" : "the overflow fault is missing", text);
  Require(!got.Ok || !got.Faulted, "a faulting text is not accepted", text);
  Require(got.Ok == expected.Ok, expected.Ok ? "a number in range is rejected" : "a text is accepted against the rules", text);
  Require(SameDouble(got.Value, expected.Value), "the value is the narrowed parse when accepted, else 0", text);
  if (got.Ok && !text.empty()) {
    Require(got.Value >= range.Min && got.Value <= range.Max, "an accepted value lies in its range", text);
    Require(SameDouble(got.Value, orbisan::ParseReal(text).Value.ToDouble()), "an accepted value equals the narrowed parse", text);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const std::uint8_t selector = data[0];
  ++data;
  --size;
  Range range;
  // The corpus's first bytes chose the fields in the table's order.
  if (selector < orbisan::EntryFields.size()) {
    range = {orbisan::EntryFields[selector].Min, orbisan::EntryFields[selector].Max};
  } else {
    if (size < BoundBytes) return 0;
    range = {FiniteFromBits(data), FiniteFromBits(data + sizeof(double))};
    if (range.Min > range.Max) std::swap(range.Min, range.Max);
    data += BoundBytes;
    size -= BoundBytes;
  }
  CheckValidateNumber(std::string_view(reinterpret_cast<const char*>(data), size), range);
  return 0;
}
