// SPDX-License-Identifier: GPL-3.0-or-later
#include "window_model.h"

#include <charconv>
#include <cmath>
#include <iterator>
#include <cstring>

#include "arithmetic_fault.h"
#include "dispersion.h"
#include "hardness.h"
#include "number_text.h"

namespace orbisan::monkey {
namespace {

constexpr int RatioEntry = 3;
constexpr int TensileEntry = 4;
constexpr int HardnessResult = 2;

// The rules read one byte per UTF-16 unit; anything outside Latin-1 is a
// character no number contains.
std::string SingleBytes(const QString& text) {
  std::string bytes;
  bytes.reserve(static_cast<std::size_t>(text.size()));
  for (const QChar unit : text) bytes.push_back(unit.unicode() < 0x100 ? static_cast<char>(unit.unicode()) : '\x01');
  return bytes;
}

QString Shown(const std::string& text) { return QString::fromLatin1(text.data(), static_cast<qsizetype>(text.size())); }

bool Same(double a, double b) { return std::memcmp(&a, &b, sizeof a) == 0; }

std::string Hex(double value) {
  char text[40];
  return std::string(text, std::to_chars(text, std::end(text), value, std::chars_format::hex).ptr);
}

std::string Describe(const char* what, double got, double expected) {
  return std::string(what) + " is " + Hex(got) + ", the model says " + Hex(expected);
}

// The core functions work on the one global state; run one on the model's
// copy and put the global back as it was.
template <typename Work>
auto OnState(TBallisticState& state, Work work) {
  const TBallisticState global = BallisticState;
  BallisticState = state;
  const auto result = work();
  state = BallisticState;
  BallisticState = global;
  return result;
}

}  // namespace

const std::array<EntryField, WindowModel::EntryCount>& WindowModel::Entries() {
  static const std::array<EntryField, EntryCount> entries{{
      {"Edit1", &TForm1::Edit1, 10000, 90000, "Error out of range (10000-90000)."},
      {"Edit2", &TForm1::Edit2, 2, 99, "Error out of range (2-99)."},
      {"Edit3", &TForm1::Edit3, 1, 5, "Error out of range (1-5)."},
      {"Edit4", &TForm1::Edit4, 0.1, 5, "Error out of range (0.1-5)."},
      {"Edit5", &TForm1::Edit5, 90000, 273000, "Error out of range (90000-273000)."},
      {"Edit7", &TForm1::Edit7, 0, 60, "Error out of range (0-60)."},
      {"Edit10", &TForm1::Edit10, 0.1, 30, "Error out of range (.1-30)."},
  }};
  return entries;
}

const std::array<ResultField, WindowModel::ResultCount>& WindowModel::Results() {
  static const std::array<ResultField, ResultCount> results{{
      {"Edit6", &TForm1::Edit6, "0"},
      {"Edit8", &TForm1::Edit8, "0"},
      {"Edit9", &TForm1::Edit9, "237"},
      {"Edit11", &TForm1::Edit11, "0"},
      {"Edit12", &TForm1::Edit12, "0"},
  }};
  return results;
}

WindowModel::WindowModel() : state_(BallisticState) {
  for (int i = 0; i < ResultCount; ++i) results_[i] = QString::fromLatin1(Results()[i].InitialText);
}

void WindowModel::EntryEdited(int entry, const QString& text) {
  const EntryField& field = Entries()[entry];
  double value = 0;
  bool ok = false;
  ++handlerRuns_;
  silverDue_[entry] = false;
  try {
    ValidateNumber(SingleBytes(text), value, ok, field.Min, field.Max);
  } catch (const ArithmeticFault&) {
    // The handler stops here: only the colour has been reset.
    ++boxesDue_;
    return;
  }
  status_.clear();
  if (entry == TensileEntry) results_[HardnessResult].clear();
  if (!ok) {
    ++rejections_;
    silverDue_[entry] = true;
    status_ = QString::fromLatin1(field.Message);
    return;
  }
  ++acceptances_;
  Store(entry, value);
}

void WindowModel::Store(int entry, double value) {
  switch (entry) {
    case 0:
      state_.FCoefficient = value;
      break;
    case 1:
      state_.Mass = value;
      break;
    case 2:
      state_.Diameter = value;
      break;
    case RatioEntry:
      state_.Thickness = value * state_.Diameter;
      break;
    case TensileEntry:
      state_.TensileStrength = value;
      results_[HardnessResult] = Shown(FormatFixed(TensileToBhn(value), 3, 0));
      break;
    case 5:
      state_.Obliquity = value;
      break;
    default:
      state_.MeanDispersion = value;
      break;
  }
}

void WindowModel::RunClicked() {
  const double velocity = OnState(state_, [] { return ComputeVLimit(); });
  results_[0] = Shown(FormatFixed(velocity, 4, 0));
  results_[1] = Shown(FormatFixed(state_.Thickness, 3, 2));
}

void WindowModel::ComputeClicked() {
  OnState(state_, [] {
    ComputeDispersion();
    return 0;
  });
  results_[3] = Shown(FormatFixed(state_.Zone50, 3, 3));
  results_[4] = Shown(FormatFixed(state_.StdDev, 3, 3));
}

void WindowModel::RadioMoved(int itemIndex) { state_.DispersionType = static_cast<TDispersionType>(itemIndex); }

void WindowModel::ResultTyped(int result, const QString& text) { results_[result] = text; }

std::vector<std::string> WindowModel::StateDifferences() const {
  const TBallisticState& got = BallisticState;
  const std::array<std::pair<const char*, double TBallisticState::*>, 9> fields{{
      {"FCoefficient", &TBallisticState::FCoefficient},
      {"Mass", &TBallisticState::Mass},
      {"Thickness", &TBallisticState::Thickness},
      {"Diameter", &TBallisticState::Diameter},
      {"TensileStrength", &TBallisticState::TensileStrength},
      {"Obliquity", &TBallisticState::Obliquity},
      {"MeanDispersion", &TBallisticState::MeanDispersion},
      {"Zone50", &TBallisticState::Zone50},
      {"StdDev", &TBallisticState::StdDev},
  }};
  std::vector<std::string> differences;
  for (const auto& [name, member] : fields) {
    if (!Same(got.*member, state_.*member)) differences.push_back(Describe(name, got.*member, state_.*member));
  }
  if (got.DispersionType != state_.DispersionType) differences.push_back("DispersionType differs from the model");
  return differences;
}

// Whatever the events, every stored input stays within its field's range.
std::vector<std::string> WindowModel::RangeViolations() const {
  const TBallisticState& s = BallisticState;
  const std::array<std::pair<const char*, bool>, 8> checks{{
      {"FCoefficient", s.FCoefficient >= 10000 && s.FCoefficient <= 90000},
      {"Mass", s.Mass >= 2 && s.Mass <= 99},
      {"Diameter", s.Diameter >= 1 && s.Diameter <= 5},
      {"Thickness", s.Thickness >= 0.1 && s.Thickness <= 25},
      // 0 until the first accepted tensile text, as at start-up.
      {"TensileStrength", s.TensileStrength == 0 || (s.TensileStrength >= 90000 && s.TensileStrength <= 273000)},
      {"Obliquity", s.Obliquity >= 0 && s.Obliquity <= 60},
      {"MeanDispersion", s.MeanDispersion >= 0.1 && s.MeanDispersion <= 30},
      {"DispersionType", s.DispersionType >= dtDistance && s.DispersionType <= dtMils},
  }};
  std::vector<std::string> violations;
  for (const auto& [name, holds] : checks) {
    if (!holds) violations.push_back(std::string(name) + " lies outside its range");
  }
  return violations;
}

std::vector<std::string> WindowModel::ScreenDifferences(const TForm1& form) const {
  std::vector<std::string> differences;
  for (int i = 0; i < EntryCount; ++i) {
    const FieldBox* field = form.*Entries()[i].Field;
    const bool silver = field->Background() == TForm1::RejectedColour();
    const bool window = field->Background() == TForm1::WindowColour();
    if (silverDue_[i] ? !silver : !window) {
      differences.push_back(std::string(Entries()[i].Name) + (silverDue_[i] ? " should be silver" : " should be in the window colour"));
    }
  }
  const QString status = form.StatusBar1->SectionText(1);
  if (status != status_) {
    differences.push_back("status line shows \"" + status.toStdString() + "\", the model says \"" + status_.toStdString() + "\"");
  }
  if (!form.StatusBar1->SectionText(0).isEmpty()) differences.push_back("status section 0 was written");
  for (int i = 0; i < ResultCount; ++i) {
    const QString shown = (form.*Results()[i].Field)->text();
    if (shown != results_[i]) {
      differences.push_back(std::string(Results()[i].Name) + " shows \"" + shown.left(40).toStdString() +
                            "\", the model says \"" + results_[i].left(40).toStdString() + "\"");
    }
  }
  if (form.RadioGroup1->ItemIndex() != state_.DispersionType) differences.push_back("the radio selection differs from DispersionType");
  return differences;
}

std::vector<std::string> WindowModel::Differences(const TForm1& form, int boxesSeen) const {
  std::vector<std::string> differences = StateDifferences();
  for (auto& more : {RangeViolations(), ScreenDifferences(form)}) differences.insert(differences.end(), more.begin(), more.end());
  if (boxesSeen != boxesDue_) {
    differences.push_back(std::to_string(boxesSeen) + " overflow boxes appeared, the model expects " + std::to_string(boxesDue_));
  }
  return differences;
}

}  // namespace orbisan::monkey
