#pragma once

#include <cstdint>
#include <cstring>
#include <string>

// Failure messages show numbers as their bit patterns: a decimal rendering
// would hide the last-bit differences these tests are about.
inline std::string DoubleBits(double x) {
  std::uint64_t bits;
  std::memcpy(&bits, &x, sizeof bits);
  static const char hex[] = "0123456789abcdef";
  std::string text = "0x";
  for (int shift = 60; shift >= 0; shift -= 4) text.push_back(hex[(bits >> shift) & 15]);
  return text;
}

inline std::string ExtendedBits(long double x) {
  unsigned char bytes[10];
  std::memcpy(bytes, &x, sizeof bytes);
  static const char hex[] = "0123456789abcdef";
  std::string text = "0x";
  for (int i = 9; i >= 0; --i) {
    text.push_back(hex[bytes[i] >> 4]);
    text.push_back(hex[bytes[i] & 15]);
    if (i == 8) text.push_back(':');
  }
  return text;
}
