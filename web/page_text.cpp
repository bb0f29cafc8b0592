// SPDX-License-Identifier: GPL-3.0-or-later
#include "page_text.h"

namespace orbisan {

// Narrows UTF-16 text in one pass, judging each unit alone, with no surrogate pairing.
std::string SingleByteText(const std::u16string& text) {
  std::string bytes;
  bytes.reserve(text.size());
  // Without the range check the cast would keep just the low byte, turning U+0131 into '1'.
  for (const char16_t unit : text) bytes.push_back(unit <= 0xFF ? static_cast<char>(unit) : '?');
  return bytes;
}

}  // namespace orbisan
