// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// What the calculation tests know of the window's entry fields, from the
// form's own tables: each field's initial text and the range it accepts.

#include <stdexcept>
#include <string_view>

#include "form1_design.h"

namespace orbisan::entry_fields {

// The window's entry fields by their numbers (Edit1 is F(e/d,a)).
enum class Entry { FCoefficient = 1, Mass = 2, Diameter = 3, Ratio = 4, TensileStrength = 5, Obliquity = 7,
                   MeanDispersion = 10 };

inline const EntryField& FieldOf(Entry field) { return EntryFieldNumbered(static_cast<int>(field)); }

// Any field's text at start-up, an entry field's or a result field's.
inline std::string_view InitialText(int fieldNumber) { return DesignOf(ControlKind::Field, fieldNumber).Text; }

inline std::string_view InitialText(Entry field) { return InitialText(static_cast<int>(field)); }

}  // namespace orbisan::entry_fields
