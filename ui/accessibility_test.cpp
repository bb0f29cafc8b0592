// SPDX-License-Identifier: GPL-3.0-or-later
#include <QAccessible>
#include <QRadioButton>
#include <QStringList>
#include <algorithm>
#include <utility>
#include <vector>

#include "form1_test_support.h"

namespace orbisan::testing {
namespace {

QAccessibleTextInterface* TextOf(QWidget* control) {
  QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(control);
  return accessible != nullptr ? accessible->textInterface() : nullptr;
}

// How a screen reader gathers a field's text when it splits it by the
// language of its attribute runs, as Orca does: the runs from offset 0 on,
// joined from the start of the first to the end of the last.
QString ReadByAttributeRuns(QAccessibleTextInterface* text) {
  int first = -1;
  int last = 0;
  for (int offset = 0; offset < text->characterCount();) {
    int start = 0;
    int end = 0;
    text->attributes(offset, &start, &end);
    if (first < 0) first = std::max(start, offset);
    last = end;
    offset = std::max(end, offset + 1);
  }
  return first < 0 ? QString() : text->text(first, last);
}

// Every field reads whole, whatever its length: Qt's own interface for a
// line edit left the last character out of each of these.
using AccessibleFieldTest = FormTest;

TEST_F(AccessibleFieldTest, EveryFieldReadsWholeRunByRun) {
  const std::vector<std::pair<FieldOf, const char*>> fields{
      {&TForm1::Edit1, "47000"}, {&TForm1::Edit2, "15"}, {&TForm1::Edit3, "3.0"},  {&TForm1::Edit4, "1.0"},
      {&TForm1::Edit5, "115000"}, {&TForm1::Edit6, "0"}, {&TForm1::Edit7, "0"},    {&TForm1::Edit8, "0"},
      {&TForm1::Edit9, "237"},    {&TForm1::Edit10, ".3"}, {&TForm1::Edit11, "0"}, {&TForm1::Edit12, "0"}};
  for (const auto& [member, text] : fields) {
    FieldBox* field = Form().*member;
    SCOPED_TRACE(field->accessibleName().toStdString());
    QAccessibleTextInterface* accessible = TextOf(field);
    ASSERT_NE(accessible, nullptr);
    EXPECT_EQ(ReadByAttributeRuns(accessible), QString::fromLatin1(text));
  }
}

TEST_F(AccessibleFieldTest, LongAndEmptyTextsReadWhole) {
  FieldBox* result = Form().Edit6;
  for (const QString& text : {QString(), QStringLiteral("7"), QString(5000, QLatin1Char('9'))}) {
    result->setText(text);
    EXPECT_EQ(ReadByAttributeRuns(TextOf(result)), text);
  }
}

// What an assistive tool reads and sets of the selection and the cursor is
// what the line edit shows.
TEST_F(AccessibleFieldTest, SelectionAndCursorAreTheLineEdits) {
  FieldBox* tensile = Form().Edit5;
  QAccessibleTextInterface* text = TextOf(tensile);
  tensile->setFocus();
  tensile->selectAll();
  int start = -1;
  int end = -1;
  ASSERT_EQ(text->selectionCount(), 1);
  text->selection(0, &start, &end);
  EXPECT_EQ(std::make_pair(start, end), std::make_pair(0, 6));

  text->setSelection(0, 1, 3);
  EXPECT_EQ(tensile->selectedText(), QStringLiteral("15"));
  text->removeSelection(0);
  EXPECT_EQ(text->selectionCount(), 0);
  text->selection(0, &start, &end);
  EXPECT_EQ(std::make_pair(start, end), std::make_pair(0, 0));

  text->setCursorPosition(4);
  EXPECT_EQ(tensile->cursorPosition(), 4);
  EXPECT_EQ(text->cursorPosition(), 4);
  EXPECT_EQ(text->text(2, 5), QStringLiteral("500"));
}

// Where the interface says a character is drawn, the line edit finds that
// character again, also in a text scrolled to its end.
TEST_F(AccessibleFieldTest, CharacterRectanglesHitTheirCharacters) {
  FieldBox* result = Form().Edit11;
  QAccessibleTextInterface* text = TextOf(result);
  const QRect field(result->mapToGlobal(QPoint(0, 0)), result->size());
  for (const QString& shown : {QStringLiteral("0.507"), QString(200, QLatin1Char('8'))}) {
    result->setText(shown);
    result->end(false);
    int hits = 0;
    for (int offset = 0; offset < text->characterCount(); ++offset) {
      const QRect character = text->characterRect(offset);
      ASSERT_FALSE(character.isEmpty()) << offset;
      if (offset > 0) {
        EXPECT_EQ(character.left(), text->characterRect(offset - 1).right() + 1) << offset;
      }
      // A quarter into the character, nearer its left edge than its right.
      const QPoint inside(character.left() + character.width() / 4, character.center().y());
      if (!field.contains(inside)) continue;
      EXPECT_EQ(text->offsetAtPoint(inside), offset);
      ++hits;
    }
    EXPECT_GE(hits, std::min<int>(5, static_cast<int>(shown.size())));
    EXPECT_TRUE(text->characterRect(text->characterCount()).isEmpty());
  }
}

// Every text that the window's announcer is given, in order.
class Announcements {
public:
  explicit Announcements(TForm1& form) : announcer_(form.findChild<Announcer*>()) {
    if (announcer_ != nullptr) {
      QObject::connect(announcer_, &Announcer::Announced, [this](const QString& text) { heard_.append(text); });
    }
  }

  bool Found() const { return announcer_ != nullptr; }
  QStringList Take() { return std::exchange(heard_, {}); }

private:
  Announcer* announcer_;
  QStringList heard_;
};

// A rejected text's message is announced when the field turns silver or the
// message comes to stand on the status line, not at each change that leaves
// both as they were, and it stays with its field while the field is silver.
struct RejectionStep {
  const char* Name;
  FieldOf Field;
  const char* Text;
  const char* Announced;    // nullptr: nothing
  const char* FieldMessage;  // what stands for the field afterwards
};

TEST_F(AccessibleFieldTest, RejectionsAreAnnouncedOnceAndStayWithTheirField) {
  const RejectionStep steps[] = {
      {"mass rejected", &TForm1::Edit2, "1", MassMessage, MassMessage},
      {"mass accepted", &TForm1::Edit2, "15", nullptr, ""},
      {"mass rejected again", &TForm1::Edit2, "150", MassMessage, MassMessage},
      {"mass still rejected", &TForm1::Edit2, "1500", nullptr, MassMessage},
      {"another field's message", &TForm1::Edit3, "9", DiameterMessage, DiameterMessage},
      {"mass's message again", &TForm1::Edit2, "15000", MassMessage, MassMessage},
      {"an accepted change clears the status line", &TForm1::Edit1, "50000", nullptr, ""},
      {"so the same message comes anew", &TForm1::Edit2, "150000", MassMessage, MassMessage},
      {"F rejected", &TForm1::Edit1, "9999", FMessage, FMessage},
      {"an overflow leaves F in the window colour", &TForm1::Edit1, "1e400", nullptr, ""},
      {"F turns silver again under the same message", &TForm1::Edit1, "9998", FMessage, FMessage},
  };
  Announcements announcements(Form());
  ASSERT_TRUE(announcements.Found());
  ModalBoxCatcher catcher;
  for (const RejectionStep& step : steps) {
    SCOPED_TRACE(step.Name);
    FieldBox* field = Form().*step.Field;
    PasteOver(field, QString::fromLatin1(step.Text));
    ASSERT_EQ(field->text(), QString::fromLatin1(step.Text));
    const QStringList expected = step.Announced != nullptr ? QStringList{QString::fromLatin1(step.Announced)}
                                                           : QStringList{};
    EXPECT_EQ(announcements.Take(), expected);
    EXPECT_EQ(field->RejectionMessage(), QString::fromLatin1(step.FieldMessage));
    EXPECT_EQ(QAccessible::queryAccessibleInterface(field)->text(QAccessible::Description),
              QString::fromLatin1(step.FieldMessage));
    EXPECT_EQ(IsSilver(field), *step.FieldMessage != '\0');
  }
  EXPECT_EQ(catcher.Count(), 1);
  // The fault left the status line as it was, with F's message on it.
  EXPECT_EQ(Status(), QString::fromLatin1(FMessage));
  // Fields that nobody touched again keep theirs.
  EXPECT_EQ(Form().Edit3->RejectionMessage(), QString::fromLatin1(DiameterMessage));
}

// The buttons announce their results with the results' labels, at every
// press, also when nothing changed.
struct ResultsCase {
  const char* Name;
  std::vector<std::pair<FieldOf, const char*>> Edits;
  int Item;  // the Type item selected before the press; -1: left alone
  PushButton* TForm1::*Button;
  const char* Announced;
};

std::ostream& operator<<(std::ostream& out, const ResultsCase& results) { return out << results.Name; }

class ResultsAnnouncementTest : public FormTest, public ::testing::WithParamInterface<ResultsCase> {};

TEST_P(ResultsAnnouncementTest, EveryPressAnnouncesTheLabelledResults) {
  const ResultsCase& results = GetParam();
  for (const auto& [field, text] : results.Edits) PasteOver(Form().*field, QString::fromLatin1(text));
  if (results.Item >= 0) QTest::mouseClick(Form().RadioGroup1->Item(results.Item), Qt::LeftButton);
  Announcements announcements(Form());
  ASSERT_TRUE(announcements.Found());
  PushButton* button = Form().*results.Button;
  QTest::mouseClick(button, Qt::LeftButton);
  QTest::keyClick(button, Qt::Key_Space);
  const QString expected = QString::fromLatin1(results.Announced);
  EXPECT_EQ(announcements.Take(), QStringList({expected, expected}));
}

INSTANTIATE_TEST_SUITE_P(
    Buttons, ResultsAnnouncementTest,
    ::testing::Values(
        ResultsCase{"Run at start-up", {}, -1, &TForm1::Button1, "VLimit 1517, Armor 3.00"},
        ResultsCase{"Run without the leading blank", {{&TForm1::Edit2, "99"}}, -1, &TForm1::Button1,
                    "VLimit 590, Armor 3.00"},
        ResultsCase{"Run with a kept thickness", {{&TForm1::Edit3, "3.3"}, {&TForm1::Edit4, "1.25"}}, -1,
                    &TForm1::Button1, "VLimit 1957, Armor 4.13"},
        ResultsCase{"Compute at start-up", {}, -1, &TForm1::Button2, "Std. dev 0.376, 50% Zone 0.507"},
        ResultsCase{"Compute in minutes", {}, 1, &TForm1::Button2, "Std. dev 0.109, 50% Zone 0.148"}));

}  // namespace
}  // namespace orbisan::testing
