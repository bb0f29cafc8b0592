// SPDX-License-Identifier: GPL-3.0-or-later
#include <cmath>

#include "arithmetic_fault.h"
#include "number_text.h"

namespace orbisan {
namespace {

double NarrowToDouble(Extended value) {
  const double narrowed = value.ToDouble();
  if (std::isinf(narrowed) && !value.IsInfinite()) throw ArithmeticFault(FaultKind::fkOverflow);
  return narrowed;
}

}  // namespace

void ValidateNumber(std::string_view text, double& value, bool& ok, double min, double max) {
  ok = false;
  value = 0;
  const ParseResult parsed = ParseReal(text);
  // Narrowed before anything else is looked at: a malformed text whose
  // digits already pass the double range faults rather than being rejected.
  const double number = NarrowToDouble(parsed.Value);
  if (text.empty()) {
    ok = min == 0;
    return;
  }
  if (parsed.ErrorPosition != 0 || number < min || number > max) return;
  ok = true;
  value = number;
}

}  // namespace orbisan
