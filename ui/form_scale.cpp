// SPDX-License-Identifier: GPL-3.0-or-later
#include "form_scale.h"

#include <QApplication>
#include <QFontMetrics>
#include <QStyle>
#include <QtMath>
#include <algorithm>

#include "form1_design.h"
#include "qt_text.h"

namespace orbisan {
namespace {

// What a caption needs beyond its advance in each kind of control.
//
// A label sizes itself to its text's ink, which in our faces reaches up to two
// pixels past the advance.
constexpr int LabelInkOverhang = 2;
// A push button's caption keeps four pixels on either side: the two that the
// layout tests hold free for the button's bevel, and two of air.
constexpr int ButtonCaptionPadding = 8;
// A radio item stands inside its group's frame, which the Fusion style insets
// by three pixels a side; one more pixel a side keeps the text off the frame.
constexpr int RadioItemPadding = 8;

double RatioForTextHeight(const QFont& face) {
  return QFontMetrics(face).height() / static_cast<double>(Form1Window.TextHeight);
}

// Labels size to their captions; each must not run into the next control to
// its right on its line, nor past the window's edge.
int RoomRightOf(const ControlDesign& label) {
  int right = Form1Window.ClientWidth;
  for (const ControlDesign& other : Form1Controls) {
    const bool sameLine = other.Place.Top < label.Place.Bottom() && label.Place.Top < other.Place.Bottom();
    if (sameLine && other.Place.Left > label.Place.Left) right = std::min(right, other.Place.Left);
  }
  return right - label.Place.Left;
}

int Advance(const QFont& font, const char* text) {
  return QFontMetrics(font).horizontalAdvance(QtText(text));
}

// How far the design must grow for each caption to fit the room that its
// control gives it.
double RatioForCaptions(const FormScale& unscaled) {
  const QStyle* style = QApplication::style();
  const int radioIndicator = style->pixelMetric(QStyle::PM_ExclusiveIndicatorWidth) +
                             style->pixelMetric(QStyle::PM_RadioButtonLabelSpacing);
  double ratio = 0.0;
  const auto need = [&ratio](int needed, int room) { ratio = std::max(ratio, static_cast<double>(needed) / room); };
  for (const ControlDesign& control : Form1Controls) {
    const QFont font = unscaled.FontFor(control.Font);
    switch (control.Kind) {
      case ControlKind::Label:
        need(Advance(font, control.Text) + LabelInkOverhang, RoomRightOf(control));
        break;
      case ControlKind::Button:
        need(Advance(font, control.Text) + ButtonCaptionPadding, control.Place.Width);
        break;
      case ControlKind::RadioGroup:
        for (const char* item : Form1TypeItems) {
          need(Advance(font, item) + radioIndicator + RadioItemPadding, control.Place.Width);
        }
        break;
      case ControlKind::Field:
        // A field scrolls its text; its height follows the face's.
        break;
    }
  }
  return ratio;
}

}  // namespace

QFont FormScale::FontFor(FontStyle style) const {
  QFont font = Font;
  font.setBold(style != FontStyle::Window);
  return font;
}

QFont StandInFont() {
  QFont face;
  // Liberation Sans has about the widths of the face the layout was drawn
  // with; DejaVu Sans is wider and only the fallback.
  face.setFamilies({QStringLiteral("Liberation Sans"), QStringLiteral("DejaVu Sans")});
  face.setStyleHint(QFont::SansSerif);
  face.setPixelSize(Form1Window.FontPixels);
  return face;
}

int FormScale::Px(int designPixels) const { return qRound(designPixels * Factor); }

QRect FormScale::Rect(const DesignRect& design) const {
  return QRect(Px(design.Left), Px(design.Top), Px(design.Width), Px(design.Height));
}

FormScale ScaleFor(const QFont& face) {
  FormScale scale;
  scale.Font = face;
  scale.Factor = std::max({1.0, RatioForTextHeight(face), RatioForCaptions(scale)});
  return scale;
}

}  // namespace orbisan
