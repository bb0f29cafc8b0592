// SPDX-License-Identifier: GPL-3.0-or-later
#include <QFileInfo>
#include <stdexcept>

#include "arithmetic_fault.h"
#include "fault_report.h"
#include "form1_test_support.h"

namespace orbisan::testing {
namespace {

// Holds only while nothing in the test program sets an application name, since Qt then no longer
// falls back on the executable's.
TEST(ApplicationTitleTest, IsTheExecutablesName) {
  EXPECT_EQ(ApplicationTitle(), QFileInfo(QCoreApplication::applicationFilePath()).fileName());
}

// RunGuarded is noexcept, so an exception that slipped past its two catch clauses would end the
// whole test program, not just fail a row.
TEST(GuardTest, ShowsWhatEscapesAHandlerAndReturns) {
  struct Row {
    const char* Name;
    std::function<void()> Handler;
    const char* Shown;
  };
  // The expected texts carry the closing period that ShowErrorBox adds: "Out of cheese" is shown
  // as "Out of cheese." The thrown 42 is no std::exception, so it takes the catch-all branch and
  // its fixed text.
  const Row rows[] = {
      {"overflow", [] { throw ArithmeticFault(FaultKind::fkOverflow); }, "Floating point overflow."},
      {"division", [] { throw ArithmeticFault(FaultKind::fkDivisionByZero); }, "Floating point division by zero."},
      {"invalid", [] { throw ArithmeticFault(FaultKind::fkInvalidOperation); }, "Invalid floating point operation."},
      {"other error", [] { throw std::runtime_error("Out of cheese"); }, "Out of cheese."},
      {"not an error", [] { throw 42; }, "Unknown error."},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.Name);
    // Must stand before the guarded call, which blocks in the box's exec() until the box is
    // dismissed. A new one for each row keeps an earlier box from counting.
    ModalBoxCatcher catcher;
    RunGuarded(nullptr, row.Handler);
    ASSERT_TRUE(catcher.Seen().Seen);
    EXPECT_EQ(catcher.Seen().Text, QString::fromLatin1(row.Shown));
    EXPECT_EQ(catcher.Seen().Icon, QMessageBox::Critical);
  }
  ModalBoxCatcher quiet;
  bool ran = false;
  RunGuarded(nullptr, [&ran] { ran = true; });
  EXPECT_TRUE(ran);
  // Runs the event loop for a moment, so that a box opened by a queued event would also be
  // noticed.
  QTest::qWait(20);
  EXPECT_FALSE(quiet.Seen().Seen);
}

using FaultTest = FormTest;

// Pasting a number beyond the double range over the whole F coefficient: the
// handler stops inside the conversion, after the colour reset and before the
// status line, and the box is shown before the paste returns.
TEST_F(FaultTest, OverflowShowsTheBoxAndLeavesEverythingElseAsItWas) {
  // A lone 5 is below 10000, which gives the test a silver field and a standing message. Without
  // them the colour reset and the untouched status line could not be told apart from a fresh form.
  QTest::keyClicks(Form().Edit1, QStringLiteral("5"));
  ASSERT_TRUE(IsSilver(Form().Edit1));
  const QString statusBefore = Status();
  ASSERT_EQ(statusBefore, QStringLiteral("Error out of range (10000-90000)."));

  ModalBoxCatcher catcher;
  PasteOver(Form().Edit1, QStringLiteral("1e400"));

  const BoxSeen& box = catcher.Seen();
  ASSERT_TRUE(box.Seen);
  EXPECT_EQ(box.Text, QStringLiteral("Floating point overflow."));
  EXPECT_EQ(box.Title, ApplicationTitle());
  EXPECT_EQ(box.Icon, QMessageBox::Critical);
  EXPECT_EQ(box.ButtonCount, 1);
  EXPECT_TRUE(box.HasOk);
  EXPECT_EQ(box.Modality, Qt::ApplicationModal);
  EXPECT_EQ(QApplication::activeModalWidget(), nullptr);

  EXPECT_EQ(Form().Edit1->text(), QStringLiteral("1e400"));
  EXPECT_TRUE(IsWindowColour(Form().Edit1));
  EXPECT_EQ(Status(), statusBefore);
  // Neither the rejected 5 nor the overflowing text has replaced the coefficient.
  EXPECT_EQ(BallisticState.FCoefficient, 47000.0);

  // Afterwards the arithmetic and the handlers go on as usual.
  QTest::mouseClick(Form().Button1, Qt::LeftButton);
  QTest::mouseClick(Form().Button2, Qt::LeftButton);
  EXPECT_EQ(Form().Edit6->text(), QStringLiteral("1517"));
  EXPECT_EQ(Form().Edit11->text(), QStringLiteral("0.507"));
  EXPECT_EQ(Form().Edit12->text(), QStringLiteral("0.376"));
  // Removing the last zero leaves 1e40, which fits a double but lies far above 90000, so the range
  // message answers it instead of the box.
  QTest::keyClick(Form().Edit1, Qt::Key_Backspace);
  EXPECT_EQ(Form().Edit1->text(), QStringLiteral("1e40"));
  EXPECT_EQ(BallisticState.FCoefficient, 47000.0);
  EXPECT_EQ(Status(), QStringLiteral("Error out of range (10000-90000)."));
  PasteOver(Form().Edit1, QStringLiteral("50000"));
  EXPECT_EQ(BallisticState.FCoefficient, 50000.0);
}

// The valid 95000 comes first so that hardness and strength hold values that a wrongful clearing
// would visibly change.
TEST_F(FaultTest, OverflowInTheTensileFieldKeepsTheHardness) {
  PasteOver(Form().Edit5, QStringLiteral("95000"));
  ASSERT_EQ(Form().Edit9->text(), QStringLiteral("197"));
  ModalBoxCatcher catcher;
  PasteOver(Form().Edit5, QStringLiteral("1e400"));
  ASSERT_TRUE(catcher.Seen().Seen);
  EXPECT_EQ(Form().Edit9->text(), QStringLiteral("197"));
  EXPECT_EQ(BallisticState.TensileStrength, 95000.0);
  EXPECT_EQ(Status(), QString());
}

TEST_F(FaultTest, EveryEntryFieldReportsTheOverflowAndStoresNothing) {
  for (FieldBox* field :
       {Form().Edit1, Form().Edit2, Form().Edit3, Form().Edit4, Form().Edit5, Form().Edit7, Form().Edit10}) {
    SCOPED_TRACE(field->accessibleName().toStdString());
    ModalBoxCatcher catcher;
    // Digits beyond the double range before a bad character overflow too.
    PasteOver(field, QString(400, QLatin1Char('9')) + QStringLiteral("x"));
    // Four hundred nines are about 1e400, past the largest double of roughly 1.8e308, so the
    // overflow is reported before the x can matter.
    EXPECT_TRUE(catcher.Seen().Seen);
    EXPECT_EQ(catcher.Seen().Text, QStringLiteral("Floating point overflow."));
    EXPECT_TRUE(IsWindowColour(field));
  }
  EXPECT_EQ(BallisticState.FCoefficient, 47000.0);
  EXPECT_EQ(BallisticState.Mass, 15.0);
  EXPECT_EQ(BallisticState.Diameter, 3.0);
  EXPECT_EQ(BallisticState.Thickness, 3.0);
  EXPECT_EQ(BallisticState.TensileStrength, 0.0);
  EXPECT_EQ(BallisticState.Obliquity, 0.0);
  EXPECT_EQ(BallisticState.MeanDispersion, 0.3);
  // An overflow stops each handler before it writes a range message, so the status line is still
  // empty.
  EXPECT_EQ(Status(), QString());
}

}  // namespace
}  // namespace orbisan::testing
