// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QMargins>
#include <QPoint>
#include <QRect>
#include <QSize>

namespace orbisan {

// Where a window goes and how large its client area is, all in the
// device-independent pixels in which Qt gives screens and windows.
struct Placement {
  QPoint FramePosition;  // top left of the frame, as QWidget::move takes it
  QSize ClientSize;

  friend bool operator==(const Placement&, const Placement&) = default;
};

// Keeps the wanted frame position wherever the whole window, frame included,
// fits in the screen's available area; otherwise moves it only as far as it
// must to show all of it. A window larger than the area on one axis is cut to
// the area on that axis and starts at its edge, so that its scroll bars can
// reach what no longer fits.
Placement PlaceOnScreen(const QRect& available, const QPoint& wantedFramePosition, const QSize& clientSize,
                         const QMargins& frame);

}  // namespace orbisan
