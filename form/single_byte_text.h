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

// The same bytes from UTF-8, as the same characters typed into a field
// would give: one byte for a character up to U+00FF, '?' for any other,
// two for one past U+FFFF (a UTF-16 pair), and '?' for each byte that is
// no part of a well-formed character. Into text, whose buffer is reused.
void SingleByteTextOfUtf8(std::string_view utf8, std::string& text);

// The other way, for what the form shows: each byte is the character of its
// own code, U+0000 to U+00FF.
std::u16string Utf16Text(std::string_view bytes);

}  // namespace orbisan
