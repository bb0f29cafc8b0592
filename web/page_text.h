// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>

namespace orbisan {

// The number rules read single-byte text, and a browser hands over UTF-16.
// As in the desktop window, every UTF-16 unit becomes exactly one byte, so
// that a text keeps its length in characters: a unit up to U+00FF becomes
// that byte, any other (a surrogate half too) becomes '?', which no number
// accepts.
std::string SingleByteText(const std::u16string& text);

}  // namespace orbisan
