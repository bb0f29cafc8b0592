// SPDX-License-Identifier: GPL-3.0-or-later
#include "property_check.h"

#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "test_bits.h"

namespace orbisan::fuzz {
namespace {

// Printable, on one line, and short enough to read even for a 1 MB input.
std::string Escaped(std::string_view input) {
  // Counts input bytes, not characters written: an escaped byte takes four, so the quoted part can
  // reach 640.
  constexpr std::size_t Shown = 160;
  std::string out = "\"";
  for (std::size_t i = 0; i < input.size() && i < Shown; ++i) {
    const auto byte = static_cast<unsigned char>(input[i]);
    // Quotes and backslashes are escaped as well, so a backslash in the output can only begin an
    // escape: a"b prints as a\x22b.
    if (byte >= 0x20 && byte < 0x7f && byte != '"' && byte != '\\') {
      out.push_back(static_cast<char>(byte));
    } else {
      out += "\\x";
      out += HexDigits(byte, 2);
    }
  }
  out.push_back('"');
  if (input.size() > Shown) {
    // Room for the 20 digits of a 64-bit size; to_chars adds no terminator, hence the end pointer.
    char count[24];
    const auto end = std::to_chars(count, std::end(count), input.size()).ptr;
    out += "... (" + std::string(count, end) + " bytes)";
  }
  return out;
}

}  // namespace

void FailProperty(std::string_view property, std::string_view input) {
  const std::string message = "property violated: " + std::string(property) + "\ninput: " + Escaped(input) + "\n";
  std::fputs(message.c_str(), stderr);
  std::fflush(stderr);
  std::abort();
}

}  // namespace orbisan::fuzz
