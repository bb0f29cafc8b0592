#include <QAccessible>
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

}  // namespace
}  // namespace orbisan::testing
