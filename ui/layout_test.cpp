// SPDX-License-Identifier: GPL-3.0-or-later
#include <QFontInfo>
#include <QLabel>
#include <QRadioButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSizeGrip>
#include <QStyle>

#include "form1_test_support.h"

namespace orbisan::testing {
namespace {

using LayoutTest = FormTest;

// One parameter set for the fixture below. Name becomes the suffix of the generated test names, so
// it must be unique in the list and made of letters and digits only.
struct FaceCase {
  const char* Name;
  const char* Family;
  int Pixels;
};

// googletest prints the parameter through this operator when a case fails. It has to stay in the
// namespace of FaceCase to be found by argument-dependent lookup.
std::ostream& operator<<(std::ostream& out, const FaceCase& face) {
  return out << face.Family << ' ' << face.Pixels << "px";
}

// Each face in which the window must show every caption whole: the stand-in,
// the wider fallback and a taller face that forces the layout to grow.
class FaceLayoutTest : public FormTest, public ::testing::WithParamInterface<FaceCase> {
protected:
  // FormTest::SetUp calls this through the virtual function while building the window. GetParam is
  // already valid then, because googletest sets the parameter before it constructs the fixture.
  QFont Face() const override {
    QFont face(QString::fromLatin1(GetParam().Family));
    face.setPixelSize(GetParam().Pixels);
    return face;
  }
};

INSTANTIATE_TEST_SUITE_P(Faces, FaceLayoutTest,
                         ::testing::Values(FaceCase{"StandIn", "Liberation Sans", 11},
                                           FaceCase{"Fallback", "DejaVu Sans", 11},
                                           FaceCase{"Taller", "Liberation Sans", 16},
                                           FaceCase{"WiderAndTaller", "DejaVu Sans", 15}),
                         [](const ::testing::TestParamInfo<FaceCase>& info) { return std::string(info.param.Name); });

// Expected rectangle in window pixels, rounded exactly as FormScale::Rect does: each of the four
// values on its own, not the right and bottom edges. With a factor of 1.05, left 8 gives 8 and
// width 49 gives 51, so the box ends at 59, whereas rounding the scaled edge 57 would give 60.
QRect Design(const TForm1& form, int left, int top, int width, int height) {
  const auto px = [&form](int pixels) { return qRound(pixels * form.ScaleFactor()); };
  return QRect(px(left), px(top), px(width), px(height));
}

TEST_F(LayoutTest, WindowHasItsCaptionPlaceAndClientSize) {
  EXPECT_EQ(Form().windowTitle(), QStringLiteral("Orbisan 1.0"));
  EXPECT_EQ(Form().pos(), QPoint(215, 122));
  EXPECT_EQ(Form().size(), Design(Form(), 0, 0, 319, 242).size());
  const Qt::WindowFlags flags = Form().windowFlags();
  // A window without CustomizeWindowHint gets the platform's default title bar buttons, so the
  // explicit hint is required only when that flag is set.
  EXPECT_TRUE(flags.testFlag(Qt::WindowMinimizeButtonHint) || !flags.testFlag(Qt::CustomizeWindowHint));
  EXPECT_TRUE(flags.testFlag(Qt::WindowMaximizeButtonHint) || !flags.testFlag(Qt::CustomizeWindowHint));
  // The minimum must lie below the design size, or the user could not shrink the window far enough
  // to need scroll bars.
  EXPECT_LT(Form().minimumWidth(), 319);
  EXPECT_LT(Form().minimumHeight(), 242);
}

TEST_F(LayoutTest, StandInFontIsInstalledAndNeedsNoScaling) {
  // Liberation Sans comes with our dependencies; with it the design
  // coordinates hold as they are.
  EXPECT_EQ(QFontInfo(Form().font()).family(), QStringLiteral("Liberation Sans"));
  EXPECT_EQ(Form().font().pixelSize(), 11);
  // ScaleFor takes the largest of 1.0, the text height ratio and the caption ratio, so exactly 1.0
  // means that neither ratio exceeds 1.
  EXPECT_DOUBLE_EQ(Form().ScaleFactor(), 1.0);
  // The fallback is wider: the layout grows a little to fit its captions.
  QFont fallback(QStringLiteral("DejaVu Sans"));
  fallback.setPixelSize(11);
  // QFont silently substitutes another family when the requested one is absent. This stops the
  // test before the factor of some other face is measured.
  ASSERT_EQ(QFontInfo(fallback).family(), QStringLiteral("DejaVu Sans"));
  EXPECT_GT(ScaleFor(fallback).Factor, 1.0);
}

TEST_P(FaceLayoutTest, ControlsSitAtTheirDesignPlaces) {
  struct Row {
    const char* Name;
    QWidget* Control;
    QRect Place;
  };
  const TForm1& form = Form();
  const Row rows[] = {
      {"Edit1", form.Edit1, Design(form, 8, 32, 49, 21)},     {"Edit2", form.Edit2, Design(form, 8, 80, 41, 21)},
      {"Edit3", form.Edit3, Design(form, 8, 128, 41, 21)},    {"Edit4", form.Edit4, Design(form, 80, 32, 41, 21)},
      {"Edit5", form.Edit5, Design(form, 80, 80, 49, 21)},    {"Edit6", form.Edit6, Design(form, 80, 152, 57, 21)},
      {"Button1", form.Button1, Design(form, 80, 184, 49, 25)}, {"Edit7", form.Edit7, Design(form, 8, 176, 41, 21)},
      {"Edit8", form.Edit8, Design(form, 160, 152, 49, 21)},  {"Edit9", form.Edit9, Design(form, 160, 80, 49, 21)},
      {"Edit10", form.Edit10, Design(form, 232, 24, 73, 21)},
      {"RadioGroup1", form.RadioGroup1, Design(form, 232, 48, 73, 65)},
      {"Edit11", form.Edit11, Design(form, 232, 200, 73, 21)},
      {"Button2", form.Button2, Design(form, 232, 120, 73, 17)},
      {"Edit12", form.Edit12, Design(form, 232, 160, 73, 21)},
  };
  // geometry() is relative to the parent widget, so these places are positions on the canvas
  // inside the scroll area.
  for (const Row& row : rows) EXPECT_EQ(row.Control->geometry(), row.Place) << row.Name;
}

TEST_P(FaceLayoutTest, LabelsShowTheirWholeCaptionAboveTheirField) {
  struct Row {
    QLabel* Label;
    QPoint Place;
    const char* Caption;
  };
  const TForm1& form = Form();
  const Row rows[] = {
      {form.Label1, {8, 16}, "F(e/d,a)"},        {form.Label2, {8, 64}, "mass"},
      {form.Label3, {8, 112}, "diameter"},       {form.Label4, {80, 16}, "e/d"},
      {form.Label5, {72, 64}, "tensile strength"}, {form.Label6, {80, 136}, "VLimit"},
      {form.Label7, {8, 160}, "angle"},          {form.Label8, {160, 136}, "Armor"},
      {form.Label9, {160, 64}, "BHN"},           {form.Label10, {232, 8}, "Mean Dispersion"},
      {form.Label11, {240, 184}, "50% Zone"},    {form.Label12, {240, 144}, "Std. dev"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.Caption);
    EXPECT_EQ(row.Label->text(), QString::fromLatin1(row.Caption));
    // Only the corner is compared, hence the zero sizes: a label's size follows its caption and
    // the face, not the design rows.
    EXPECT_EQ(row.Label->pos(), Design(form, row.Place.x(), row.Place.y(), 0, 0).topLeft());
    const QFontMetrics metrics(row.Label->font());
    EXPECT_GE(row.Label->width(), metrics.horizontalAdvance(row.Label->text()));
    EXPECT_GE(row.Label->height(), metrics.height());
    // An assertion, not an expectation, because the next line dereferences the buddy, the field
    // that the label belongs to.
    ASSERT_NE(row.Label->buddy(), nullptr);
    EXPECT_LE(row.Label->geometry().bottom(), row.Label->buddy()->geometry().top());
    EXPECT_LE(row.Label->geometry().right(), form.width());
  }
}

TEST_P(FaceLayoutTest, ButtonAndRadioCaptionsFitTheirBoxes) {
  const TForm1& form = Form();
  for (QPushButton* button : {static_cast<QPushButton*>(form.Button1), static_cast<QPushButton*>(form.Button2)}) {
    const int text = QFontMetrics(button->font()).horizontalAdvance(button->text());
    // Four pixels keep two free on either side for the bevel. The scaling reserves eight, so a
    // caption 45 pixels wide on the 49 pixel button asks for a factor of 53/49; the button grows
    // to 53, and 49 are needed here.
    EXPECT_LE(text + 4, button->width()) << button->text().toStdString();
    EXPECT_LE(QFontMetrics(button->font()).height(), button->height()) << button->text().toStdString();
  }
  const QStyle* style = form.RadioGroup1->style();
  // The caption starts after the indicator and its spacing, the same two metrics that
  // RatioForCaptions adds to the text's advance.
  const int indicator = style->pixelMetric(QStyle::PM_ExclusiveIndicatorWidth) +
                        style->pixelMetric(QStyle::PM_RadioButtonLabelSpacing);
  for (int index = 0; index < form.RadioGroup1->ItemCount(); ++index) {
    QRadioButton* item = form.RadioGroup1->Item(index);
    const QFontMetrics metrics(item->font());
    EXPECT_LE(indicator + metrics.horizontalAdvance(item->text()), item->width()) << item->text().toStdString();
    EXPECT_GE(item->height(), style->pixelMetric(QStyle::PM_ExclusiveIndicatorHeight));
    // An item's geometry is relative to the group, so it is compared with the group's height and
    // not with its place on the canvas.
    EXPECT_LE(item->geometry().bottom(), form.RadioGroup1->height());
  }
  EXPECT_EQ(form.RadioGroup1->title(), QStringLiteral("Type"));
}

TEST_P(FaceLayoutTest, NoTwoControlsOverlapAndAllFitTheClientArea) {
  const TForm1& form = Form();
  const QWidget* canvas = form.Edit1->parentWidget();
  // Direct children only: the radio items lie inside their group and would count as overlapping
  // it.
  const QList<QWidget*> controls = canvas->findChildren<QWidget*>(Qt::FindDirectChildrenOnly);
  // Twelve fields, twelve labels, two buttons and the radio group. The fixed count also keeps the
  // loops below from passing on an empty list; a new control on the canvas must be added here.
  ASSERT_EQ(controls.size(), 12 + 12 + 2 + 1);
  // The usable area ends where the status line begins, not at the window's lower edge.
  const QRect client(0, 0, form.width(), form.StatusBar1->y());
  for (qsizetype first = 0; first < controls.size(); ++first) {
    EXPECT_TRUE(client.contains(controls[first]->geometry())) << controls[first]->metaObject()->className();
    // Starting after the first index compares each pair once and never a control with itself.
    for (qsizetype second = first + 1; second < controls.size(); ++second) {
      EXPECT_FALSE(controls[first]->geometry().intersects(controls[second]->geometry()))
          << controls[first]->accessibleName().toStdString() << " / " << controls[second]->accessibleName().toStdString()
          << " " << controls[first]->metaObject()->className() << " " << controls[second]->metaObject()->className();
    }
  }
  EXPECT_EQ(form.size(), Design(form, 0, 0, 319, 242).size());
  // Only the boxes grow with the factor; the face must keep the size it was given.
  EXPECT_EQ(form.font().pixelSize(), GetParam().Pixels);
}

TEST_F(LayoutTest, ResultFieldsShowTheirFontStyle) {
  const TForm1& form = Form();
  EXPECT_TRUE(form.Edit6->font().bold());
  EXPECT_EQ(form.Edit6->palette().color(QPalette::Text), QColor(Qt::black));
  EXPECT_TRUE(form.Edit8->font().bold());
  EXPECT_TRUE(form.Button1->font().bold());
  // FormScale::FontFor makes every style bold except FontStyle::Window, so these controls must
  // still carry the plain window style.
  for (const QWidget* plain : {static_cast<QWidget*>(form.Edit9), static_cast<QWidget*>(form.Edit11),
                               static_cast<QWidget*>(form.Edit12), static_cast<QWidget*>(form.Button2)}) {
    EXPECT_FALSE(plain->font().bold());
  }
}

TEST_P(FaceLayoutTest, StatusLineHasAFixedFirstSectionAndASizeGrip) {
  const TForm1& form = Form();
  const StatusLine* status = form.StatusBar1;
  const QRect bar = status->geometry();
  EXPECT_EQ(bar.height(), Design(form, 0, 0, 0, 19).height());
  // QRect::bottom() is the last row inside the rectangle: in a window 242 pixels high, a bar of 19
  // starts at 223 and ends at 241.
  EXPECT_EQ(bar.bottom(), form.height() - 1);
  EXPECT_EQ(bar.width(), form.width());
  EXPECT_EQ(status->Section(0)->geometry(), QRect(0, 0, Design(form, 0, 0, 50, 0).width(), bar.height()));
  const auto* grip = status->findChild<QSizeGrip*>();
  ASSERT_NE(grip, nullptr);
  EXPECT_TRUE(grip->isVisible());
  EXPECT_EQ(status->Section(1)->x(), status->Section(0)->geometry().right() + 1);
  EXPECT_LE(status->Section(1)->geometry().right(), grip->x());
  // Together with the line above, this lets the second section end at most two pixels short of the
  // grip's left edge, so it fills the space without running under the grip.
  EXPECT_GE(status->Section(1)->geometry().right(), grip->x() - 2);
  EXPECT_EQ(status->Section(0)->focusPolicy(), Qt::NoFocus);
  EXPECT_EQ(status->focusPolicy(), Qt::NoFocus);
}

TEST_F(LayoutTest, ControlsStayAnchoredAndScrollBarsComeWhenTheWindowIsTooSmall) {
  TForm1& form = Form();
  const auto* scroll = form.findChild<QScrollArea*>();
  ASSERT_NE(scroll, nullptr);
  const auto scrollBarsShown = [scroll] {
    return std::pair{scroll->horizontalScrollBar()->isVisible(), scroll->verticalScrollBar()->isVisible()};
  };
  // Layout changes after a resize can arrive as posted events. Without processing them, the checks
  // could read geometry from before the resize.
  const auto settle = [] { QApplication::processEvents(); };
  settle();
  EXPECT_EQ(scrollBarsShown(), std::pair(false, false));

  const QRect edit1 = form.Edit1->geometry();
  form.resize(600, 500);
  settle();
  EXPECT_EQ(scrollBarsShown(), std::pair(false, false));
  EXPECT_EQ(form.Edit1->geometry(), edit1);
  // Mapped to the window, not the canvas, so this also fails if the canvas were centred or moved
  // within the larger scroll area.
  EXPECT_EQ(form.Edit12->mapTo(&form, QPoint(0, 0)), Design(form, 232, 160, 0, 0).topLeft());
  EXPECT_EQ(form.StatusBar1->geometry().bottom(), 499);
  EXPECT_EQ(form.StatusBar1->Section(0)->width(), Design(form, 0, 0, 50, 0).width());
  // The first section keeps its 50 design pixels, so the second takes up the growth: 600 less 50
  // leaves 550, minus the grip.
  EXPECT_GT(form.StatusBar1->Section(1)->width(), 500);

  form.resize(200, 150);
  settle();
  EXPECT_EQ(scrollBarsShown(), std::pair(true, true));

  // Tabbing to a hidden field scrolls it into view.
  form.Edit11->setFocus();
  // QScrollArea scrolls to a control when focus moves by Tab, not on a plain setFocus. So focus
  // steps back one control and then forward again, the second key going to whichever widget holds
  // the focus by then.
  QTest::keyClick(form.Edit11, Qt::Key_Backtab, Qt::ShiftModifier);
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
  settle();
  const QRect shown = scroll->viewport()->rect();
  // Edit11 starts at 232, 200 in the design, outside a window of 200 by 150, so it can be wholly
  // within the viewport only after scrolling both ways.
  EXPECT_TRUE(shown.contains(QRect(form.Edit11->mapTo(scroll->viewport(), QPoint(0, 0)), form.Edit11->size())));

  // Back at exactly the design size both bars must vanish again, which fails if the canvas needs
  // even one pixel more than the viewport offers.
  form.resize(Design(form, 0, 0, 319, 242).size());
  settle();
  EXPECT_EQ(scrollBarsShown(), std::pair(false, false));
}

}  // namespace
}  // namespace orbisan::testing
