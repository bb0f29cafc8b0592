// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QFont>
#include <QRect>

#include "form1_design.h"

namespace orbisan {

// The window was laid out for a sans face of the design's pixel height and
// text height (11 and 13 pixels). A free face stands in for it; where that face needs more room,
// for taller text or for wider captions, every position and size grows by
// the same factor. The face keeps its own size: growing it with the boxes
// would leave a wide caption exactly as cramped as before.
struct FormScale {
  QFont Font;
  double Factor = 1.0;

  int Px(int designPixels) const;
  QRect Rect(const DesignRect& design) const;
  QFont FontFor(FontStyle style) const;
};

// The free face that our set-up installs, at the design's pixel height.
QFont StandInFont();

// The factor is measured on the window's own design rows, so that a changed
// row changes what the scaling makes room for.
FormScale ScaleFor(const QFont& face);

}  // namespace orbisan
