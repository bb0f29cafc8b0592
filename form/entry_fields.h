// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The seven entry fields and what each one accepts: the one table that the
// window, its model, the tests, the fuzzers and the benchmarks all read.
// Free of everything but the standard library, like the design rows that
// take their labels and initial texts from it.
#include <array>
#include <stdexcept>

namespace orbisan {

// Where an accepted value goes: the field of the ballistic state of that
// name. An e/d ratio is not kept; it sets the thickness for the diameter of
// the moment.
enum class EntryTarget { FCoefficient, Mass, Diameter, RatioToThickness, TensileStrength, Obliquity, MeanDispersion };

struct EntryField {
  int Number;  // Edit<Number>, which Label<Number> names
  const char* Label;
  const char* InitialText;
  double Min;  // both bounds inclusive
  double Max;
  const char* Message;  // on the status line while the field's text is rejected
  EntryTarget Target;
};

// The two forms "0.1" and ".1" of the same bound are the messages' own.
inline constexpr std::array<EntryField, 7> EntryFields{{
    {1, "F(e/d,a)", "47000", 10000, 90000, "Error out of range (10000-90000).", EntryTarget::FCoefficient},
    {2, "mass", "15", 2, 99, "Error out of range (2-99).", EntryTarget::Mass},
    {3, "diameter", "3.0", 1, 5, "Error out of range (1-5).", EntryTarget::Diameter},
    {4, "e/d", "1.0", 0.1, 5, "Error out of range (0.1-5).", EntryTarget::RatioToThickness},
    {5, "tensile strength", "115000", 90000, 273000, "Error out of range (90000-273000).",
     EntryTarget::TensileStrength},
    {7, "angle", "0", 0, 60, "Error out of range (0-60).", EntryTarget::Obliquity},
    {10, "Mean Dispersion", ".3", 0.1, 30, "Error out of range (.1-30).", EntryTarget::MeanDispersion},
}};

// The entry field Edit<number>, or nullptr for a result field or no field.
constexpr const EntryField* FindEntryField(int number) {
  for (const EntryField& field : EntryFields) {
    if (field.Number == number) return &field;
  }
  return nullptr;
}

// Compared with nullptr, a pointer into the table is no constant expression
// to GCC 12 under -fsanitize=undefined, so this one does without.
constexpr const EntryField& EntryFieldNumbered(int number) {
  for (const EntryField& field : EntryFields) {
    if (field.Number == number) return field;
  }
  throw std::invalid_argument("no entry field has this number");
}

constexpr const EntryField& EntryFieldFor(EntryTarget target) {
  for (const EntryField& field : EntryFields) {
    if (field.Target == target) return field;
  }
  throw std::invalid_argument("no entry field stores there");
}

}  // namespace orbisan
