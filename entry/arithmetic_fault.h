// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <stdexcept>
#include <string>

namespace orbisan {

enum class FaultKind { fkOverflow, fkDivisionByZero, fkInvalidOperation };

// The one way an arithmetic fault travels from the code that detects it (by
// testing a result, never by a processor trap) to the form's model, which
// makes it the outcome of the change being judged, or to a view's guard
// around its handlers. what() is the fault's message; the error box shows it
// with the final "." that the form's WithClosingPeriod adds.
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
