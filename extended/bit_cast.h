// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstring>
#include <type_traits>

namespace orbisan {

// The bits of one trivially copyable value read as another of the same
// size. The WebAssembly build's standard library has no std::bit_cast; a
// copy through memory is what it would do, and compilers make it a move
// between registers.
template <class To, class From>
To BitCast(const From& from) {
  static_assert(sizeof(To) == sizeof(From), "a bit cast keeps the size");
  static_assert(std::is_trivially_copyable_v<To> && std::is_trivially_copyable_v<From>);
  To to;
  std::memcpy(&to, &from, sizeof to);
  return to;
}

}  // namespace orbisan
