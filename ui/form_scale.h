#pragma once

#include <QFont>

namespace orbisan {

// The window was laid out for a sans face 11 pixels high whose text height is
// 13 pixels. A free face stands in for it; where that face needs more room,
// every coordinate, size and font grows by the same factor.
struct FormScale {
  QFont Font;
  double Factor = 1.0;

  int Px(int designPixels) const;
};

FormScale ChooseFormScale();

}  // namespace orbisan
