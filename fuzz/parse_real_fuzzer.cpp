// SPDX-License-Identifier: GPL-3.0-or-later
// Every byte string is a field text: ParseReal must place its error where
// the grammar says, fault exactly where the digits or the scaling pass the
// extended range, and otherwise give the correctly rounded value.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "mpfr_reference.h"
#include "parse_outcome.h"
#include "property_check.h"

namespace {

using orbisan::fuzz::Require;

bool SameBits(orbisan::Extended a, orbisan::reference::Extended80 b) {
  return a.Bits().SignExponent == b.SignExponent && a.Bits().Significand == b.Significand;
}

void CheckParseReal(std::string_view text) {
  const orbisan::reference::ParseOutcome expected = orbisan::reference::ParseReal(text);
  const std::optional<orbisan::ParseResult> got = orbisan::fuzz::ParseOrFault(text);
  Require(got.has_value() == !expected.OverflowFault, got ? "the overflow fault is missing" : "an overflow fault where none is due", text);
  if (!got) return;

  const auto length = static_cast<std::int64_t>(text.size());
  Require(got->ErrorPosition >= 0 && got->ErrorPosition <= length + 1, "the error position lies in 0 to length + 1", text);
  Require(got->ErrorPosition == expected.ErrorPosition, "the error position is the grammar's", text);
  if (expected.ErrorPosition != 0) {
    const orbisan::Extended unsigned_value = got->Value.SignBit() ? -got->Value : got->Value;
    Require(SameBits(unsigned_value, expected.Value), "a malformed text yields its digits unscaled", text);
    return;
  }
  Require(SameBits(got->Value, expected.Value), "the value is the exact one rounded once to extended", text);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  CheckParseReal(std::string_view(reinterpret_cast<const char*>(data), size));
  return 0;
}
