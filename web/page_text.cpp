// SPDX-License-Identifier: GPL-3.0-or-later
#include "page_text.h"

namespace orbisan {

std::string SingleByteText(const std::u16string& text) {
  std::string bytes;
  bytes.reserve(text.size());
  for (const char16_t unit : text) bytes.push_back(unit <= 0xFF ? static_cast<char>(unit) : '?');
  return bytes;
}

std::u16string PageText(const std::string& bytes) {
  std::u16string text;
  text.reserve(bytes.size());
  for (const char byte : bytes) text.push_back(static_cast<char16_t>(static_cast<unsigned char>(byte)));
  return text;
}

}  // namespace orbisan
