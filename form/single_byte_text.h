// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>
#include <string_view>

namespace orbisan {

// The form reads and writes single-byte text, where a toolkit or a browser
// holds UTF-16. Every UTF-16 unit becomes exactly one byte, so that a text
// keeps its length in characters and a rejected character's position still
// counts characters: a unit up to U+00FF becomes the byte of its code, any
// other (a surrogate half too) becomes '?', which no number accepts.
std::string SingleByteText(std::u16string_view text);

// The other way, for what the form shows: each byte is the character of its
// own code, U+0000 to U+00FF.
std::u16string Utf16Text(std::string_view bytes);

}  // namespace orbisan
