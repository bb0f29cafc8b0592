// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <cstdint>
#include <random>

namespace orbisan::monkey {

using Random = std::mt19937_64;

// Texts a user might paste or type: numbers near the ranges and the
// overflow limits, spreadsheet rows, other scripts, control characters,
// NUL, half an emoji, and now and then a megabyte of it all.
class MonkeyTexts {
public:
  static constexpr int HugeLength = 1 << 20;

  explicit MonkeyTexts(Random& random) : random_(random) {}

  QString AnyPaste();
  QString NumberLike();
  QString Overflowing();
  QString Huge();
  QChar AnyTypedChar();
  int LongestPaste() const { return longestPaste_; }

private:
  int Below(int bound);
  bool Chance(double probability);
  QChar Unicode();
  QString Plausible();
  QString Mixed(int length);

  Random& random_;
  int longestPaste_ = 0;
};

}  // namespace orbisan::monkey
