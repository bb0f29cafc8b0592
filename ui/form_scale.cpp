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

double RatioForTextHeight(const QFont& face) { return QFontMetrics(face).height() / DesignTextHeight; }

double RatioForCaptions(const QFont& face) {
  QFont bold = face;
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
    const QFontMetrics metrics(room.Bold ? bold : face);
    const int needed = metrics.horizontalAdvance(QString::fromLatin1(room.Caption)) + room.Padding;
    ratio = std::max(ratio, static_cast<double>(needed) / room.DesignWidth);
  }
  return ratio;
}

}  // namespace

QFont StandInFont() {
  QFont face;
  // Liberation Sans has about the widths of the face the layout was drawn
  // with; DejaVu Sans is wider and only the fallback.
  face.setFamilies({QStringLiteral("Liberation Sans"), QStringLiteral("DejaVu Sans")});
  face.setStyleHint(QFont::SansSerif);
  face.setPixelSize(DesignFontPixels);
  return face;
}

int FormScale::Px(int designPixels) const { return qRound(designPixels * Factor); }

FormScale ScaleFor(const QFont& face) {
  FormScale scale;
  scale.Font = face;
  scale.Factor = std::max({1.0, RatioForTextHeight(face), RatioForCaptions(face)});
  return scale;
}

}  // namespace orbisan
