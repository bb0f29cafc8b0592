#include "form_scale.h"

#include <QApplication>
#include <QFontMetrics>
#include <QStyle>
#include <QtMath>
#include <algorithm>

namespace orbisan {
namespace {

constexpr int DesignFontPixels = 11;
constexpr double DesignTextHeight = 13.0;

// Captions that sit in boxes of fixed design width: each needs its text plus
// the box's own frame and padding.
struct TCaptionRoom {
  const char* Caption;
  bool Bold;
  int DesignWidth;
  int Padding;
};

QFont StandInFont() {
  QFont font;
  // Liberation Sans has the widths of the face the layout was drawn with;
  // DejaVu Sans is wider and only the fallback.
  font.setFamilies({QStringLiteral("Liberation Sans"), QStringLiteral("DejaVu Sans")});
  font.setStyleHint(QFont::SansSerif);
  font.setPixelSize(DesignFontPixels);
  font.setBold(false);
  font.setItalic(false);
  return font;
}

double RatioForTextHeight(const QFont& font) {
  return QFontMetrics(font).height() / DesignTextHeight;
}

double RatioForCaptions(const QFont& font) {
  QFont bold = font;
  bold.setBold(true);
  const QStyle* style = QApplication::style();
  const int radioPadding = style->pixelMetric(QStyle::PM_ExclusiveIndicatorWidth) +
                           style->pixelMetric(QStyle::PM_RadioButtonLabelSpacing) + 8;
  const TCaptionRoom rooms[] = {
      {"Run", true, 49, 8},
      {"Compute", false, 73, 8},
      {"Distance", false, 73, radioPadding},
      {"Minutes", false, 73, radioPadding},
      {"Mils", false, 73, radioPadding},
      // Labels size to their captions; these two must not run into the
      // control beside them or past the window's edge.
      {"tensile strength", false, 160 - 72, 2},
      {"Mean Dispersion", false, 319 - 232, 2},
  };
  double ratio = 0.0;
  for (const TCaptionRoom& room : rooms) {
    const QFontMetrics metrics(room.Bold ? bold : font);
    const int needed = metrics.horizontalAdvance(QString::fromLatin1(room.Caption)) + room.Padding;
    ratio = std::max(ratio, static_cast<double>(needed) / room.DesignWidth);
  }
  return ratio;
}

}  // namespace

int FormScale::Px(int designPixels) const { return qRound(designPixels * Factor); }

FormScale ChooseFormScale() {
  FormScale scale;
  const QFont standIn = StandInFont();
  scale.Factor = std::max({1.0, RatioForTextHeight(standIn), RatioForCaptions(standIn)});
  scale.Font = standIn;
  scale.Font.setPixelSize(qRound(DesignFontPixels * scale.Factor));
  return scale;
}

}  // namespace orbisan
