// SPDX-License-Identifier: GPL-3.0-or-later
#include "window_placement.h"

#include <algorithm>

namespace orbisan {
namespace {

struct Span {
  int Start;
  int Length;
};

// One axis: the frame's span inside the area's span, moved as little as
// possible, and no longer than the area.
Span FitSpan(int areaStart, int areaLength, int wantedStart, int frameLength) {
  const int length = std::min(frameLength, areaLength);
  const int lastStart = areaStart + areaLength - length;
  return {std::clamp(wantedStart, areaStart, lastStart), length};
}

}  // namespace

Placement PlaceOnScreen(const QRect& available, const QPoint& wantedFramePosition, const QSize& clientSize,
                         const QMargins& frame) {
  const int frameWidth = clientSize.width() + frame.left() + frame.right();
  const int frameHeight = clientSize.height() + frame.top() + frame.bottom();
  const Span across = FitSpan(available.left(), available.width(), wantedFramePosition.x(), frameWidth);
  const Span down = FitSpan(available.top(), available.height(), wantedFramePosition.y(), frameHeight);
  return {QPoint(across.Start, down.Start),
          QSize(across.Length - frame.left() - frame.right(), down.Length - frame.top() - frame.bottom())};
}

}  // namespace orbisan
