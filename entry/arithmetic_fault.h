// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <stdexcept>
#include <string>

namespace orbisan {

enum class FaultKind { fkOverflow, fkDivisionByZero, fkInvalidOperation };

// The one way an arithmetic fault travels from the code that detects it (by
// testing a result, never by a processor trap) to the guard around the
// window's handlers. what() is the text the user is shown, before the guard
// adds its final ".".
class ArithmeticFault : public std::runtime_error {
public:
  explicit ArithmeticFault(FaultKind kind);

  FaultKind Kind() const noexcept { return kind_; }

private:
  FaultKind kind_;
};

// "Floating point overflow", "Floating point division by zero" or
// "Invalid floating point operation".
const char* FaultMessage(FaultKind kind) noexcept;

}  // namespace orbisan
