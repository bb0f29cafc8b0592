// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <clocale>
#include <cstring>
#include <string>

#include "number_text.h"

namespace orbisan {
namespace {

// A desktop session sets the process locale from the environment; a comma
// locale must change no text in or out.
TEST(NumberTexts, IgnoreTheProcessLocale) {
  const char* const names[] = {"de_DE.UTF-8", "de_DE.utf8"};
  const char* chosen = nullptr;
  for (const char* name : names) {
    if (std::setlocale(LC_ALL, name) != nullptr) {
      chosen = name;
      break;
    }
  }
  if (chosen == nullptr) GTEST_SKIP() << "de_DE.UTF-8 is not generated on this machine";
  // WebAssembly's C library accepts any locale name and keeps the point.
  if (std::strcmp(std::localeconv()->decimal_point, ",") != 0) {
    std::setlocale(LC_ALL, "C");
    GTEST_SKIP() << chosen << " has no decimal comma in this C library";
  }

  EXPECT_EQ(ParseReal("1.5").Value.ToDouble(), 1.5);
  EXPECT_EQ(ParseReal("1,5").ErrorPosition, 2);
  double value = 0;
  bool ok = false;
  ValidateNumber("2.5", value, ok, 2, 99);
  EXPECT_TRUE(ok);
  EXPECT_EQ(value, 2.5);
  EXPECT_EQ(FormatFixed(1516.9184772645715, 4, 0), "1517");
  EXPECT_EQ(FormatFixed(0.125, 3, 2), "0.13");
  EXPECT_EQ(FormatFixed(123456.5, 12, 3), "  123456.500");
  std::setlocale(LC_ALL, "C");
}

}  // namespace
}  // namespace orbisan
