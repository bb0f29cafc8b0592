// SPDX-License-Identifier: GPL-3.0-or-later
#include "single_byte_text.h"

namespace orbisan {

std::string SingleByteText(std::u16string_view text) {
  std::string bytes;
  bytes.reserve(text.size());
  for (const char16_t unit : text) bytes.push_back(unit <= 0xFF ? static_cast<char>(unit) : '?');
  return bytes;
}

std::u16string Utf16Text(std::string_view bytes) {
  std::u16string text;
  text.reserve(bytes.size());
  // A plain char may be signed: the byte 0xE9 is U+00E9, not a negative code.
  for (const char byte : bytes) text.push_back(static_cast<unsigned char>(byte));
  return text;
}

}  // namespace orbisan
