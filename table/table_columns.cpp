// SPDX-License-Identifier: GPL-3.0-or-later
#include "table_columns.h"

namespace orbisan {
namespace {

// Letters in lower case and digits, nothing else.
std::string Folded(std::string_view name) {
  // The tests below look at the original c, so a capital is pushed once, by the first of them: 'M'
  // fails the lower-case range of the second. "F(e/d, a)" comes out as "feda", and a name of
  // punctuation alone as "".
  std::string folded;
  for (char c : name) {
    if (c >= 'A' && c <= 'Z') folded.push_back(static_cast<char>(c - 'A' + 'a'));
    if ((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9')) folded.push_back(c);
  }
  return folded;
}

// At most one letter added, dropped or changed.
bool OneEditApart(std::string_view one, std::string_view other) {
  // From here on one is the shorter, so a dropped letter and an added one are the same case.
  if (one.size() > other.size()) std::swap(one, other);
  if (other.size() - one.size() > 1) return false;
  std::size_t i = 0;
  while (i < one.size() && one[i] == other[i]) ++i;
  // Skips the first differing letter on both sides and compares the rest. For equal names i is
  // already the size, and adding 1 would make substr throw.
  if (one.size() == other.size()) return one.substr(i + (i < one.size())) == other.substr(i + (i < other.size()));
  // Leaves out the longer name's extra letter: "diamter" and "diameter" part at index 4, and "ter"
  // equals "ter".
  return one.substr(i) == other.substr(i + 1);
}

std::vector<std::string_view> InputNames() {
  std::vector<std::string_view> names;
  for (const EntryField& field : EntryFields) names.push_back(field.Label);
  names.push_back(TypeColumnName);
  return names;
}

}  // namespace

std::optional<std::size_t> InputNamed(std::string_view name) {
  for (std::size_t i = 0; i < EntryFields.size(); ++i) {
    if (name == EntryFields[i].Label) return i;
  }
  if (name == TypeColumnName) return EntryFields.size();
  return std::nullopt;
}

std::optional<std::string_view> LookalikeOf(std::string_view name) {
  if (InputNamed(name)) return std::nullopt;
  const std::string folded = Folded(name);
  // A blank column, or one named "--", is the user's own.
  if (folded.empty()) return std::nullopt;
  for (std::string_view candidate : InputNames()) {
    const std::string target = Folded(candidate);
    // The length that counts is the folded input name's: "angle" has five and tolerates a slip,
    // "mass" and "Type" have four and do not.
    if (folded == target || (target.size() >= 5 && OneEditApart(folded, target))) return candidate;
  }
  return std::nullopt;
}

std::optional<ColumnMap> MapColumns(const std::vector<std::string_view>& names, std::string& error) {
  // A label with a comma, F(e/d,a), written without quotes falls apart
  // into two columns.
  for (const EntryField& field : EntryFields) {
    // This pass comes first because the main loop would take the halves "F(e/d" and "a)" for
    // columns to copy, leaving the input silently absent.
    const std::string_view label = field.Label;
    const auto comma = label.find(',');
    if (comma == std::string_view::npos) continue;
    for (std::size_t column = 0; column + 1 < names.size(); ++column) {
      if (names[column] == label.substr(0, comma) && names[column + 1] == label.substr(comma + 1)) {
        error = "the column name " + std::string(label) + " holds a comma: write it in quotes, \"" +
                std::string(label) + "\"";
        return std::nullopt;
      }
    }
  }
  ColumnMap map;
  for (std::size_t column = 0; column < names.size(); ++column) {
    const std::string_view name = names[column];
    const std::string quoted = "\"" + std::string(name) + "\"";
    if (const auto input = InputNamed(name)) {
      // Type lies outside Entries, so InputNamed's index EntryFields.size() must not be used to
      // subscript it.
      std::size_t& place = *input < EntryFields.size() ? map.Entries[*input] : map.Type;
      if (place != ColumnMap::Absent) {
        // Columns are counted from 1 in messages, from 0 in the map.
        error = "column " + quoted + " is named twice, as columns " + std::to_string(place + 1) + " and " +
                std::to_string(column + 1);
        return std::nullopt;
      }
      place = column;
      continue;
    }
    for (const ResultFormat& result : TableResults) {
      if (name == ResultColumnName(result)) {
        error = "column " + quoted + " has the name of a result, which orbisan-table adds itself";
        return std::nullopt;
      }
    }
    if (name == StatusColumnName) {
      error = "column " + quoted + " has the name of the status, which orbisan-table adds itself";
      return std::nullopt;
    }
    if (const auto lookalike = LookalikeOf(name)) {
      error = "unknown column " + quoted + ": did you mean \"" + std::string(*lookalike) + "\"?";
      return std::nullopt;
    }
  }
  return map;
}

}  // namespace orbisan
