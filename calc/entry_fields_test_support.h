// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// What the calculation tests know of the window's entry fields, looked up
// in this one place: each field's initial text, from the window's design
// rows, and the range the window accepts in it.

#include <array>
#include <stdexcept>
#include <string_view>

#include "form1_design.h"

namespace orbisan::entry_fields {

// The window's entry fields by their numbers (Edit1 is F(e/d,a)).
enum class Entry { FCoefficient = 1, Mass = 2, Diameter = 3, Ratio = 4, TensileStrength = 5, Obliquity = 7,
                   MeanDispersion = 10 };

struct Range {
  Entry Field;
  double Min;
  double Max;
};

// The same ranges as the window's entry rules, which live with the toolkit.
inline constexpr std::array<Range, 7> Ranges{{{Entry::FCoefficient, 10000, 90000},
                                              {Entry::Mass, 2, 99},
                                              {Entry::Diameter, 1, 5},
                                              {Entry::Ratio, 0.1, 5},
                                              {Entry::TensileStrength, 90000, 273000},
                                              {Entry::Obliquity, 0, 60},
                                              {Entry::MeanDispersion, 0.1, 30}}};

inline const Range& RangeOf(Entry field) {
  for (const Range& range : Ranges)
    if (range.Field == field) return range;
  throw std::out_of_range("no range for this field");
}

// Any field's text at start-up, an entry field's or a result field's.
inline std::string_view InitialText(int fieldNumber) {
  for (const ControlDesign& control : Form1Controls)
    if (control.Kind == ControlKind::Field && control.Number == fieldNumber) return control.Text;
  throw std::out_of_range("no field with this number");
}

inline std::string_view InitialText(Entry field) { return InitialText(static_cast<int>(field)); }

}  // namespace orbisan::entry_fields
