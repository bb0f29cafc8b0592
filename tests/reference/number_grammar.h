// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace orbisan::reference {

// What a reader of the number rules expects of a text, worked out by a
// state machine that shares no code with the parser under test: where the
// text goes wrong, and the sign, digits and exponent met on the way.
struct NumberShape {
  // 0 for a number, else the 1-based position of the first unacceptable
  // character, or length + 1 when the text ends too early.
  std::int64_t ErrorPosition = 0;
  bool Negative = false;
  // Every mantissa digit met before the text ended or went wrong, both
  // sides of the point, in order.
  std::string MantissaDigits;
  std::int64_t DigitsAfterPoint = 0;
  // Held within +-ExponentLimit: anything beyond gives the same result.
  std::int64_t Exponent = 0;
};

inline constexpr std::int64_t ExponentLimit = std::int64_t{1} << 50;

NumberShape RecogniseNumber(std::string_view text);

}  // namespace orbisan::reference
