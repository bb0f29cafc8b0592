#include "arithmetic_fault.h"

namespace orbisan {

const char* FaultMessage(TFaultKind kind) noexcept {
  switch (kind) {
    case TFaultKind::fkOverflow:
      return "Floating point overflow";
    case TFaultKind::fkDivisionByZero:
      return "Floating point division by zero";
    case TFaultKind::fkInvalidOperation:
      return "Invalid floating point operation";
  }
  return "Invalid floating point operation";
}

ArithmeticFault::ArithmeticFault(TFaultKind kind) : std::runtime_error(FaultMessage(kind)), kind_(kind) {}

}  // namespace orbisan
