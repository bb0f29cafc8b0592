#include "number_grammar.h"

#include <algorithm>
#include <optional>

namespace orbisan::reference {
namespace {

enum class TState { Blanks, Signed, Whole, Fraction, ExponentMark, ExponentSign, ExponentDigits };

enum class TCharClass { Blank, Sign, Digit, Point, ExponentLetter, Other };

TCharClass Classify(char c) {
  if (c == ' ') return TCharClass::Blank;
  if (c == '+' || c == '-') return TCharClass::Sign;
  if (c >= '0' && c <= '9') return TCharClass::Digit;
  if (c == '.') return TCharClass::Point;
  if (c == 'e' || c == 'E') return TCharClass::ExponentLetter;
  return TCharClass::Other;
}

// The grammar as a transition table; an empty result rejects the character.
std::optional<TState> Next(TState state, TCharClass c) {
  using S = TState;
  using C = TCharClass;
  switch (state) {
    case S::Blanks:
      if (c == C::Blank) return S::Blanks;
      if (c == C::Sign) return S::Signed;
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
bool MayEndIn(TState state) {
  return state == TState::Whole || state == TState::Fraction || state == TState::ExponentDigits;
}

}  // namespace

TNumberShape RecogniseNumber(std::string_view text) {
  TNumberShape shape;
  TState state = TState::Blanks;
  bool exponentNegative = false;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    const std::optional<TState> next = Next(state, Classify(c));
    if (!next) {
      shape.ErrorPosition = static_cast<std::int64_t>(i) + 1;
      return shape;
    }
    if (*next == TState::Signed) shape.Negative = c == '-';
    if (*next == TState::ExponentSign) exponentNegative = c == '-';
    if (*next == TState::Fraction && c != '.') ++shape.DigitsAfterPoint;
    if ((*next == TState::Whole || *next == TState::Fraction) && c != '.') shape.MantissaDigits.push_back(c);
    if (*next == TState::ExponentDigits) {
      shape.Exponent = std::min(shape.Exponent * 10 + (c - '0'), ExponentLimit);
    }
    state = *next;
  }
  if (!MayEndIn(state)) {
    shape.ErrorPosition = static_cast<std::int64_t>(text.size()) + 1;
    return shape;
  }
  if (exponentNegative) shape.Exponent = -shape.Exponent;
  return shape;
}

}  // namespace orbisan::reference
