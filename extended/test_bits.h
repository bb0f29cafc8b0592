// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <cstring>
#include <string>

#include "extended_bits.h"

// Failure messages show numbers as their bit patterns: a decimal rendering
// would hide the last-bit differences these tests are about. Plain C++ beside
// the extended type, the lowest of the libraries, so that every unit test
// above it, the differential test and the fuzz checks share it.

// The low `digits` hexadecimal digits of value, most significant first.
inline std::string HexDigits(std::uint64_t value, int digits) {
  std::string text(static_cast<std::size_t>(digits), '0');
  for (int i = digits - 1; i >= 0; --i, value >>= 4) text[static_cast<std::size_t>(i)] = "0123456789abcdef"[value & 15];
  return text;
}

inline std::string DoubleBits(double x) {
  std::uint64_t bits;
  std::memcpy(&bits, &x, sizeof bits);
  std::string text = "0x";
  text += HexDigits(bits, 16);
  return text;
}

// Sign and exponent, then the 64-bit significand with its explicit integer bit.
inline std::string ExtendedText(orbisan::ExtendedBits bits) {
  std::string text = "0x";
  text += HexDigits(bits.SignExponent, 4);
  text += ':';
  text += HexDigits(bits.Significand, 16);
  return text;
}
