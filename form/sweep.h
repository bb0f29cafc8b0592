// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The limit velocity over a range of one input, the others held: what the
// window would show after each value of the range had been typed into its
// field and "Run" pressed. The page draws the two standard sweeps; the table
// command sweeps whatever range it is given.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "ballistic_state.h"
#include "entry_fields.h"
#include "form_model.h"

namespace orbisan {

// The points start, start + step, ... up to and including stop of a range
// written "START:STOP:STEP" in plain decimals ("0.1:5:0.1"). The points are
// counted in units of the finest decimal of the three, so no step adds a
// rounding error to the next: the 50th point of "0.1:5:0.1" is "5.0", where
// adding 0.1 to itself 49 times gives 4.999999999999998.
class DecimalSteps {
public:
  static constexpr int MaxDecimals = 9;

  // The range, or nullopt with error saying what is wrong with the text.
  static std::optional<DecimalSteps> Read(std::string_view range, std::string& error);

  std::uint64_t Count() const { return count_; }
  // The point's text with the range's decimals: "0.3", "5.0"; "30" for
  // "0:60:1".
  std::string Text(std::uint64_t index) const;

private:
  DecimalSteps(std::uint64_t start, std::uint64_t step, std::uint64_t count, int decimals)
      : start_(start), step_(step), count_(count), decimals_(decimals) {}

  std::uint64_t start_;  // in units of 10^-decimals_
  std::uint64_t step_;
  std::uint64_t count_;
  int decimals_;
};

enum class SweepQuantity { Angle, Ratio };

// The entry field whose value a sweep steps through: "angle" or "e/d".
const EntryField& SweptField(SweepQuantity quantity);

// The standard sweeps: every whole degree of the angle field's range, and
// e/d over its field's range in steps of 0.1.
inline constexpr std::string_view AngleSweepRange = "0:60:1";
inline constexpr std::string_view RatioSweepRange = "0.1:5:0.1";
std::string_view StandardRange(SweepQuantity quantity);

struct SweepPoint {
  std::string Input;  // the text typed for this point
  // As the window would show them, the blanks of their width included;
  // empty in a gap.
  std::string VLimit;
  std::string Armor;
  // Why the point has no figures: the field's own message for a text it
  // rejects, or the fault's ("Floating point overflow."); empty otherwise.
  std::string Gap;
};

// The window's "VLimit" and "Armor" after the text was typed into the swept
// field of a window whose state is the one given, and "Run" pressed: the same
// reading, range check and state change, the same calculation and texts. An
// angle changes the obliquity only; an e/d ratio sets the thickness for the
// state's diameter. The state given is left as it was.
SweepPoint SweepPointFor(const TBallisticState& state, SweepQuantity quantity, std::string text);

// Every point of a standard sweep, in order.
std::vector<SweepPoint> Sweep(const TBallisticState& state, SweepQuantity quantity);

// Where the state itself lies on a standard sweep, for a chart to mark: its
// obliquity, or its thickness over its diameter, which is the e/d typed
// unless the diameter changed after it; with what "Run" shows for it.
struct SweepCase {
  double At = 0;
  std::string AtText;  // At to two decimals, trailing zeros left out: "30", "0.75"
  bool InRange = false;  // within the standard sweep's range
  std::string VLimit;  // empty where the calculation faults
  std::string Armor;
};

SweepCase CaseOnSweep(const TBallisticState& state, SweepQuantity quantity);

// What a sweep holds fixed, as the form's accepted texts give it, each with
// its label: "F(e/d,a) 47000, mass 15, diameter 3.0, Armor 3.00" for the
// angle, the angle in place of the Armor for e/d.
std::string HeldInputs(const FormModel& model, const TBallisticState& state, SweepQuantity quantity);

}  // namespace orbisan
