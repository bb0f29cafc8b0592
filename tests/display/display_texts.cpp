// SPDX-License-Identifier: GPL-3.0-or-later
// Prints what the window would show for many random valid entries: each line
// holds the entry texts and the result texts of one calculation, typed into
// the window's form and computed by its buttons, the texts in the form's
// result formats. Two builds that must agree (native and portable extended
// arithmetic, two processors) print identical files.
//
//   display_texts CASES [SEED [bits]]   CASES entries per calculation; with
//                                       "bits", each result's double as well
//   display_texts CASES SEED table IN OUT
//                                       CASES whole cases as CSV for
//                                       orbisan-table in IN, and in OUT what
//                                       it must write for them: each typed
//                                       into a fresh form in tab order, Type
//                                       chosen, Run and Compute pressed
//
// The entries are typed texts: values with a few decimals, as people type
// them, and doubles written out in full, read back through ValidateNumber.

#include <charconv>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <initializer_list>
#include <random>
#include <string>
#include <vector>

#include "ballistic_state.h"
#include "decimal_text.h"
#include "entry_fields.h"
#include "form1_design.h"
#include "form_model.h"
#include "hardness.h"
#include "result_formats.h"

namespace orbisan {
namespace {

bool PrintBits = false;

// The results' bits, for comparing builds below the display's rounding.
std::string Bits(std::initializer_list<double> values) {
  if (!PrintBits) return "";
  std::string text;
  for (double value : values) {
    std::uint64_t bits;
    std::memcpy(&bits, &value, sizeof bits);
    char buffer[20];
    text += " 0x";
    text.append(buffer, std::to_chars(buffer, buffer + sizeof buffer, bits, 16).ptr);
  }
  return text;
}

class EntrySource {
public:
  explicit EntrySource(std::uint64_t seed) : engine_(seed) {}

  // A text whose number lies in [min, max]: half of them with 0 to 4
  // decimals, half the shortest text of a random double in the range.
  std::string Text(double min, double max) {
    const double unit = static_cast<double>(engine_() >> 11) * 0x1p-53;
    const double value = min + (max - min) * unit;
    if (engine_() % 2 == 0) return reference::QuickFixedText(value, static_cast<int>(engine_() % 5));
    return reference::QuickShortestText(value);
  }

  std::uint64_t Below(std::uint64_t n) { return engine_() % n; }

private:
  std::mt19937_64 engine_;
};

// A text typed into its field that the field accepts; a text the rounding
// of the decimals carried out of the range is drawn again.
std::string Typed(FormModel& form, EntrySource& source, EntryTarget target) {
  const EntryField& field = EntryFieldFor(target);
  for (;;) {
    std::string text = source.Text(field.Min, field.Max);
    if (form.EditEntry(field.Number, text).Verdict == EntryVerdict::Accepted) return text;
  }
}

// One in four at the ends of the angle's range, where the cosine is exactly
// 1 or 1/2 and the velocity can be an exact half.
std::string TypedAngle(FormModel& form, EntrySource& source) {
  if (source.Below(4) != 0) return Typed(form, source, EntryTarget::Obliquity);
  const std::string angle = source.Below(2) == 0 ? "60" : "0";
  form.EditEntry(EntryFieldFor(EntryTarget::Obliquity).Number, angle);
  return angle;
}

const char* Shown(const FormModel& form, const ResultFormat& result) { return form.Text(result.Field).c_str(); }

// Each calculation's fields are all typed anew for every case, so one
// window serves them all.
void LimitVelocities(std::uint64_t cases, EntrySource& source) {
  FormModel form;
  for (std::uint64_t i = 0; i < cases; ++i) {
    const std::string f = Typed(form, source, EntryTarget::FCoefficient);
    const std::string mass = Typed(form, source, EntryTarget::Mass);
    const std::string diameter = Typed(form, source, EntryTarget::Diameter);
    const std::string ratio = Typed(form, source, EntryTarget::RatioToThickness);
    const std::string angle = TypedAngle(form, source);
    form.Run();
    std::printf("vlimit %s %s %s %s %s | %s %s%s\n", f.c_str(), mass.c_str(), diameter.c_str(), ratio.c_str(),
                angle.c_str(), Shown(form, VLimitFormat), Shown(form, ArmorFormat),
                Bits({ComputeVLimit(), BallisticState.Thickness}).c_str());
  }
}

void Hardnesses(std::uint64_t cases, EntrySource& source) {
  FormModel form;
  for (std::uint64_t i = 0; i < cases; ++i) {
    const std::string tensile = Typed(form, source, EntryTarget::TensileStrength);
    std::printf("bhn %s | %s%s\n", tensile.c_str(), Shown(form, HardnessFormat),
                Bits({TensileToBhn(BallisticState.TensileStrength)}).c_str());
  }
}

void Dispersions(std::uint64_t cases, EntrySource& source) {
  FormModel form;
  for (std::uint64_t i = 0; i < cases; ++i) {
    const std::string mean = Typed(form, source, EntryTarget::MeanDispersion);
    form.SelectDispersionType(static_cast<int>(i % 3));
    form.Compute();
    std::printf("dispersion %d %s | %s %s%s\n", static_cast<int>(i % 3), mean.c_str(), Shown(form, ZoneFormat),
                Shown(form, DeviationFormat), Bits({BallisticState.Zone50, BallisticState.StdDev}).c_str());
  }
}

// orbisan-table's input and the output it owes: a case number, then the
// inputs in the reverse of the window's tab order, so that the table must
// find each column and type the diameter before e/d; then the results
// without the blanks that pad them, and an empty status.
class TableFiles {
public:
  TableFiles(std::FILE* cases, std::FILE* expected) : cases_(cases), expected_(expected) {
    std::string header = "case,";
    header.append(DesignOf(ControlKind::RadioGroup, 1).Text);
    for (auto field = EntryFields.rbegin(); field != EntryFields.rend(); ++field) {
      header += ',';
      // F(e/d,a) holds a comma.
      const bool quoted = std::string_view(field->Label).find(',') != std::string_view::npos;
      if (quoted) header += '"';
      header += field->Label;
      if (quoted) header += '"';
    }
    Both(header);
    for (const ResultFormat& result : {VLimitFormat, ArmorFormat, HardnessFormat, DeviationFormat, ZoneFormat}) {
      Expected(std::string(",") + DesignOf(ControlKind::Label, result.Field).Text);
    }
    Expected(",status\n");
    Cases("\n");
  }

  // texts: the inputs in the order of EntryFields.
  void Write(std::uint64_t number, int type, const std::vector<std::string>& texts, const FormModel& form) {
    char digits[24];
    std::string row(digits, std::to_chars(digits, digits + sizeof digits, number).ptr);
    row += ',';
    row += Form1TypeItems[static_cast<std::size_t>(type)];
    for (auto text = texts.rbegin(); text != texts.rend(); ++text) row += ',' + *text;
    Both(row);
    std::string results;
    for (const ResultFormat& result : {VLimitFormat, ArmorFormat, HardnessFormat, DeviationFormat, ZoneFormat}) {
      const std::string& shown = form.Text(result.Field);
      results += ',';
      results += shown.substr(shown.find_first_not_of(' '));
    }
    Expected(results + ",\n");
    Cases("\n");
  }

private:
  void Both(const std::string& text) {
    Cases(text);
    Expected(text);
  }
  void Cases(const std::string& text) { std::fwrite(text.data(), 1, text.size(), cases_); }
  void Expected(const std::string& text) { std::fwrite(text.data(), 1, text.size(), expected_); }

  std::FILE* cases_;
  std::FILE* expected_;
};

// The table of entry fields lists them in the window's tab order, the order
// a case is typed in here.
constexpr bool EntryFieldsInTabOrder() {
  for (std::size_t i = 1; i < EntryFields.size(); ++i) {
    if (DesignOf(ControlKind::Field, EntryFields[i - 1].Number).TabPosition >=
        DesignOf(ControlKind::Field, EntryFields[i].Number).TabPosition) {
      return false;
    }
  }
  return true;
}
static_assert(EntryFieldsInTabOrder());

void TableCases(std::uint64_t cases, EntrySource& source, TableFiles& files) {
  std::vector<std::string> texts(EntryFields.size());
  for (std::uint64_t i = 0; i < cases; ++i) {
    InitBallisticState();
    FormModel form;
    for (std::size_t f = 0; f < EntryFields.size(); ++f) {
      const EntryTarget target = EntryFields[f].Target;
      texts[f] = target == EntryTarget::Obliquity ? TypedAngle(form, source) : Typed(form, source, target);
    }
    const int type = static_cast<int>(i % 3);
    form.SelectDispersionType(type);
    form.Run();
    form.Compute();
    files.Write(i + 1, type, texts, form);
  }
}

}  // namespace
}  // namespace orbisan

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fputs("usage: display_texts CASES [SEED [bits]]\n       display_texts CASES SEED table IN OUT\n", stderr);
    return 2;
  }
  std::uint64_t cases = 0;
  std::uint64_t seed = 20261216;
  std::from_chars(argv[1], argv[1] + std::strlen(argv[1]), cases);
  if (argc > 2) std::from_chars(argv[2], argv[2] + std::strlen(argv[2]), seed);
  orbisan::InitBallisticState();
  orbisan::EntrySource source(seed);
  if (argc == 6 && std::strcmp(argv[3], "table") == 0) {
    std::FILE* in = std::fopen(argv[4], "wb");
    std::FILE* out = std::fopen(argv[5], "wb");
    if (in == nullptr || out == nullptr) {
      std::perror("display_texts");
      return 2;
    }
    orbisan::TableFiles files(in, out);
    orbisan::TableCases(cases, source, files);
    return std::fclose(in) == 0 && std::fclose(out) == 0 ? 0 : 2;
  }
  orbisan::PrintBits = argc > 3 && std::strcmp(argv[3], "bits") == 0;
  orbisan::LimitVelocities(cases, source);
  orbisan::Hardnesses(cases, source);
  orbisan::Dispersions(3 * cases, source);
  return 0;
}
