// SPDX-License-Identifier: GPL-3.0-or-later
#include "window_placement.h"

#include <gtest/gtest.h>

#include <ostream>

namespace orbisan {
namespace {

struct PlacementCase {
  const char* Name;
  QRect Available;
  QMargins Frame;
  Placement Expected;
};

std::ostream& operator<<(std::ostream& out, const PlacementCase& c) {
  const QRect& a = c.Available;
  return out << a.width() << 'x' << a.height() << '+' << a.x() << '+' << a.y();
}

// The window as designed: frame at 215,122, client area 319 x 242.
const QPoint Designed(215, 122);
const QSize Client(319, 242);
// A window manager's frame: borders of 4 and a title bar of 30.
const QMargins Decorated(4, 30, 4, 4);

class PlaceOnScreenTest : public ::testing::TestWithParam<PlacementCase> {};

TEST_P(PlaceOnScreenTest, KeepsTheDesignedPlaceOrShowsTheWholeWindow) {
  const PlacementCase& c = GetParam();
  const Placement placed = PlaceOnScreen(c.Available, Designed, Client, c.Frame);
  EXPECT_EQ(placed.FramePosition, c.Expected.FramePosition);
  EXPECT_EQ(placed.ClientSize, c.Expected.ClientSize);
  const QRect frame(placed.FramePosition, placed.ClientSize.grownBy(c.Frame));
  EXPECT_TRUE(c.Available.contains(frame)) << "frame " << frame.x() << ',' << frame.y() << ' ' << frame.width()
                                           << 'x' << frame.height();
}

// Screens are in device-independent pixels: a 1024 x 768 screen at scale
// factor 2 is 512 x 384 of them, and 320 x 240 at 1.5 is 213 x 160.
INSTANTIATE_TEST_SUITE_P(
    Screens, PlaceOnScreenTest,
    ::testing::Values(
        PlacementCase{"LargeScreen", QRect(0, 0, 1920, 1080), QMargins(), {Designed, Client}},
        PlacementCase{"XgaScreen", QRect(0, 0, 1024, 768), QMargins(), {Designed, Client}},
        PlacementCase{"XgaScreenWithFrame", QRect(0, 0, 1024, 768), Decorated, {Designed, Client}},
        PlacementCase{"XgaAtOneAndAHalf", QRect(0, 0, 683, 512), QMargins(), {Designed, Client}},
        // 215 + 319 = 534 runs 22 past the right edge; the top needs no move.
        PlacementCase{"XgaAtTwo", QRect(0, 0, 512, 384), QMargins(), {QPoint(193, 122), Client}},
        // With the frame, 327 x 276 also runs 14 past the bottom.
        PlacementCase{"XgaAtTwoWithFrame", QRect(0, 0, 512, 384), Decorated, {QPoint(185, 108), Client}},
        // Exactly as wide as the window plus the designed left edge: no move.
        PlacementCase{"RightEdgeJustFits", QRect(0, 0, 534, 364), QMargins(), {Designed, Client}},
        PlacementCase{"RightEdgeOnePixelShort", QRect(0, 0, 533, 364), QMargins(), {QPoint(214, 122), Client}},
        // Taller than the screen: cut to its height; width fits after a move.
        PlacementCase{"QvgaScreen", QRect(0, 0, 320, 240), QMargins(), {QPoint(1, 0), QSize(319, 240)}},
        PlacementCase{"QvgaAtOneAndAHalf", QRect(0, 0, 213, 160), QMargins(), {QPoint(0, 0), QSize(213, 160)}},
        PlacementCase{"QvgaAtTwo", QRect(0, 0, 160, 120), QMargins(), {QPoint(0, 0), QSize(160, 120)}},
        PlacementCase{"QvgaAtTwoWithFrame", QRect(0, 0, 160, 120), Decorated, {QPoint(0, 0), QSize(152, 86)}},
        // A panel along the top: the available area starts below it.
        PlacementCase{"PanelAboveFits", QRect(0, 32, 1024, 736), QMargins(), {Designed, Client}},
        PlacementCase{"PanelAboveSmallScreen", QRect(0, 160, 600, 200), QMargins(),
                      {QPoint(215, 160), QSize(319, 200)}},
        // A screen whose area begins right of and below the designed place.
        PlacementCase{"AreaBeyondTheDesignedPlace", QRect(1920, 200, 1280, 1024), QMargins(),
                      {QPoint(1920, 200), Client}}),
    [](const ::testing::TestParamInfo<PlacementCase>& info) { return std::string(info.param.Name); });

}  // namespace
}  // namespace orbisan
