// SPDX-License-Identifier: GPL-3.0-or-later
// Writes ROWS random valid cases for orbisan-table as CSV on standard
// output: every input in its field's range, typed as people type them (a
// few decimals), the Type in turn Distance, Minutes, Mils.
//
//   table_cases ROWS [SEED]
#include <charconv>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <random>
#include <string>

#include "entry_fields.h"
#include "form1_design.h"
#include "number_text.h"

namespace orbisan {
namespace {

// The decimals each input is typed with, in the order of EntryFields:
// F(e/d,a), mass, diameter, e/d, tensile strength, angle, Mean Dispersion.
constexpr int Decimals[] = {0, 2, 3, 2, 0, 1, 2};
static_assert(std::size(Decimals) == EntryFields.size());

class CaseWriter {
public:
  explicit CaseWriter(std::uint64_t seed) : engine_(seed) {}

  void Header() {
    std::string header;
    for (const EntryField& field : EntryFields) {
      // F(e/d,a) holds a comma.
      const bool quoted = std::strchr(field.Label, ',') != nullptr;
      header.append(quoted ? "\"" : "").append(field.Label).append(quoted ? "\"," : ",");
    }
    header.append(DesignOf(ControlKind::RadioGroup, 1).Text).append("\n");
    std::fputs(header.c_str(), stdout);
  }

  void Row(std::uint64_t index) {
    std::string row;
    for (std::size_t f = 0; f < EntryFields.size(); ++f) row.append(Text(EntryFields[f], Decimals[f])).append(",");
    row.append(Form1TypeItems[index % Form1TypeItems.size()]).append("\n");
    std::fwrite(row.data(), 1, row.size(), stdout);
  }

private:
  // A text the field accepts; one whose rounding left the range is drawn again.
  std::string Text(const EntryField& field, int decimals) {
    for (;;) {
      const double unit = static_cast<double>(engine_() >> 11) * 0x1p-53;
      char text[32];
      const auto end = std::to_chars(text, text + sizeof text, field.Min + (field.Max - field.Min) * unit,
                                     std::chars_format::fixed, decimals)
                           .ptr;
      double value = 0;
      bool ok = false;
      ValidateNumber(std::string_view(text, static_cast<std::size_t>(end - text)), value, ok, field.Min, field.Max);
      if (ok) return std::string(text, end);
    }
  }

  std::mt19937_64 engine_;
};

}  // namespace
}  // namespace orbisan

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fputs("usage: table_cases ROWS [SEED]\n", stderr);
    return 2;
  }
  std::uint64_t rows = 0;
  std::uint64_t seed = 20261218;
  std::from_chars(argv[1], argv[1] + std::strlen(argv[1]), rows);
  if (argc > 2) std::from_chars(argv[2], argv[2] + std::strlen(argv[2]), seed);
  static char buffer[1 << 16];
  std::setvbuf(stdout, buffer, _IOFBF, sizeof buffer);
  orbisan::CaseWriter writer(seed);
  writer.Header();
  for (std::uint64_t i = 0; i < rows; ++i) writer.Row(i);
  return std::fflush(stdout) == 0 ? 0 : 1;
}
