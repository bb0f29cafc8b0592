#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include "number_text.h"

namespace orbisan::fuzz {

// What the rules predict for ParseReal: nullopt where they fault.
struct TExpectedParse {
  std::optional<long double> Value;
  std::int64_t ErrorPosition = 0;
};

TExpectedParse PredictParse(std::string_view text);

// ParseReal's answer, or nullopt when it raised the overflow fault. Any
// other fault kind fails the run: reading a number can only overflow.
std::optional<TParseResult> ParseOrFault(std::string_view text);

}  // namespace orbisan::fuzz
