// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string_view>

#include "entry_fields.h"

namespace orbisan::bench {

// A text as typed into an entry field, with that field's range.
struct RangedText {
  std::string_view Text;
  double Min;
  double Max;
};

// Fields by their number, Edit1 to Edit10.
inline RangedText TypedInto(int field, std::string_view text) {
  const EntryField& entry = EntryFieldNumbered(field);
  return {text, entry.Min, entry.Max};
}

}  // namespace orbisan::bench
