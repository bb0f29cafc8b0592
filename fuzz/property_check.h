// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string_view>

namespace orbisan::fuzz {

// Stops the run with the offending input on stderr; under libFuzzer the
// abort makes it save the input as a crash file that replays the failure.
[[noreturn]] void FailProperty(std::string_view property, std::string_view input);

inline void Require(bool holds, std::string_view property, std::string_view input) {
  if (!holds) FailProperty(property, input);
}

}  // namespace orbisan::fuzz
