// SPDX-License-Identifier: GPL-3.0-or-later
#include "sweep.h"

#include <charconv>
#include <stdexcept>

#include "arithmetic_fault.h"
#include "closing_period.h"
#include "form1_design.h"
#include "number_text.h"
#include "result_formats.h"

namespace orbisan {
namespace {

// Far below 2^64, so that start + index * step cannot overflow for any index
// below the count.
constexpr std::uint64_t LargestUnits = 1'000'000'000'000'000;  // 10^18

// An unsigned decimal held exactly as Digits / 10^Decimals: "2.25" is 225 with 2 decimals, ".5" is
// 5 with 1. ReadDecimal fills it and InUnits brings it to a finer unit, so a range is worked out
// in integers alone.
struct DecimalText {
  std::uint64_t Digits = 0;  // every digit, the point left out
  int Decimals = 0;
};

// Takes digits and at most one point; a sign, an exponent, a blank or a second point gives
// nullopt.
std::optional<DecimalText> ReadDecimal(std::string_view text) {
  DecimalText decimal;
  bool point = false;
  bool digit = false;
  for (char c : text) {
    if (c == '.' && !point) {
      point = true;
      continue;
    }
    if (c < '0' || c > '9') return std::nullopt;
    digit = true;
    // Checked before the multiplication: up to this bound, Digits * 10 + 9 still fits in
    // LargestUnits, so no further digit can wrap the integer.
    if (decimal.Digits > (LargestUnits - 9) / 10) return std::nullopt;
    decimal.Digits = decimal.Digits * 10 + static_cast<std::uint64_t>(c - '0');
    if (point && ++decimal.Decimals > DecimalSteps::MaxDecimals) return std::nullopt;
  }
  // Turns away an empty part and a lone point, in which no digit was met.
  if (!digit) return std::nullopt;
  return decimal;
}

// The decimal's value in units of 10^-decimals, where decimals is at least
// its own.
std::optional<std::uint64_t> InUnits(const DecimalText& decimal, int decimals) {
  std::uint64_t units = decimal.Digits;
  for (int i = decimal.Decimals; i < decimals; ++i) {
    if (units > LargestUnits / 10) return std::nullopt;
    units *= 10;
  }
  return units;
}

}  // namespace

// Splits the text at its two colons, reads the three numbers and scales them to the finest decimal
// among them before comparing any. error is written only on failure.
std::optional<DecimalSteps> DecimalSteps::Read(std::string_view range, std::string& error) {
  const auto first = range.find(':');
  const auto second = first == std::string_view::npos ? first : range.find(':', first + 1);
  if (second == std::string_view::npos || range.find(':', second + 1) != std::string_view::npos) {
    error = "a range is START:STOP:STEP, such as 0:60:1";
    return std::nullopt;
  }
  const std::string_view parts[] = {range.substr(0, first), range.substr(first + 1, second - first - 1),
                                    range.substr(second + 1)};
  DecimalText decimals[3];
  int finest = 0;
  for (int i = 0; i < 3; ++i) {
    const auto read = ReadDecimal(parts[i]);
    if (!read) {
      error = "\"" + std::string(parts[i]) + "\" is not a plain decimal number of at most " +
              std::to_string(MaxDecimals) + " decimals";
      return std::nullopt;
    }
    decimals[i] = *read;
    if (read->Decimals > finest) finest = read->Decimals;
  }
  const auto start = InUnits(decimals[0], finest);
  const auto stop = InUnits(decimals[1], finest);
  const auto step = InUnits(decimals[2], finest);
  if (!start || !stop || !step) {
    error = "the range's numbers are too long";
    return std::nullopt;
  }
  // Must come before the division by the step below.
  if (*step == 0) {
    error = "the step must be greater than 0";
    return std::nullopt;
  }
  if (*stop < *start) {
    error = "the stop must not be below the start";
    return std::nullopt;
  }
  // The division rounds down, so a stop between two points ends the range at the point below it:
  // 0:10:3 gives 10 / 3 + 1 = 4 points, 0, 3, 6 and 9.
  return DecimalSteps(*start, *step, (*stop - *start) / *step + 1, finest);
}

// index must be below Count(); the units then stay at or below the stop.
std::string DecimalSteps::Text(std::uint64_t index) const {
  const std::uint64_t units = start_ + index * step_;
  char digits[24];
  const auto end = std::to_chars(digits, digits + sizeof digits, units).ptr;
  std::string text(digits, end);
  if (decimals_ == 0) return text;
  const auto width = static_cast<std::size_t>(decimals_) + 1;
  // Pads so that a digit stands before the point: 3 units at 1 decimal go from "3" to "03" to
  // "0.3".
  if (text.size() < width) text.insert(0, width - text.size(), '0');
  text.insert(text.size() - static_cast<std::size_t>(decimals_), 1, '.');
  return text;
}

// Any quantity but Angle is taken as the ratio, here and in StandardRange.
const EntryField& SweptField(SweepQuantity quantity) {
  return EntryFieldFor(quantity == SweepQuantity::Angle ? EntryTarget::Obliquity : EntryTarget::RatioToThickness);
}

std::string_view StandardRange(SweepQuantity quantity) {
  return quantity == SweepQuantity::Angle ? AngleSweepRange : RatioSweepRange;
}

SweepPoint SweepPointFor(const TBallisticState& state, SweepQuantity quantity, std::string text) {
  const EntryField& field = SweptField(quantity);
  SweepPoint point;
  point.Input = std::move(text);
  // The check is inside the try as well, since reading a text such as "1e400" can fault before any
  // range is compared.
  try {
    double value = 0;
    bool ok = false;
    ValidateNumber(point.Input, value, ok, field.Min, field.Max);
    if (!ok) {
      point.Gap = field.Message;
      return point;
    }
    TBallisticState typed = state;
    if (quantity == SweepQuantity::Angle) {
      typed.Obliquity = value;
    } else {
      typed.Thickness = ThicknessFor(value, typed.Diameter);
    }
    const double velocity = ComputeVLimit(typed);
    point.VLimit = FormatFixed(velocity, VLimitFormat.Width, VLimitFormat.Decimals);
    point.Armor = FormatFixed(typed.Thickness, ArmorFormat.Width, ArmorFormat.Decimals);
  } catch (const ArithmeticFault& fault) {
    // A fault raised after VLimit was set would otherwise leave a figure beside the Gap.
    point.VLimit.clear();
    point.Armor.clear();
    point.Gap = WithClosingPeriod(fault.what());
  }
  return point;
}

namespace {

std::string Trimmed(const std::string& text) {
  const auto first = text.find_first_not_of(' ');
  return first == std::string::npos ? std::string() : text.substr(first);
}

// The text is the number to two decimals; a chart's mark needs no more.
std::string ShortDecimal(double value) {
  std::string text = Trimmed(FormatFixed(value, 1, 2));
  // Without a point, trailing zeros are part of the number and must stay.
  if (text.find('.') == std::string::npos) return text;
  while (text.back() == '0') text.pop_back();
  // "30.00" loses its zeros and then its point; "0.75" keeps both decimals.
  if (text.back() == '.') text.pop_back();
  return text;
}

}  // namespace

// Unlike SweepPointFor, this checks no typed text: it computes from the state as it is, in range
// or not.
SweepCase CaseOnSweep(const TBallisticState& state, SweepQuantity quantity) {
  const EntryField& field = SweptField(quantity);
  SweepCase place;
  place.At = quantity == SweepQuantity::Angle ? state.Obliquity : state.Thickness / state.Diameter;
  place.AtText = ShortDecimal(place.At);
  // Compares the unrounded value, so AtText may show a bound that At itself lies just outside: a
  // ratio of 5.004 reads "5" yet is out of a range that ends at 5.
  place.InRange = place.At >= field.Min && place.At <= field.Max;
  try {
    place.VLimit = FormatFixed(ComputeVLimit(state), VLimitFormat.Width, VLimitFormat.Decimals);
  } catch (const ArithmeticFault&) {
    place.VLimit.clear();
  }
  // Stands outside the try: the thickness is an input here, so it is shown even where the velocity
  // faults.
  place.Armor = FormatFixed(state.Thickness, ArmorFormat.Width, ArmorFormat.Decimals);
  return place;
}

std::string HeldInputs(const FormModel& model, const TBallisticState& state, SweepQuantity quantity) {
  std::string held;
  auto add = [&held](std::string_view label, const std::string& text) {
    if (!held.empty()) held += ", ";
    held += label;
    held += ' ';
    // The one empty text a field accepts is the angle's, which means 0.
    held += text.empty() ? "0" : text;
  };
  for (EntryTarget target : {EntryTarget::FCoefficient, EntryTarget::Mass, EntryTarget::Diameter}) {
    const EntryField& field = EntryFieldFor(target);
    add(field.Label, model.AcceptedText(field.Number));
  }
  // For the angle the thickness itself is given, not the e/d text, which a later change of
  // diameter leaves behind: e/d 1.0 typed at diameter 3 still means thickness 3 at diameter 4.
  if (quantity == SweepQuantity::Angle) {
    add(DesignOf(ControlKind::Label, ArmorFormat.Field).Text, Trimmed(FormatFixed(state.Thickness, ArmorFormat.Width, ArmorFormat.Decimals)));
  } else {
    const EntryField& angle = EntryFieldFor(EntryTarget::Obliquity);
    add(angle.Label, model.AcceptedText(angle.Number));
  }
  return held;
}

std::vector<SweepPoint> Sweep(const TBallisticState& state, SweepQuantity quantity) {
  std::string error;
  const auto steps = DecimalSteps::Read(StandardRange(quantity), error);
  // The range is one of two constants, so failing to read it is a mistake in the program, not in
  // an input, and is thrown rather than returned.
  if (!steps) throw std::logic_error(error);
  std::vector<SweepPoint> points;
  points.reserve(steps->Count());
  for (std::uint64_t i = 0; i < steps->Count(); ++i) points.push_back(SweepPointFor(state, quantity, steps->Text(i)));
  return points;
}

}  // namespace orbisan
