// SPDX-License-Identifier: GPL-3.0-or-later
#include "monkey_texts.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace orbisan::monkey {
namespace {

constexpr std::array<const char*, 14> Fragments = {
    "1e400", "1e4932", "1.2e4932", "1e6000", "-1e6000", "0e6000", "e5", "-.", "60.0000000000000001",
    "0.099999999999999999", "1.7976931348623157e308", "1.7976931348623159e308", "9e4", "47000"};

}  // namespace

int MonkeyTexts::Below(int bound) { return std::uniform_int_distribution<int>(0, bound - 1)(random_); }

bool MonkeyTexts::Chance(double probability) { return std::bernoulli_distribution(probability)(random_); }

// A plain number somewhere around one of the fields' ranges, so that a fair
// share of the edits is accepted and changes the state.
QString MonkeyTexts::Plausible() {
  static constexpr std::array<double, 6> Scales = {1, 5, 60, 100, 100000, 300000};
  const double value = std::uniform_real_distribution<double>(0, Scales[static_cast<std::size_t>(Below(Scales.size()))])(random_);
  return QString::number(value, 'f', Below(4));
}

QString MonkeyTexts::NumberLike() {
  if (Chance(0.4)) return Plausible();
  if (Chance(0.2)) return QString::fromLatin1(Fragments[static_cast<std::size_t>(Below(Fragments.size()))]);
  static const QString Alphabet = QStringLiteral("0123456789012345678901234567890123456789..+-eE  ");
  QString text;
  for (int length = Below(14); length > 0; --length) text.append(Alphabet.at(Below(Alphabet.size())));
  return text;
}

// Digit strings from just past the double range to past the extended one,
// sometimes spoiled after the digits so that only the narrowing can fault.
QString MonkeyTexts::Overflowing() {
  const int digits = Chance(0.7) ? 300 + Below(30) : 4920 + Below(30);
  QString text(QLatin1Char('1'));
  for (int i = 1; i < digits; ++i) text.append(QLatin1Char(static_cast<char>('0' + Below(10))));
  if (Chance(0.3)) text.append(QLatin1Char('x'));
  return text;
}

QChar MonkeyTexts::Unicode() {
  switch (Below(6)) {
    case 0:
      return QChar(static_cast<char16_t>(Below(0x20)));  // control characters and NUL
    case 1:
      return QChar(static_cast<char16_t>(0x80 + Below(0x80)));  // the Latin-1 upper half
    case 2:
      return QChar(static_cast<char16_t>(0x400 + Below(0x100)));  // Cyrillic
    case 3:
      return QChar(static_cast<char16_t>(0x4E00 + Below(0x5000)));  // CJK
    case 4:
      return QChar(static_cast<char16_t>(0xD800 + Below(0x800)));  // half of a surrogate pair
    default:
      return QChar(static_cast<char16_t>(0x20 + Below(0x5F)));  // printable ASCII
  }
}

QString MonkeyTexts::Mixed(int length) {
  QString text;
  text.reserve(length);
  while (text.size() < length) {
    switch (Below(4)) {
      case 0:
        text.append(NumberLike());
        break;
      case 1:
        text.append(QLatin1Char('\t'));
        break;
      case 2:
        text.append(QStringLiteral("\U0001F600"));  // an emoji, two UTF-16 units
        break;
      default:
        text.append(Unicode());
        break;
    }
  }
  text.truncate(length);
  return text;
}

QString MonkeyTexts::Huge() {
  // Lengths spread evenly on a log scale up to a megabyte; half of them are
  // all digits, so that the number reader itself sees megabyte texts.
  const int length = static_cast<int>(std::exp2(std::uniform_real_distribution<double>(10, 20)(random_)));
  if (Chance(0.5)) return Mixed(length);
  QString digits(length, QLatin1Char('0'));
  for (QChar& digit : digits) digit = QLatin1Char(static_cast<char>('0' + Below(10)));
  if (Chance(0.5)) digits[0] = QLatin1Char('.');
  return digits;
}

QString MonkeyTexts::AnyPaste() {
  const int kind = Below(100);
  QString text;
  if (kind < 45) {
    text = NumberLike();
  } else if (kind < 55) {
    text = Overflowing();
  } else if (kind < 58) {
    text = Huge();
  } else if (kind < 90) {
    text = Mixed(1 + Below(40));
  }
  longestPaste_ = std::max(longestPaste_, static_cast<int>(text.size()));
  return text;
}

QChar MonkeyTexts::AnyTypedChar() {
  if (Chance(0.6)) {
    static const QString Keys = QStringLiteral("0123456789.+-eE ");
    return Keys.at(Below(Keys.size()));
  }
  return Unicode();
}

}  // namespace orbisan::monkey
