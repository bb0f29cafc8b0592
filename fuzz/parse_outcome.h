// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <optional>
#include <string_view>

#include "number_text.h"

namespace orbisan::fuzz {

// ParseReal's answer, or nullopt when it raised the overflow fault. Any
// other fault kind fails the run: reading a number can only overflow.
std::optional<ParseResult> ParseOrFault(std::string_view text);

}  // namespace orbisan::fuzz
