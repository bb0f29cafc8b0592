// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The calculator window as it was drawn: the window itself and one row per
// control, in design pixels at the design face. The window builds, orders and
// scales its controls from these rows, and the start-up benchmark's bare
// window builds the same controls from them, so this header must stay free of
// everything but the standard library.
#include <array>
#include <cstddef>
#include <stdexcept>

#include "entry_fields.h"

namespace orbisan {

enum class ControlKind { Label, Field, Button, RadioGroup };

enum class FontStyle { Window, Bold, BoldBlack };

struct DesignRect {
  int Left;
  int Top;
  int Width;
  int Height;

  constexpr int Right() const { return Left + Width; }
  constexpr int Bottom() const { return Top + Height; }
};

inline constexpr int NoTabStop = -1;

struct ControlDesign {
  ControlKind Kind;
  // The control's number among those of its kind: Edit7 is the field numbered
  // 7, and each label names the field of its own number.
  int Number;
  const char* Text;  // a caption or an initial text
  // A label keeps only the top left of its rectangle and sizes itself to its
  // caption in whatever face the window has.
  DesignRect Place;
  int TabPosition = NoTabStop;
  FontStyle Font = FontStyle::Window;
};

struct WindowDesign {
  const char* Caption;
  int Left;
  int Top;
  int ClientWidth;
  int ClientHeight;
  int StatusHeight;
  // The status line's first section, never written; the second starts where
  // it ends and reaches the right end of the line.
  int StatusFirstSectionWidth;
  // The window's face is this many pixels high, and the layout was made for
  // its text height.
  int FontPixels;
  int TextHeight;
};

inline constexpr WindowDesign Form1Window{"Orbisan 1.0", 215, 122, 319, 242, 19, 50, 11, 13};

// An entry field's background while its text stands rejected: silver.
struct Colour {
  int Red;
  int Green;
  int Blue;
};

inline constexpr Colour RejectedFieldColour{192, 192, 192};

// The items of the one radio group, whose index is the dispersion type.
inline constexpr std::array<const char*, 3> Form1TypeItems{"Distance", "Minutes", "Mils"};

// No control holds tab position 7. The entry fields' labels and initial
// texts are those of their table.
inline constexpr std::array<ControlDesign, 27> Form1Controls{{
    {ControlKind::Label, 1, EntryFieldNumbered(1).Label, {8, 16, 38, 13}},
    {ControlKind::Field, 1, EntryFieldNumbered(1).InitialText, {8, 32, 49, 21}, 0},
    {ControlKind::Label, 2, EntryFieldNumbered(2).Label, {8, 64, 24, 13}},
    {ControlKind::Field, 2, EntryFieldNumbered(2).InitialText, {8, 80, 41, 21}, 1},
    {ControlKind::Label, 3, EntryFieldNumbered(3).Label, {8, 112, 40, 13}},
    {ControlKind::Field, 3, EntryFieldNumbered(3).InitialText, {8, 128, 41, 21}, 2},
    {ControlKind::Label, 4, EntryFieldNumbered(4).Label, {80, 16, 17, 13}},
    {ControlKind::Field, 4, EntryFieldNumbered(4).InitialText, {80, 32, 41, 21}, 3},
    {ControlKind::Label, 5, EntryFieldNumbered(5).Label, {72, 64, 71, 13}},
    {ControlKind::Field, 5, EntryFieldNumbered(5).InitialText, {80, 80, 49, 21}, 4},
    {ControlKind::Label, 6, "VLimit", {80, 136, 28, 13}},
    {ControlKind::Field, 6, "0", {80, 152, 57, 21}, 5, FontStyle::BoldBlack},
    {ControlKind::Button, 1, "Run", {80, 184, 49, 25}, 6, FontStyle::Bold},
    {ControlKind::Label, 7, EntryFieldNumbered(7).Label, {8, 160, 26, 13}},
    {ControlKind::Field, 7, EntryFieldNumbered(7).InitialText, {8, 176, 41, 21}, 8},
    {ControlKind::Label, 8, "Armor", {160, 136, 27, 13}},
    {ControlKind::Field, 8, "0", {160, 152, 49, 21}, 9, FontStyle::Bold},
    {ControlKind::Label, 9, "BHN", {160, 64, 23, 13}},
    {ControlKind::Field, 9, "237", {160, 80, 49, 21}, 10},
    {ControlKind::Label, 10, EntryFieldNumbered(10).Label, {232, 8, 79, 13}},
    {ControlKind::Field, 10, EntryFieldNumbered(10).InitialText, {232, 24, 73, 21}, 11},
    {ControlKind::RadioGroup, 1, "Type", {232, 48, 73, 65}, 12},
    {ControlKind::Label, 11, "50% Zone", {240, 184, 48, 13}},
    {ControlKind::Field, 11, "0", {232, 200, 73, 21}, 13},
    {ControlKind::Button, 2, "Compute", {232, 120, 73, 17}, 14},
    {ControlKind::Label, 12, "Std. dev", {240, 144, 40, 13}},
    {ControlKind::Field, 12, "0", {232, 160, 73, 21}, 15},
}};

// The row of the control of that kind and number.
constexpr const ControlDesign& DesignOf(ControlKind kind, int number) {
  for (const ControlDesign& row : Form1Controls) {
    if (row.Kind == kind && row.Number == number) return row;
  }
  throw std::invalid_argument("no control of this kind has this number");
}

// The control that has the focus when the window first becomes active: the
// first in the tab sequence.
constexpr const ControlDesign& FirstFocus() {
  // By index: GCC 12 under -fsanitize=undefined takes no pointer into the
  // table compared with nullptr for a constant expression.
  std::size_t first = Form1Controls.size();
  for (std::size_t row = 0; row < Form1Controls.size(); ++row) {
    const int tab = Form1Controls[row].TabPosition;
    if (tab == NoTabStop) continue;
    if (first == Form1Controls.size() || tab < Form1Controls[first].TabPosition) first = row;
  }
  if (first == Form1Controls.size()) throw std::logic_error("no control takes the focus");
  return Form1Controls[first];
}
static_assert(FirstFocus().Kind == ControlKind::Field, "the window starts with the focus in a field");

// What each push button starts: "Run" the limit velocity, "Compute" the
// dispersion statistics.
enum class Calculation { LimitVelocity, Dispersion };

constexpr Calculation CalculationOf(int button) {
  switch (button) {
    case 1:
      return Calculation::LimitVelocity;
    case 2:
      return Calculation::Dispersion;
    default:
      throw std::invalid_argument("no button has this number");
  }
}

// Every entry field has a field row and a label row of its own number.
constexpr bool EntryFieldsAreDesigned() {
  for (std::size_t first = 0; first < EntryFields.size(); ++first) {
    const int number = EntryFields[first].Number;
    for (std::size_t second = first + 1; second < EntryFields.size(); ++second) {
      if (EntryFields[second].Number == number) return false;
    }
    // A number with no row stops the compiler in DesignOf; the field takes
    // the focus, its label does not.
    if (DesignOf(ControlKind::Field, number).TabPosition == NoTabStop) return false;
    if (DesignOf(ControlKind::Label, number).TabPosition != NoTabStop) return false;
  }
  return true;
}
static_assert(EntryFieldsAreDesigned());

}  // namespace orbisan
