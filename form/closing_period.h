// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>

namespace orbisan {

// An error box shows its message with a final "." unless the message is
// empty or already ends in "." or a character whose code sorts before it:
// "Floating point overflow" is shown as "Floating point overflow.". For
// single-byte text, whose bytes are character codes 0 to 255.
std::string WithClosingPeriod(std::string message);

}  // namespace orbisan
