// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <xcb/xcb.h>

#include <chrono>
#include <optional>
#include <string>
#include <string_view>

namespace orbisan::bench {

using SteadyClock = std::chrono::steady_clock;

struct MappedWindow {
  xcb_window_t Window;
  SteadyClock::time_point MappedAt;
};

// One connection to the X server that watches the root window for top-level
// maps. Being told by the server avoids the half-second polling of generic
// window tools, which would swamp a figure of a few tens of milliseconds.
class XSession {
public:
  XSession();
  ~XSession();
  XSession(const XSession&) = delete;
  XSession& operator=(const XSession&) = delete;

  // Must run before the program is launched, or its map could be missed.
  void WatchTopLevelMaps();
  void DiscardPendingEvents();
  std::optional<MappedWindow> WaitForMap(std::string_view title, SteadyClock::time_point deadline);
  // The polite close a window manager sends, so the program exits normally.
  void RequestClose(xcb_window_t window);

private:
  xcb_generic_event_t* NextEvent(SteadyClock::time_point deadline);
  std::string Title(xcb_window_t window);
  std::string TextProperty(xcb_window_t window, xcb_atom_t property);
  xcb_atom_t Atom(std::string_view name);

  xcb_connection_t* connection_ = nullptr;
  xcb_window_t root_ = 0;
  xcb_atom_t netWmName_ = 0;
  xcb_atom_t wmProtocols_ = 0;
  xcb_atom_t wmDeleteWindow_ = 0;
};

}  // namespace orbisan::bench
