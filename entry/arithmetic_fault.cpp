// SPDX-License-Identifier: GPL-3.0-or-later
#include "arithmetic_fault.h"

namespace orbisan {

// Turns a fault's kind into the fixed text that ArithmeticFault's constructor passes on as what().
const char* FaultMessage(FaultKind kind) noexcept {
  switch (kind) {
    case FaultKind::fkOverflow:
      return "Floating point overflow";
    case FaultKind::fkDivisionByZero:
      return "Floating point division by zero";
    case FaultKind::fkInvalidOperation:
      return "Invalid floating point operation";
  }
  // Reached only when kind holds a value outside the three enumerators.
  return "Invalid floating point operation";
}

ArithmeticFault::ArithmeticFault(FaultKind kind) : std::runtime_error(FaultMessage(kind)), kind_(kind) {}

}  // namespace orbisan
