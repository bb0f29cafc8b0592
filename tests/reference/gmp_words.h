// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <gmpxx.h>

#include <cstdint>

namespace orbisan::reference {

// GMP takes and gives integers as unsigned long, which has 32 bits in
// WebAssembly: 64-bit values cross in two 32-bit words, which every target
// carries whole.

inline mpz_class MpzFromUint64(std::uint64_t value) {
  mpz_class result(static_cast<unsigned long>(value >> 32));
  result <<= 32;
  result += static_cast<unsigned long>(value & 0xFFFFFFFFu);
  return result;
}

// The low 64 bits of |value|.
inline std::uint64_t LowUint64(const mpz_class& value) {
  const mpz_class high = abs(value) >> 32;
  const std::uint64_t highWord = mpz_get_ui(high.get_mpz_t()) & 0xFFFFFFFFu;
  const std::uint64_t lowWord = mpz_get_ui(value.get_mpz_t()) & 0xFFFFFFFFu;
  return highWord << 32 | lowWord;
}

// 10^n, for n >= 0.
inline mpz_class PowerOfTen(long n) {
  mpz_class power;
  mpz_ui_pow_ui(power.get_mpz_t(), 10, static_cast<unsigned long>(n));
  return power;
}

}  // namespace orbisan::reference
