// SPDX-License-Identifier: GPL-3.0-or-later
#include "parse_outcome.h"

#include "arithmetic_fault.h"
#include "property_check.h"

namespace orbisan::fuzz {

std::optional<ParseResult> ParseOrFault(std::string_view text) {
  try {
    return ParseReal(text);
  } catch (const ArithmeticFault& fault) {
    // Require aborts on any other kind, so the nullopt below means overflow alone; exceptions of
    // other types pass through to the caller.
    Require(fault.Kind() == FaultKind::fkOverflow, "reading a number raises no fault but overflow", text);
    return std::nullopt;
  }
}

}  // namespace orbisan::fuzz
