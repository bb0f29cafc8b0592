// SPDX-License-Identifier: GPL-3.0-or-later
#include "single_byte_text.h"

namespace orbisan {

// Narrows a Qt string unit by unit: U+00E9 becomes byte 0xE9, while each half of a surrogate pair
// becomes '?'.
std::string SingleByteText(const QString& text) {
  std::string bytes;
  bytes.reserve(static_cast<std::size_t>(text.size()));
  for (const QChar unit : text) {
    const char16_t code = unit.unicode();
    bytes.push_back(code <= 0xFF ? static_cast<char>(code) : '?');
  }
  return bytes;
}

}  // namespace orbisan
