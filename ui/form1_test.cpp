// SPDX-License-Identifier: GPL-3.0-or-later
#include <QAccessible>
#include <QInputMethodEvent>
#include <QLabel>
#include <QMenu>
#include <QMimeData>
#include <QRadioButton>
#include <QSignalSpy>
#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "ballistic_state.h"
#include "form1_test_support.h"

namespace orbisan::testing {
namespace {

using WindowTest = FormTest;

// The constructor connects the handlers last, so filling the fields, moving the focus and
// selecting the text all happen before any handler can run. The state checks at the end tell the
// two apart: Edit5 shows 115000 while the stored tensile strength is still 0, whereas the F
// coefficient starts at 47000 without a handler.
TEST_F(WindowTest, OpensWithItsInitialTextsAndNoHandlerRun) {
  struct Row {
    FieldOf Field;
    const char* Text;
    // The caption of the label with the same number as the field; PairLabelsWithFields copies it
    // to the field as its accessible name.
    const char* Name;
  };
  const Row rows[] = {
      {&TForm1::Edit1, "47000", "F(e/d,a)"}, {&TForm1::Edit2, "15", "mass"},
      {&TForm1::Edit3, "3.0", "diameter"},   {&TForm1::Edit4, "1.0", "e/d"},
      {&TForm1::Edit5, "115000", "tensile strength"}, {&TForm1::Edit6, "0", "VLimit"},
      {&TForm1::Edit7, "0", "angle"},        {&TForm1::Edit8, "0", "Armor"},
      {&TForm1::Edit9, "237", "BHN"},        {&TForm1::Edit10, ".3", "Mean Dispersion"},
      {&TForm1::Edit11, "0", "50% Zone"},    {&TForm1::Edit12, "0", "Std. dev"},
  };
  for (const Row& row : rows) {
    const FieldBox* field = Form().*row.Field;
    SCOPED_TRACE(row.Name);
    EXPECT_EQ(field->text(), QString::fromLatin1(row.Text));
    EXPECT_TRUE(IsWindowColour(field));
    // A screen reader tells the fields apart by their labels' captions.
    QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(const_cast<FieldBox*>(field));
    ASSERT_NE(accessible, nullptr);
    EXPECT_EQ(accessible->text(QAccessible::Name), QString::fromLatin1(row.Name));
  }
  EXPECT_EQ(Status(), QString());
  EXPECT_EQ(Form().StatusBar1->SectionText(0), QString());
  EXPECT_EQ(Form().RadioGroup1->ItemIndex(), 0);
  // The constructor sets the global pointer and the destructor clears it if it still points to the
  // same window, so it must name the window under test.
  EXPECT_EQ(Form1, &Form());
  // Only a handler could have stored a tensile strength.
  EXPECT_EQ(BallisticState.TensileStrength, 0.0);
  EXPECT_EQ(BallisticState.FCoefficient, 47000.0);
  // The constructor gives the focus to the first field and selects its whole text, so the first
  // key typed replaces 47000 rather than adding to it.
  EXPECT_EQ(QApplication::focusWidget(), Form().Edit1);
  EXPECT_EQ(Form().Edit1->selectedText(), QStringLiteral("47000"));
}

// Every keystroke is a change of its own, so the texts on the way to a valid
// number are judged too.
TEST_F(WindowTest, TypingJudgesEveryIntermediateText) {
  // Each step builds on the text and cursor left by the one before, so the order of the rows
  // matters. Stored is the F coefficient after the key: a rejected text leaves the last accepted
  // value in place.
  struct Step {
    Qt::Key Key;
    const char* Text;
    bool Rejected;
    double Stored;
  };
  // The second half edits in the middle: from the end of "4700" two Left keys put the cursor at
  // position 2, Delete removes the zero there to give "470", and 5 goes in at the same place for
  // "4750". End and 0 then give "47500", the only row whose acceptance changes the stored number,
  // as the earlier accepted text was 47000 itself.
  const Step steps[] = {
      {Qt::Key_4, "4", true, 47000},       {Qt::Key_7, "47", true, 47000},
      {Qt::Key_0, "470", true, 47000},     {Qt::Key_0, "4700", true, 47000},
      {Qt::Key_0, "47000", false, 47000},  {Qt::Key_0, "470000", true, 47000},
      {Qt::Key_Backspace, "47000", false, 47000}, {Qt::Key_Backspace, "4700", true, 47000},
      {Qt::Key_Left, "4700", true, 47000}, {Qt::Key_Left, "4700", true, 47000},
      {Qt::Key_Delete, "470", true, 47000}, {Qt::Key_5, "4750", true, 47000},
      {Qt::Key_End, "4750", true, 47000},
      {Qt::Key_0, "47500", false, 47500},
  };
  // The empty text is a change too and is rejected for this field, so the first key is typed into
  // a field that is already silver with its message showing.
  Erase(Form().Edit1);
  EXPECT_EQ(Status(), QString::fromLatin1(FMessage));
  EXPECT_TRUE(IsSilver(Form().Edit1));
  for (const Step& step : steps) {
    SCOPED_TRACE(step.Text);
    QTest::keyClick(Form().Edit1, step.Key);
    // A wrong text ends the test at once, because the remaining rows all assume this text and
    // cursor position.
    ASSERT_EQ(Form().Edit1->text(), QString::fromLatin1(step.Text));
    EXPECT_EQ(IsSilver(Form().Edit1), step.Rejected);
    EXPECT_EQ(Status(), step.Rejected ? QString::fromLatin1(FMessage) : QString());
    EXPECT_EQ(BallisticState.FCoefficient, step.Stored);
  }
}

// Each entry field with its own range, message and destination.
struct EntryCase {
  const char* Name;
  FieldOf Field;
  const char* Text;
  const char* Message;  // nullptr when the text is accepted
  // Points to the member of the global state that the field's handler writes. For Edit4 that is
  // the thickness, the ratio multiplied by the diameter, and not the ratio itself.
  double TBallisticState::*Stored;
  // For a rejected text this is the value from before the paste, for instance 15 for a mass of
  // "100". The tensile strength is the odd one, with 0, since nothing is stored for it until its
  // handler accepts a text.
  double Value;  // what the state holds afterwards
};

// The test framework prints a failing parameter through this operator. The quotes make a blank at
// either end of the text visible, which matters for "50000 " and " 45".
std::ostream& operator<<(std::ostream& out, const EntryCase& entry) {
  return out << entry.Name << " \"" << entry.Text << '"';
}

class EntryTest : public FormTest, public ::testing::WithParamInterface<EntryCase> {};

// Each case gets a new form and one paste over the whole field, so the result depends on the
// start-up state and this text alone. Colour, status line and stored value are checked together
// because one handler run sets all three.
TEST_P(EntryTest, StoresAcceptedTextsAndMarksRejectedOnes) {
  const EntryCase& entry = GetParam();
  FieldBox* field = Form().*entry.Field;
  // The text is read as UTF-8 because one case holds a full-width digit, which Latin-1 cannot
  // express. The next check makes sure that it reached the field unaltered, so that the verdict is
  // about this very text.
  PasteOver(field, QString::fromUtf8(entry.Text));
  ASSERT_EQ(field->text(), QString::fromUtf8(entry.Text));
  const bool rejected = entry.Message != nullptr;
  EXPECT_EQ(IsSilver(field), rejected);
  EXPECT_EQ(IsWindowColour(field), !rejected);
  EXPECT_EQ(Status(), rejected ? QString::fromLatin1(entry.Message) : QString());
  // The comparison is exact, with no tolerance. That is why the ratio 0.1 with the diameter 3.0
  // expects 0.30000000000000004, the nearest double result of the product, and not 0.3.
  EXPECT_EQ(BallisticState.*entry.Stored, entry.Value);
}

// Limits are tried on the bound and just beyond it: 10000 and 90000 pass for F, 9999 and 90001 do
// not. The fields differ in small ways that must stay: an empty angle is accepted as 0 while an
// empty F is rejected, and a leading blank is taken where a trailing one is not. "1e6000" is an
// ordinary rejection, unlike "1e400", which other tests expect to open the error box.
INSTANTIATE_TEST_SUITE_P(
    Fields, EntryTest,
    ::testing::Values(
        EntryCase{"F lowest", &TForm1::Edit1, "10000", nullptr, &TBallisticState::FCoefficient, 10000},
        EntryCase{"F highest", &TForm1::Edit1, "90000", nullptr, &TBallisticState::FCoefficient, 90000},
        EntryCase{"F below", &TForm1::Edit1, "9999", FMessage, &TBallisticState::FCoefficient, 47000},
        EntryCase{"F above", &TForm1::Edit1, "90001", FMessage, &TBallisticState::FCoefficient, 47000},
        EntryCase{"F as exponent", &TForm1::Edit1, "9e4", nullptr, &TBallisticState::FCoefficient, 90000},
        EntryCase{"F empty", &TForm1::Edit1, "", FMessage, &TBallisticState::FCoefficient, 47000},
        EntryCase{"F past double range", &TForm1::Edit1, "1e6000", FMessage, &TBallisticState::FCoefficient, 47000},
        EntryCase{"F wide digit", &TForm1::Edit1, "4\uFF17000", FMessage, &TBallisticState::FCoefficient,
                  47000},
        EntryCase{"F with trailing blank", &TForm1::Edit1, "50000 ", FMessage, &TBallisticState::FCoefficient,
                  47000},
        EntryCase{"mass", &TForm1::Edit2, "99", nullptr, &TBallisticState::Mass, 99},
        EntryCase{"mass above", &TForm1::Edit2, "100", MassMessage, &TBallisticState::Mass, 15},
        EntryCase{"mass leading blank", &TForm1::Edit2, " 45", nullptr, &TBallisticState::Mass, 45},
        EntryCase{"diameter", &TForm1::Edit3, "4", nullptr, &TBallisticState::Diameter, 4},
        EntryCase{"diameter below", &TForm1::Edit3, "0.5", "Error out of range (1-5).", &TBallisticState::Diameter,
                  3},
        EntryCase{"ratio times diameter", &TForm1::Edit4, "0.1", nullptr, &TBallisticState::Thickness,
                  0.30000000000000004},
        EntryCase{"ratio above", &TForm1::Edit4, "5.5", "Error out of range (0.1-5).", &TBallisticState::Thickness,
                  3},
        EntryCase{"tensile", &TForm1::Edit5, "95000", nullptr, &TBallisticState::TensileStrength, 95000},
        EntryCase{"tensile below", &TForm1::Edit5, "80000", TensileMessage, &TBallisticState::TensileStrength, 0},
        EntryCase{"angle empty is zero", &TForm1::Edit7, "", nullptr, &TBallisticState::Obliquity, 0},
        EntryCase{"angle", &TForm1::Edit7, "60", nullptr, &TBallisticState::Obliquity, 60},
        EntryCase{"angle above", &TForm1::Edit7, "60.000000000001", "Error out of range (0-60).",
                  &TBallisticState::Obliquity, 0},
        EntryCase{"dispersion lowest", &TForm1::Edit10, ".1", nullptr, &TBallisticState::MeanDispersion, 0.1},
        EntryCase{"dispersion below", &TForm1::Edit10, "0.09999999999999999", "Error out of range (.1-30).",
                  &TBallisticState::MeanDispersion, 0.3},
        EntryCase{"dispersion highest", &TForm1::Edit10, "30", nullptr, &TBallisticState::MeanDispersion, 30}));

TEST_F(WindowTest, PasteOverPartOfTheTextIsOneChange) {
  // "15" with its "5" selected and "1" pasted over it gives "11": judged
  // once, on the text after the change.
  Form().Edit2->setFocus();
  // Starts at position 1 and takes one character, so only the "5" is replaced and the "1" before
  // it stays.
  Form().Edit2->setSelection(1, 1);
  QApplication::clipboard()->setText(QStringLiteral("1"));
  QTest::keyClick(Form().Edit2, Qt::Key_V, Qt::ControlModifier);
  EXPECT_EQ(Form().Edit2->text(), QStringLiteral("11"));
  EXPECT_EQ(BallisticState.Mass, 11.0);
  EXPECT_TRUE(IsWindowColour(Form().Edit2));
  EXPECT_EQ(Status(), QString());
}

// Undo, redo and cut change the text without typing, yet they must reach the model through the
// same textChanged connection. The rejected "100" is used because its undo and redo flip both
// colour and message, which makes each run visible.
TEST_F(WindowTest, UndoRedoAndCutRunTheHandler) {
  PasteOver(Form().Edit2, QStringLiteral("100"));
  ASSERT_TRUE(IsSilver(Form().Edit2));

  Undo(Form().Edit2);
  EXPECT_EQ(Form().Edit2->text(), QStringLiteral("15"));
  EXPECT_TRUE(IsWindowColour(Form().Edit2));
  EXPECT_EQ(Status(), QString());

  Redo(Form().Edit2);
  EXPECT_EQ(Form().Edit2->text(), QStringLiteral("100"));
  EXPECT_TRUE(IsSilver(Form().Edit2));
  EXPECT_EQ(Status(), QString::fromLatin1(MassMessage));

  PasteOver(Form().Edit7, QStringLiteral("30"));
  // The angle has to be something other than 0 first: the cut leaves an empty text, which is
  // stored as 0, and from the start-up value of 0 a handler that did not run would look the same.
  ASSERT_EQ(BallisticState.Obliquity, 30.0);
  SelectAll(Form().Edit7);
  QTest::keyClick(Form().Edit7, Qt::Key_X, Qt::ControlModifier);
  EXPECT_EQ(Form().Edit7->text(), QString());
  EXPECT_EQ(BallisticState.Obliquity, 0.0);
}

// A text of 50 KB, rejected at its first character without a number read.
QString LargeText(char letter) { return QString(50 * 1024, QLatin1Char(letter)); }

// Qt's line edit would keep an undo step for each character of these; the
// field keeps their states whole, and undo and redo pass through every
// paste, one change each, with the selection that each paste replaced.
TEST_F(WindowTest, LargePastesAreUndoneAndRedoneOneChangeEach) {
  FieldBox* mass = Form().Edit2;
  QSignalSpy changes(mass, &QLineEdit::textChanged);
  // The first entry is the start-up text, so the index of a text is also the number of pastes that
  // lead to it. The loops below use this to walk back through 2, 1, 0 and forward through 1, 2, 3.
  const QString texts[] = {QStringLiteral("15"), LargeText('a'), LargeText('b'), LargeText('c')};
  for (int pasted = 1; pasted < 4; ++pasted) PasteOver(mass, texts[pasted]);
  ASSERT_EQ(changes.size(), 3);

  for (int shown = 2; shown >= 0; --shown) {
    Undo(mass);
    ASSERT_EQ(mass->text(), texts[shown]);
    // Each paste replaced the whole text, so undo must restore not only that text but its full
    // selection.
    EXPECT_EQ(mass->selectedText(), texts[shown]);
  }
  // Three pastes and three undo steps; the three redo steps below bring the count to nine. A
  // higher count would mean that a step passed through a text in between and had it judged.
  EXPECT_EQ(changes.size(), 6);
  EXPECT_TRUE(IsWindowColour(mass));
  EXPECT_EQ(Status(), QString());
  EXPECT_EQ(BallisticState.Mass, 15.0);

  for (int shown = 1; shown < 4; ++shown) {
    Redo(mass);
    ASSERT_EQ(mass->text(), texts[shown]);
  }
  EXPECT_EQ(changes.size(), 9);
  EXPECT_TRUE(IsSilver(mass));
  EXPECT_EQ(Status(), QString::fromLatin1(MassMessage));
}

// The steps that Qt still holds come first; behind a large paste, the
// ordinary edits before it are one step.
TEST_F(WindowTest, UndoGoesOnFromQtsStepsToTheStatesKept) {
  FieldBox* mass = Form().Edit2;
  mass->setFocus();
  // Drops any selection and puts the cursor at the end, so that the two keys append to "15" and
  // give "1512" instead of replacing it.
  mass->end(false);
  QTest::keyClick(mass, Qt::Key_1);
  QTest::keyClick(mass, Qt::Key_2);
  PasteOver(mass, LargeText('a'));
  QTest::keyClick(mass, Qt::Key_X);
  QSignalSpy changes(mass, &QLineEdit::textChanged);
  // The first undo takes back the typed x, the second the large paste as a whole, and the third
  // both typed digits at once. "151" therefore does not come up again on the way back.
  const QString undone[] = {LargeText('a'), QStringLiteral("1512"), QStringLiteral("15")};
  for (const QString& text : undone) {
    Undo(mass);
    ASSERT_EQ(mass->text(), text);
  }
  EXPECT_EQ(BallisticState.Mass, 15.0);
  const QString redone[] = {QStringLiteral("1512"), LargeText('a'), LargeText('a') + QLatin1Char('x')};
  for (const QString& text : redone) {
    Redo(mass);
    ASSERT_EQ(mass->text(), text);
  }
  // Three undo steps and three redo steps, one change each. The spy was set up after the typing
  // and the paste, so those are not in the count.
  EXPECT_EQ(changes.size(), 6);
  // Nothing further either way.
  Redo(mass);
  EXPECT_EQ(changes.size(), 6);
}

// Typing replaces the selection and runs on as one step, which undo takes
// back whole, selection and all, and redo brings back.
TEST_F(WindowTest, TypedTextIsUndoneAndRedoneAsOneStep) {
  FieldBox* mass = Form().Edit2;
  QSignalSpy changes(mass, &QLineEdit::textChanged);
  SelectAll(mass);
  QTest::keyClicks(mass, QStringLiteral("20"));
  ASSERT_EQ(BallisticState.Mass, 20.0);
  Undo(mass);
  EXPECT_EQ(mass->text(), QStringLiteral("15"));
  EXPECT_EQ(mass->selectedText(), QStringLiteral("15"));
  EXPECT_EQ(BallisticState.Mass, 15.0);
  Redo(mass);
  EXPECT_EQ(mass->text(), QStringLiteral("20"));
  EXPECT_EQ(BallisticState.Mass, 20.0);
  // Two changes come from typing, "2" over the selection and then "20", one from undo and one from
  // redo. Typing is judged key by key even though undo treats it as one step.
  EXPECT_EQ(changes.size(), 4);
}

// A text that the window writes is no edit of the user's, and undo never
// reaches past it, a large paste before it included.
TEST_F(WindowTest, UndoStopsAtAResultTheWindowWrote) {
  // Edit6 is a result field, which the user may edit as well. The button then writes over it
  // through DrawWrites, so the paste lies behind a text that did not come from the user.
  FieldBox* velocity = Form().Edit6;
  PasteOver(velocity, LargeText('a'));
  QTest::mouseClick(Form().Button1, Qt::LeftButton);
  ASSERT_EQ(velocity->text(), QStringLiteral("1517"));
  // Created after the click, so that neither the paste nor the window's own write is counted and
  // an undo without effect leaves it at zero.
  QSignalSpy changes(velocity, &QLineEdit::textChanged);
  Undo(velocity);
  EXPECT_EQ(velocity->text(), QStringLiteral("1517"));
  EXPECT_EQ(changes.size(), 0);
}

// Sends the event straight to the field, at a point near its left edge and halfway down, and
// returns the menu that is then the active popup. The result is null when no menu opened, so
// callers check it before use.
QMenu* OpenContextMenu(FieldBox* field) {
  const QPoint where(2, field->height() / 2);
  QContextMenuEvent event(QContextMenuEvent::Mouse, where, field->mapToGlobal(where));
  QApplication::sendEvent(field, &event);
  return qobject_cast<QMenu*>(QApplication::activePopupWidget());
}

// The field's menu offers the same undo and redo as the keys.
TEST_F(WindowTest, TheMenuUndoesAndRedoesALargePaste) {
  FieldBox* mass = Form().Edit2;
  PasteOver(mass, LargeText('a'));
  QSignalSpy changes(mass, &QLineEdit::textChanged);
  // The loop runs over the text expected after each round: "15" after undo, then the large text
  // after redo. The menu is opened anew each time, so its entries must be enabled to match the
  // history at that moment.
  for (const QString& text : {QStringLiteral("15"), LargeText('a')}) {
    QMenu* menu = OpenContextMenu(mass);
    ASSERT_NE(menu, nullptr);
    const QList<QAction*> entries = menu->actions();
    ASSERT_GE(entries.size(), 2);
    // The entries are found by position, undo first and redo second, so a change to the order of
    // the menu has to be made here too.
    QAction* entry = text == QStringLiteral("15") ? entries[0] : entries[1];
    EXPECT_TRUE(entry->isEnabled());
    entry->trigger();
    menu->close();
    EXPECT_EQ(mass->text(), text);
  }
  EXPECT_EQ(changes.size(), 2);
}

// The silver belongs to a single field and lasts until that field's own text is accepted, while
// the status line is shared and speaks of the latest change. A status line that is empty therefore
// does not mean that every field is accepted.
TEST_F(WindowTest, FieldStaysSilverUntilItsOwnHandlerAccepts) {
  PasteOver(Form().Edit2, QStringLiteral("100"));
  EXPECT_TRUE(IsSilver(Form().Edit2));
  EXPECT_EQ(Status(), QString::fromLatin1(MassMessage));

  // Another field's change clears the status line but not the silver.
  PasteOver(Form().Edit1, QStringLiteral("50000"));
  EXPECT_EQ(Status(), QString());
  EXPECT_TRUE(IsSilver(Form().Edit2));
  EXPECT_TRUE(IsWindowColour(Form().Edit1));
  EXPECT_EQ(BallisticState.Mass, 15.0);

  // Another rejection reports on the latest change only.
  PasteOver(Form().Edit5, QStringLiteral("1"));
  EXPECT_EQ(Status(), QString::fromLatin1(TensileMessage));

  PasteOver(Form().Edit2, QStringLiteral("20"));
  EXPECT_TRUE(IsWindowColour(Form().Edit2));
  // Accepting the mass clears the shared message that the tensile strength had set, but its field
  // keeps the silver: DrawEntry colours only the field whose number it was given.
  EXPECT_TRUE(IsSilver(Form().Edit5));
  EXPECT_EQ(Status(), QString());
  EXPECT_EQ(BallisticState.Mass, 20.0);
}

TEST_F(WindowTest, TensileFieldEmptiesHardnessAndRefillsItOnlyOnAcceptance) {
  struct Step {
    const char* Tensile;
    const char* Hardness;
    double Stored;
  };
  // Accepted and rejected texts alternate, so each refill starts from an empty hardness and each
  // emptying from a filled one. On a rejected row the stored strength is that of the row before:
  // "abc" leaves 273000.
  const Step steps[] = {
      {"95000", "197", 95000}, {"80000", "", 95000},    {"273000", "500", 273000},
      {"abc", "", 273000},     {"105000", "217", 105000}, {"269000", "494", 269000},
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(step.Tensile);
    PasteOver(Form().Edit5, QString::fromLatin1(step.Tensile));
    EXPECT_EQ(Form().Edit9->text(), QString::fromLatin1(step.Hardness));
    EXPECT_EQ(BallisticState.TensileStrength, step.Stored);
  }
  // Typing from empty: the hardness stays empty until the text is in range.
  Erase(Form().Edit5);
  QTest::keyClicks(Form().Edit5, QStringLiteral("9000"));
  EXPECT_EQ(Form().Edit9->text(), QString());
  // The fifth digit turns "9000" into "90000", the first text on the way that is in range, and
  // only then does the hardness come back.
  QTest::keyClick(Form().Edit5, Qt::Key_0);
  EXPECT_EQ(Form().Edit9->text(), QStringLiteral("187"));
}

struct Edit {
  FieldOf Field;
  const char* Text;
};

// The edits are pasted in the order given, and that order counts: the thickness is worked out when
// the ratio changes, from the diameter held at that time. Armor is the thickness that the run
// shows.
struct RunCase {
  const char* Name;
  std::vector<Edit> Edits;
  const char* Velocity;
  const char* Armor;
};

std::ostream& operator<<(std::ostream& out, const RunCase& run) { return out << run.Name; }

class RunTest : public FormTest, public ::testing::WithParamInterface<RunCase> {};

TEST_P(RunTest, ShowsVelocityAndKeptThickness) {
  for (const Edit& edit : GetParam().Edits) PasteOver(Form().*edit.Field, QString::fromLatin1(edit.Text));
  // The last case ends with a rejected mass, so its message is still showing when the button is
  // pressed. A run neither clears it nor replaces it, as DrawResults leaves the status line alone.
  const QString statusBefore = Status();
  QTest::mouseClick(Form().Button1, Qt::LeftButton);
  EXPECT_EQ(Form().Edit6->text(), QString::fromLatin1(GetParam().Velocity));
  EXPECT_EQ(Form().Edit8->text(), QString::fromLatin1(GetParam().Armor));
  EXPECT_EQ(Status(), statusBefore);
}

// A diameter of 4 alone leaves the thickness at 3.00; pasting the ratio again makes it 4 * 1.0 =
// 4.00, so a paste of "1.0" over "1.0" must still run the handler. With 3.3 and 1.25 the product
// 4.125 shows as 4.13. Velocities below 1000 keep a leading blank, as in " 590", so the blank is
// part of the expected text.
INSTANTIATE_TEST_SUITE_P(
    Figures, RunTest,
    ::testing::Values(
        RunCase{"start-up values", {}, "1517", "3.00"},
        RunCase{"heaviest mass shows a leading blank", {{&TForm1::Edit2, "99"}}, " 590", "3.00"},
        RunCase{"diameter alone keeps the thickness", {{&TForm1::Edit3, "4"}}, "2023", "3.00"},
        RunCase{"ratio after diameter uses the new diameter",
                {{&TForm1::Edit3, "4"}, {&TForm1::Edit4, "1.0"}},
                "2335",
                "4.00"},
        RunCase{"diameter then ratio", {{&TForm1::Edit3, "3.3"}, {&TForm1::Edit4, "1.25"}}, "1957", "4.13"},
        RunCase{"steepest angle rounds the exact half up", {{&TForm1::Edit2, "16"}, {&TForm1::Edit7, "60"}},
                "2938", "3.00"},
        RunCase{"mass 44", {{&TForm1::Edit2, "44"}}, " 886", "3.00"},
        RunCase{"rejected mass leaves the last accepted one", {{&TForm1::Edit2, "99"}, {&TForm1::Edit2, "100"}},
                " 590", "3.00"}));

struct ComputeCase {
  const char* Name;
  int Item;  // -1: the radio group is left alone
  const char* Dispersion;  // nullptr: the start-up text stays
  const char* Zone;
  const char* Deviation;
};

std::ostream& operator<<(std::ostream& out, const ComputeCase& compute) { return out << compute.Name; }

class ComputeTest : public FormTest, public ::testing::WithParamInterface<ComputeCase> {};

// Choosing a measure only stores it in the model; the figures appear with the click on Button2.
// Both result fields must therefore still read 0 between the two clicks.
TEST_P(ComputeTest, ShowsZoneAndDeviationForTheSelectedMeasure) {
  const ComputeCase& compute = GetParam();
  if (compute.Dispersion != nullptr) PasteOver(Form().Edit10, QString::fromLatin1(compute.Dispersion));
  if (compute.Item >= 0) {
    QTest::mouseClick(Form().RadioGroup1->Item(compute.Item), Qt::LeftButton);
    // The selection alone changes nothing on screen.
    EXPECT_EQ(Form().Edit11->text(), QStringLiteral("0"));
    EXPECT_EQ(Form().Edit12->text(), QStringLiteral("0"));
  }
  QTest::mouseClick(Form().Button2, Qt::LeftButton);
  EXPECT_EQ(Form().Edit11->text(), QString::fromLatin1(compute.Zone));
  EXPECT_EQ(Form().Edit12->text(), QString::fromLatin1(compute.Deviation));
}

// The cases with 30 check the start-up ones at a hundred times the dispersion: 50.721 against
// 0.507 for distance and 14.754 against 0.148 for minutes, the smaller figure being the larger one
// divided by 100 and rounded to three decimals.
INSTANTIATE_TEST_SUITE_P(Figures, ComputeTest,
                         ::testing::Values(ComputeCase{"start-up", -1, nullptr, "0.507", "0.376"},
                                           ComputeCase{"minutes", 1, nullptr, "0.148", "0.109"},
                                           ComputeCase{"mils", 2, nullptr, "0.498", "0.369"},
                                           ComputeCase{"distance widest", -1, "30", "50.721", "37.599"},
                                           ComputeCase{"minutes widest", 1, "30", "14.754", "10.937"}));

// Item 0 is selected from the start, so its own handler can be seen only after leaving it. Going
// to item 1 and back shows that the first measure is stored again rather than merely assumed.
TEST_F(WindowTest, SelectingDistanceAgainReturnsToDistanceResults) {
  QTest::mouseClick(Form().RadioGroup1->Item(1), Qt::LeftButton);
  QTest::mouseClick(Form().Button2, Qt::LeftButton);
  ASSERT_EQ(Form().Edit11->text(), QStringLiteral("0.148"));
  QTest::mouseClick(Form().RadioGroup1->Item(0), Qt::LeftButton);
  EXPECT_EQ(BallisticState.DispersionType, dtDistance);
  QTest::mouseClick(Form().Button2, Qt::LeftButton);
  EXPECT_EQ(Form().Edit11->text(), QStringLiteral("0.507"));
}

TEST_F(WindowTest, ChoosingTheSelectedItemRunsNothing) {
  // A state that disagrees with the screen shows whether the handler ran.
  BallisticState.DispersionType = dtMils;
  QTest::mouseClick(Form().RadioGroup1->Item(0), Qt::LeftButton);
  EXPECT_EQ(BallisticState.DispersionType, dtMils);
  // The second click is the counter-check: moving to another item does run the handler, so the
  // unchanged state above is due to the missing change of selection and not to a lost connection.
  QTest::mouseClick(Form().RadioGroup1->Item(1), Qt::LeftButton);
  EXPECT_EQ(BallisticState.DispersionType, dtMinutes);
}

TEST_F(WindowTest, ArrowKeysMoveTheSelectionWithinOneTabStop) {
  struct Step {
    Qt::Key Key;
    int Selected;
    TDispersionType Stored;
  };
  // Down and Right go forward, Up and Left back. Left from item 0 goes round to item 2 and Right
  // from item 2 to item 0. The last row leaves item 1 selected, which is where Shift+Tab must
  // return at the end.
  const Step steps[] = {
      {Qt::Key_Down, 1, dtMinutes}, {Qt::Key_Down, 2, dtMils},     {Qt::Key_Up, 1, dtMinutes},
      {Qt::Key_Left, 0, dtDistance}, {Qt::Key_Left, 2, dtMils},    {Qt::Key_Right, 0, dtDistance},
      {Qt::Key_Right, 1, dtMinutes},
  };
  Form().Edit10->setFocus(Qt::TabFocusReason);
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
  ASSERT_EQ(QApplication::focusWidget(), Form().RadioGroup1->Item(0));
  for (const Step& step : steps) {
    // The focus moves along with the selection, so the widget that gets the key is looked up again
    // for every step.
    QTest::keyClick(QApplication::focusWidget(), step.Key);
    EXPECT_EQ(Form().RadioGroup1->ItemIndex(), step.Selected);
    EXPECT_EQ(QApplication::focusWidget(), Form().RadioGroup1->Item(step.Selected));
    EXPECT_EQ(BallisticState.DispersionType, step.Stored);
  }
  // One stop: Tab leaves the group, Shift+Tab comes back to the selected item.
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
  EXPECT_EQ(QApplication::focusWidget(), Form().Edit11);
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab, Qt::ShiftModifier);
  EXPECT_EQ(QApplication::focusWidget(), Form().RadioGroup1->Item(1));
}

// The list is the whole cycle of fifteen stops. The radio group appears as its item 0 because only
// the selected item takes part in tabbing, and that is the one selected at the start.
TEST_F(WindowTest, TabVisitsTheControlsInOrderAndSelectsFieldTexts) {
  const std::vector<QWidget*> order{Form().Edit1,  Form().Edit2,  Form().Edit3,   Form().Edit4,
                                    Form().Edit5,  Form().Edit6,  Form().Button1, Form().Edit7,
                                    Form().Edit8,  Form().Edit9,  Form().Edit10,  Form().RadioGroup1->Item(0),
                                    Form().Edit11, Form().Button2, Form().Edit12};
  ASSERT_EQ(QApplication::focusWidget(), order.front());
  for (std::size_t step = 1; step <= order.size(); ++step) {
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    // The remainder makes the fifteenth press expect the first control again. The loop backwards
    // starts from there, so its first Shift+Tab must land on the last control, Edit12.
    QWidget* expected = order[step % order.size()];
    ASSERT_EQ(QApplication::focusWidget(), expected) << "after " << step << " Tab presses";
    // The cast gives null for the buttons and the radio item, which have no text to select.
    if (auto* field = qobject_cast<QLineEdit*>(expected)) {
      EXPECT_EQ(field->selectedText(), field->text());
    }
  }
  for (std::size_t step = order.size(); step-- > 0;) {
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab, Qt::ShiftModifier);
    ASSERT_EQ(QApplication::focusWidget(), order[step]) << "Shift+Tab back to position " << step;
  }
  // Moving the focus is no change: nothing was judged or stored.
  EXPECT_EQ(Status(), QString());
  EXPECT_EQ(BallisticState.TensileStrength, 0.0);
}

// Both the main Enter key and the one on the keypad are tried, in a rejected field and in accepted
// ones. Results that still read 0 show that no button was pressed, and the silver and the message
// show that the text was not judged anew to another verdict.
TEST_F(WindowTest, EnterInAFieldDoesNothingButPressesAFocusedButton) {
  PasteOver(Form().Edit2, QStringLiteral("100"));
  for (FieldBox* field : {Form().Edit2, Form().Edit1, Form().Edit10}) {
    field->setFocus();
    QTest::keyClick(field, Qt::Key_Return);
    QTest::keyClick(field, Qt::Key_Enter, Qt::KeypadModifier);
  }
  EXPECT_EQ(Form().Edit6->text(), QStringLiteral("0"));
  EXPECT_EQ(Form().Edit11->text(), QStringLiteral("0"));
  EXPECT_EQ(Status(), QString::fromLatin1(MassMessage));
  EXPECT_TRUE(IsSilver(Form().Edit2));

  Form().Button1->setFocus();
  QTest::keyClick(Form().Button1, Qt::Key_Return);
  // The rejected "100" was not stored, so the run still uses the mass of 15 and gives the start-up
  // figure.
  EXPECT_EQ(Form().Edit6->text(), QStringLiteral("1517"));
  Form().Button2->setFocus();
  QTest::keyClick(Form().Button2, Qt::Key_Space);
  EXPECT_EQ(Form().Edit11->text(), QStringLiteral("0.507"));
}

// A result field only passes its text on to the model and is not judged, so even "1e400x" leaves
// its colour as it was and the earlier mass message in place. The figures afterwards are those of
// the start-up state, which shows that nothing typed here enters the calculation.
TEST_F(WindowTest, TypingIntoAResultFieldChangesNothingElse) {
  PasteOver(Form().Edit2, QStringLiteral("100"));
  for (FieldBox* result : {Form().Edit6, Form().Edit8, Form().Edit9, Form().Edit11, Form().Edit12}) {
    PasteOver(result, QStringLiteral("1e400"));
    QTest::keyClicks(result, QStringLiteral("x"));
    EXPECT_TRUE(IsWindowColour(result));
  }
  EXPECT_EQ(Status(), QString::fromLatin1(MassMessage));
  EXPECT_EQ(BallisticState.TensileStrength, 0.0);
  QTest::mouseClick(Form().Button1, Qt::LeftButton);
  QTest::mouseClick(Form().Button2, Qt::LeftButton);
  EXPECT_EQ(Form().Edit6->text(), QStringLiteral("1517"));
  EXPECT_EQ(Form().Edit8->text(), QStringLiteral("3.00"));
  EXPECT_EQ(Form().Edit11->text(), QStringLiteral("0.507"));
  EXPECT_EQ(Form().Edit12->text(), QStringLiteral("0.376"));
  // Neither button writes the hardness; only a change of the tensile strength does. The typed text
  // therefore survives both clicks, while the other four results are overwritten.
  EXPECT_EQ(Form().Edit9->text(), QStringLiteral("1e400x"));
}

TEST_F(WindowTest, FieldsTakeTextsLongerThanQtsDefaultLimit) {
  // A QLineEdit takes 32767 characters unless told otherwise. The text has 40002 with its digits
  // that count at the very end, so a cut at that limit would leave only zeros and store 0 instead
  // of 45.
  const QString text = QString(40000, QLatin1Char('0')) + QStringLiteral("45");
  PasteOver(Form().Edit7, text);
  EXPECT_EQ(Form().Edit7->text().size(), text.size());
  EXPECT_EQ(BallisticState.Obliquity, 45.0);
}

// A megabyte pasted over the whole F coefficient is judged whole: its last
// character decides, and digits beyond the double range report the overflow.
// How its cost grows with the length is measured by handler_bench.
struct MegabyteCase {
  const char* Name;
  QChar Fill;
  const char* End;
  // Overflow is an outcome of its own and not a kind of rejection: the field keeps its normal
  // colour and the status line stays empty, but an error box appears and the stored value is kept.
  enum { Accepted, Rejected, Overflow } Outcome;
  double Stored;
};

std::ostream& operator<<(std::ostream& out, const MegabyteCase& paste) { return out << paste.Name; }

class MegabyteTest : public FormTest, public ::testing::WithParamInterface<MegabyteCase> {};

TEST_P(MegabyteTest, PasteIsJudgedWhole) {
  constexpr int Megabyte = 1 << 20;
  const MegabyteCase& paste = GetParam();
  const QString end = QString::fromUtf8(paste.End);
  // The fill makes up whatever the ending leaves, so each text is exactly 1048576 characters long,
  // whatever its ending.
  const QString text = QString(Megabyte - end.size(), paste.Fill) + end;
  // Has to exist before the paste, because the handler runs inside the change of text and opens
  // the box before PasteOver returns.
  ModalBoxCatcher catcher;
  PasteOver(Form().Edit1, text);
  ASSERT_EQ(Form().Edit1->text(), text);
  EXPECT_EQ(IsSilver(Form().Edit1), paste.Outcome == MegabyteCase::Rejected);
  EXPECT_EQ(Status(), paste.Outcome == MegabyteCase::Rejected ? QString::fromLatin1(FMessage) : QString());
  EXPECT_EQ(catcher.Count(), paste.Outcome == MegabyteCase::Overflow ? 1 : 0);
  EXPECT_EQ(catcher.Seen().Text, paste.Outcome == MegabyteCase::Overflow ? QStringLiteral("Floating point overflow.")
                                                                          : QString());
  EXPECT_EQ(BallisticState.FCoefficient, paste.Stored);
}

// Zeros alone give 0, below the range, while the same zeros before 52500 leave a valid number. The
// sevens end in a letter that would be a reason to reject the text, but the overflow of the digits
// before it is what gets reported.
INSTANTIATE_TEST_SUITE_P(
    Pastes, MegabyteTest,
    ::testing::Values(MegabyteCase{"zeros", QLatin1Char('0'), "", MegabyteCase::Rejected, 47000},
                      MegabyteCase{"zeros then a number", QLatin1Char('0'), "52500", MegabyteCase::Accepted, 52500},
                      MegabyteCase{"digits then a letter", QLatin1Char('7'), "x", MegabyteCase::Overflow, 47000},
                      MegabyteCase{"Cyrillic", QChar(0x416), "", MegabyteCase::Rejected, 47000}));

TEST_F(WindowTest, StatusMessageIsReadableByAScreenReader) {
  PasteOver(Form().Edit3, QStringLiteral("9"));
  // Section 1 is the one that DrawEntry writes the message to, so a reader must find the message
  // as that section's name.
  QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(Form().StatusBar1->Section(1));
  ASSERT_NE(accessible, nullptr);
  EXPECT_EQ(accessible->text(QAccessible::Name), QStringLiteral("Error out of range (1-5)."));
}

// How a screen reader or voice control edits a field: through the field's
// editable-text interface, which Qt applies with setText.
QAccessibleEditableTextInterface* AssistiveEditor(FieldBox* field) {
  // Gives null both when the field has no accessible interface and when that interface does not
  // offer text editing.
  QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(field);
  return accessible != nullptr ? accessible->editableTextInterface() : nullptr;
}

// The assistive counterpart of AT-SPI's SetTextContents.
void AssistiveSetContents(FieldBox* field, const QString& text) {
  // Replaces the range from 0 to the current length, that is the whole text, in a single call.
  // Setting the text that is already there counts as no change.
  AssistiveEditor(field)->replaceText(0, static_cast<int>(field->text().size()), text);
}

// Replacing, deleting and inserting are each tried, and the verdict after each is that of the same
// text typed: "100" and the empty text are rejected, "44" is accepted. The click at the end shows
// that the accepted mass really reaches the calculation, with the same figure as for a pasted 44.
TEST_F(WindowTest, AssistiveEditsAreJudgedAndStoredLikeTyping) {
  FieldBox* mass = Form().Edit2;
  ASSERT_NE(AssistiveEditor(mass), nullptr);

  AssistiveSetContents(mass, QStringLiteral("100"));
  EXPECT_EQ(mass->text(), QStringLiteral("100"));
  EXPECT_TRUE(IsSilver(mass));
  EXPECT_EQ(Status(), QString::fromLatin1(MassMessage));
  EXPECT_EQ(BallisticState.Mass, 15.0);

  AssistiveEditor(mass)->deleteText(0, 3);
  EXPECT_EQ(mass->text(), QString());
  EXPECT_TRUE(IsSilver(mass));
  EXPECT_EQ(Status(), QString::fromLatin1(MassMessage));

  AssistiveEditor(mass)->insertText(0, QStringLiteral("44"));
  EXPECT_EQ(mass->text(), QStringLiteral("44"));
  EXPECT_TRUE(IsWindowColour(mass));
  EXPECT_EQ(Status(), QString());
  QTest::mouseClick(Form().Button1, Qt::LeftButton);
  EXPECT_EQ(Form().Edit6->text(), QStringLiteral(" 886"));

  // A tool that bypasses the interface and sets the text outright.
  Form().Edit4->setText(QStringLiteral("1.5"));
  // The ratio 1.5 times the diameter 3.0, so the handler ran on a plain setText as well.
  EXPECT_EQ(BallisticState.Thickness, 4.5);
  Form().Edit10->setText(QStringLiteral("31"));
  EXPECT_TRUE(IsSilver(Form().Edit10));
  EXPECT_EQ(Status(), QStringLiteral("Error out of range (.1-30)."));
  QTest::mouseClick(Form().Button1, Qt::LeftButton);
  EXPECT_EQ(Form().Edit8->text(), QStringLiteral("4.50"));
}

TEST_F(WindowTest, AssistiveOverflowShowsTheBox) {
  ModalBoxCatcher catcher;
  // 1e400 lies beyond the largest double, about 1.8e308, so the handler reports an overflow and
  // the stored diameter stays at 3.0.
  AssistiveSetContents(Form().Edit3, QStringLiteral("1e400"));
  ASSERT_TRUE(catcher.Seen().Seen);
  EXPECT_EQ(catcher.Seen().Text, QStringLiteral("Floating point overflow."));
  EXPECT_EQ(BallisticState.Diameter, 3.0);
}

// Every way of changing a field runs its handler exactly once, and what is
// no change runs nothing. The tensile handler shows how often it ran: each
// run first empties the hardness field, and an accepted text refills it.
struct ChangeCase {
  const char* Name;
  // It has to be accepted so that the hardness is filled when the counting starts.
  const char* Before;  // pasted over the tensile field first; accepted
  std::function<void(FieldBox*)> Change;
  const char* After;
  // The number of runs expected after the first paste: 2 for undo followed by redo, 0 where the
  // text ends as it was without a change.
  int Runs;
};

std::ostream& operator<<(std::ostream& out, const ChangeCase& change) { return out << change.Name; }

// A preedit without a commit is text still being composed and not yet part of the field's text; a
// commit string inserts it for good, replacing the selection if there is one.
void SendInputMethodEvent(FieldBox* field, const QString& preedit, const QString& commit) {
  QInputMethodEvent event(preedit, {});
  event.setCommitString(commit);
  QApplication::sendEvent(field, &event);
}

// A drop is the last of three events: the field is first offered the data on entering and moving,
// and then receives it. They are sent directly and handled before each call returns, so the data
// can live on the stack.
void DropText(FieldBox* field, const QString& text, QPoint where) {
  QMimeData data;
  data.setText(text);
  QDragEnterEvent enter(where, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(field, &enter);
  QDragMoveEvent move(where, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(field, &move);
  QDropEvent drop(where, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(field, &drop);
}

class ChangeTest : public FormTest, public ::testing::WithParamInterface<ChangeCase> {};

TEST_P(ChangeTest, RunsTheHandlerOncePerChange) {
  const ChangeCase& change = GetParam();
  FieldBox* tensile = Form().Edit5;
  PasteOver(tensile, QString::fromLatin1(change.Before));
  // An empty hardness field would spoil the count: setting an empty text on it again is no change
  // and emits no signal, so the run would go unseen.
  ASSERT_NE(Form().Edit9->text(), QString());
  QSignalSpy hardness(Form().Edit9, &QLineEdit::textChanged);

  change.Change(tensile);

  ASSERT_EQ(tensile->text(), QString::fromLatin1(change.After));
  // An accepted run gives two signals, the emptying and the refill. Only those with an empty text
  // are counted, one for each run. This holds as long as every text along the way is accepted; a
  // rejected one would leave the field empty and hide the next run.
  const auto emptied = std::count_if(hardness.cbegin(), hardness.cend(),
                                     [](const QList<QVariant>& signal) { return signal.at(0).toString().isEmpty(); });
  EXPECT_EQ(emptied, change.Runs);
  if (change.Runs > 0) {
    EXPECT_EQ(BallisticState.TensileStrength, tensile->text().toDouble());
  }
}

// Every text that a case passes through is in the tensile range, as the counting needs. For undo,
// the text to return to is the start-up 115000, which the paste of 95000 replaced.
INSTANTIATE_TEST_SUITE_P(
    Paths, ChangeTest,
    ::testing::Values(
        ChangeCase{"key over a selection", "115000",
                   [](FieldBox* field) {
                     // Selects the "11" of 115000, so that the 9 typed over it gives 95000. A
                     // first change to "5000" when the selection goes, and a second for the digit,
                     // would count as two runs.
                     field->setSelection(0, 2);
                     QTest::keyClick(field, Qt::Key_9);
                   },
                   "95000", 1},
        ChangeCase{"paste over part of the text", "115000",
                   [](FieldBox* field) {
                     field->setSelection(0, 3);
                     QApplication::clipboard()->setText(QStringLiteral("200"));
                     QTest::keyClick(field, Qt::Key_V, Qt::ControlModifier);
                   },
                   "200000", 1},
        ChangeCase{"cut", "95000.5",
                   [](FieldBox* field) {
                     field->setSelection(5, 2);
                     QTest::keyClick(field, Qt::Key_X, Qt::ControlModifier);
                   },
                   "95000", 1},
        ChangeCase{"undo of a paste over the whole text", "95000",
                   [](FieldBox* field) { QTest::keyClick(field, Qt::Key_Z, Qt::ControlModifier); }, "115000", 1},
        ChangeCase{"redo", "95000",
                   [](FieldBox* field) {
                     // Undo restores 115000 and redo 95000. Both are changes to an accepted text,
                     // hence two runs.
                     QTest::keyClick(field, Qt::Key_Z, Qt::ControlModifier);
                     QTest::keyClick(field, Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
                   },
                   "95000", 2},
        ChangeCase{"input method commit over a selection", "115000",
                   [](FieldBox* field) {
                     field->setSelection(0, 2);
                     SendInputMethodEvent(field, {}, QStringLiteral("9"));
                   },
                   "95000", 1},
        ChangeCase{"input method composing, then committing", "95000",
                   [](FieldBox* field) {
                     // With the cursor at the front, the composed "1" leaves the text at 95000 and
                     // runs nothing; only the commit changes it to 195000.
                     field->home(false);
                     SendInputMethodEvent(field, QStringLiteral("1"), {});
                     SendInputMethodEvent(field, {}, QStringLiteral("1"));
                   },
                   "195000", 1},
        ChangeCase{"drop", "95000",
                   [](FieldBox* field) { DropText(field, QStringLiteral("1"), QPoint(1, field->height() / 2)); },
                   "195000", 1},
        ChangeCase{"assistive insert", "95000",
                   [](FieldBox* field) { AssistiveEditor(field)->insertText(0, QStringLiteral("1")); }, "195000", 1},
        ChangeCase{"assistive delete", "195000",
                   [](FieldBox* field) { AssistiveEditor(field)->deleteText(0, 1); }, "95000", 1},
        ChangeCase{"assistive replace", "95000",
                   [](FieldBox* field) { AssistiveEditor(field)->replaceText(0, 2, QStringLiteral("100")); },
                   "100000", 1},
        ChangeCase{"assistive set contents", "95000",
                   [](FieldBox* field) { AssistiveSetContents(field, QStringLiteral("200000")); }, "200000", 1},
        ChangeCase{"text set outright", "95000",
                   [](FieldBox* field) { field->setText(QStringLiteral("100000")); }, "100000", 1},
        ChangeCase{"assistive delete of nothing", "95000",
                   [](FieldBox* field) { AssistiveEditor(field)->deleteText(2, 2); }, "95000", 0},
        ChangeCase{"the same text set again", "95000",
                   [](FieldBox* field) { AssistiveSetContents(field, QStringLiteral("95000")); }, "95000", 0},
        ChangeCase{"focus and selection only", "95000",
                   [](FieldBox* field) {
                     field->setSelection(1, 2);
                     QTest::keyClick(field, Qt::Key_Tab);
                     // Tab has moved the focus to the next control, so the key that brings it back
                     // goes to whichever widget holds it now.
                     QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab, Qt::ShiftModifier);
                   },
                   "95000", 0}));

}  // namespace
}  // namespace orbisan::testing
