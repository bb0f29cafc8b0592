// SPDX-License-Identifier: GPL-3.0-or-later
#include "number_grammar.h"

#include <algorithm>
#include <optional>

namespace orbisan::reference {
namespace {

// Reads a text one character at a time: each is sorted into a class, and a transition table either
// gives the next state or rejects it. The state entered, not the one left, decides what the
// character adds to the result. The first rejection ends the scan and keeps what was gathered so
// far; a text that runs out is accepted only in certain states.
enum class GrammarState { Blanks, Signed, Whole, Fraction, ExponentMark, ExponentSign, ExponentDigits };

enum class CharClass { Blank, Sign, Digit, Point, ExponentLetter, Other };

CharClass Classify(char c) {
  if (c == ' ') return CharClass::Blank;
  if (c == '+' || c == '-') return CharClass::Sign;
  if (c >= '0' && c <= '9') return CharClass::Digit;
  if (c == '.') return CharClass::Point;
  if (c == 'e' || c == 'E') return CharClass::ExponentLetter;
  return CharClass::Other;
}

// The grammar as a transition table; an empty result rejects the character.
std::optional<GrammarState> Next(GrammarState state, CharClass c) {
  using S = GrammarState;
  using C = CharClass;
  switch (state) {
    case S::Blanks:
      if (c == C::Blank) return S::Blanks;
      if (c == C::Sign) return S::Signed;
      // Blanks may only lead: after a sign or digit they are rejected, while "-.5" and even "e5",
      // with no mantissa digit, pass.
      [[fallthrough]];
    case S::Signed:
    case S::Whole:
      if (c == C::Digit) return S::Whole;
      if (c == C::Point) return S::Fraction;
      if (c == C::ExponentLetter) return S::ExponentMark;
      return std::nullopt;
    case S::Fraction:
      if (c == C::Digit) return S::Fraction;
      if (c == C::ExponentLetter) return S::ExponentMark;
      return std::nullopt;
    case S::ExponentMark:
      if (c == C::Sign) return S::ExponentSign;
      [[fallthrough]];
    case S::ExponentSign:
    case S::ExponentDigits:
      if (c == C::Digit) return S::ExponentDigits;
      return std::nullopt;
  }
  return std::nullopt;
}

// A text may end only after the mantissa or after an exponent digit.
bool MayEndIn(GrammarState state) {
  // Fraction is entered by the point itself, so "5." and a lone "." may end here.
  return state == GrammarState::Whole || state == GrammarState::Fraction || state == GrammarState::ExponentDigits;
}

}  // namespace

NumberShape RecogniseNumber(std::string_view text) {
  NumberShape shape;
  GrammarState state = GrammarState::Blanks;
  bool exponentNegative = false;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    const std::optional<GrammarState> next = Next(state, Classify(c));
    if (!next) {
      shape.ErrorPosition = static_cast<std::int64_t>(i) + 1;
      return shape;
    }
    if (*next == GrammarState::Signed) shape.Negative = c == '-';
    if (*next == GrammarState::ExponentSign) exponentNegative = c == '-';
    // The point also leads to Fraction, hence the test: "1.25" gives digits "125" and a count of
    // 2.
    if (*next == GrammarState::Fraction && c != '.') ++shape.DigitsAfterPoint;
    if ((*next == GrammarState::Whole || *next == GrammarState::Fraction) && c != '.') shape.MantissaDigits.push_back(c);
    if (*next == GrammarState::ExponentDigits) {
      // Capping at every digit keeps the next multiplication by ten within 64 bits, however long
      // the exponent.
      shape.Exponent = std::min(shape.Exponent * 10 + (c - '0'), ExponentLimit);
    }
    state = *next;
  }
  if (!MayEndIn(state)) {
    // An empty text gives 1, and "1e" gives 3.
    shape.ErrorPosition = static_cast<std::int64_t>(text.size()) + 1;
    return shape;
  }
  // The sign waits until the end because the cap above bounds only a non-negative value; a
  // rejected "1e-5x" therefore keeps exponent 5.
  if (exponentNegative) shape.Exponent = -shape.Exponent;
  return shape;
}

}  // namespace orbisan::reference
