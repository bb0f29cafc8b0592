// SPDX-License-Identifier: GPL-3.0-or-later
#include "single_byte_text.h"

namespace orbisan {

// Converts text between UTF-16, UTF-8 and one byte per character. Both ways into bytes put '?' for
// what a byte cannot hold, so that SingleByteTextOfUtf8 yields from UTF-8 what SingleByteText
// yields from the same characters in UTF-16.
std::string SingleByteText(std::u16string_view text) {
  std::string bytes;
  bytes.reserve(text.size());
  for (const char16_t unit : text) bytes.push_back(unit <= 0xFF ? static_cast<char>(unit) : '?');
  return bytes;
}

void SingleByteTextOfUtf8(std::string_view utf8, std::string& text) {
  text.clear();
  for (std::size_t i = 0; i < utf8.size();) {
    const auto lead = static_cast<unsigned char>(utf8[i]);
    std::size_t length = 1;
    if (lead >= 0xC2 && lead <= 0xDF) length = 2;
    if (lead >= 0xE0 && lead <= 0xEF) length = 3;
    if (lead >= 0xF0 && lead <= 0xF4) length = 4;
    std::size_t continued = 1;
    while (continued < length && i + continued < utf8.size() &&
           (static_cast<unsigned char>(utf8[i + continued]) & 0xC0) == 0x80) {
      ++continued;
    }
    if (lead < 0x80) {
      text.push_back(static_cast<char>(lead));
    } else if (continued < length || length == 1) {
      // A cut-short sequence gives one '?' and skips just the bytes that fitted, so the byte that
      // broke it is read afresh: E2 82 35 gives "?5".
      text.push_back('?');
      length = continued;
    } else if (length == 2 && lead <= 0xC3) {
      // Leads C2 and C3 cover U+0080 to U+00FF: C3 A9 gives 3 << 6 | 0x29 = 0xE9.
      text.push_back(static_cast<char>(((lead & 0x1F) << 6) | (static_cast<unsigned char>(utf8[i + 1]) & 0x3F)));
    } else {
      text.append(length == 4 ? 2 : 1, '?');  // a pair of UTF-16 units past U+FFFF
    }
    i += length;
  }
}

std::u16string Utf16Text(std::string_view bytes) {
  std::u16string text;
  text.reserve(bytes.size());
  // A plain char may be signed: the byte 0xE9 is U+00E9, not a negative code.
  for (const char byte : bytes) text.push_back(static_cast<unsigned char>(byte));
  return text;
}

}  // namespace orbisan
