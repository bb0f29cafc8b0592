// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The columns of a table of cases: those named by the window's labels hold
// the texts typed into its fields and the "Type" chosen; the results follow
// under the labels of the result fields, then the status. Any other column
// is the user's own and is copied through.
#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "entry_fields.h"
#include "form1_design.h"
#include "result_formats.h"

namespace orbisan {

// The result columns in the order written: the limit velocity and the
// thickness, the hardness, then the dispersion's two, each named by the
// label of its field.
inline constexpr std::array<ResultFormat, 5> TableResults{VLimitFormat, ArmorFormat, HardnessFormat,
                                                          DeviationFormat, ZoneFormat};
constexpr std::string_view ResultColumnName(const ResultFormat& result) {
  return DesignOf(ControlKind::Label, result.Field).Text;
}
inline constexpr std::string_view TypeColumnName = DesignOf(ControlKind::RadioGroup, 1).Text;
inline constexpr std::string_view StatusColumnName = "status";

// Where each of the window's inputs stands among the columns; an input no
// column names keeps the window's start-up text.
struct ColumnMap {
  static constexpr std::size_t Absent = static_cast<std::size_t>(-1);
  std::array<std::size_t, EntryFields.size()> Entries;  // by index into EntryFields
  std::size_t Type = Absent;

  ColumnMap() { Entries.fill(Absent); }
};

// The column of an input named exactly so: the index of its entry field in
// EntryFields, EntryFields.size() for "Type", nullopt for another name.
std::optional<std::size_t> InputNamed(std::string_view name);

// The name of an input column that this name is taken to be a misspelling
// of, since a misspelt input would silently keep its start-up text: the same
// letters and digits whatever their case and whatever lies between them
// ("Mass", "F(e/d, a)", "TYPE"), or, for a name of five letters or more, one
// letter added, dropped or changed ("angles", "diamter"). nullopt for a name
// that is exactly one of them, or like none. A result's name may be a
// user's own: "Armour" is a column to copy.
std::optional<std::string_view> LookalikeOf(std::string_view name);

// The map of a header's names; nullopt with error saying what is wrong: a
// misspelt name, an input named twice, a result column's name, or
// F(e/d,a) split in two at its comma for want of quotes.
std::optional<ColumnMap> MapColumns(const std::vector<std::string_view>& names, std::string& error);

}  // namespace orbisan
