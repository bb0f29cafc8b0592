// SPDX-License-Identifier: GPL-3.0-or-later
#include "x_session.h"

#include <poll.h>

#include <cstdlib>
#include <cstring>
#include <memory>
#include <stdexcept>

namespace orbisan::bench {
namespace {

// Times the moment a window with a given title is mapped on the X server, and can ask that window
// to close. WatchTopLevelMaps subscribes first; WaitForMap then pulls events through NextEvent and
// looks up each mapped window's title until one matches or the deadline passes. The methods share
// one connection and the atoms interned at construction. Events and replies from xcb are malloc'd,
// so they are held in XcbReply or freed by hand.
struct FreeDeleter {
  void operator()(void* pointer) const { std::free(pointer); }
};

template <typename T>
using XcbReply = std::unique_ptr<T, FreeDeleter>;

}  // namespace

XSession::XSession() {
  connection_ = xcb_connect(nullptr, nullptr);
  // xcb_connect returns an object even on failure, so the error is asked for separately. It is
  // released here because the destructor does not run when a constructor throws.
  if (xcb_connection_has_error(connection_) != 0) {
    xcb_disconnect(connection_);
    throw std::runtime_error("cannot connect to the X server named by DISPLAY");
  }
  root_ = xcb_setup_roots_iterator(xcb_get_setup(connection_)).data->root;
  netWmName_ = Atom("_NET_WM_NAME");
  wmProtocols_ = Atom("WM_PROTOCOLS");
  wmDeleteWindow_ = Atom("WM_DELETE_WINDOW");
}

XSession::~XSession() { xcb_disconnect(connection_); }

void XSession::WatchTopLevelMaps() {
  const std::uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
  // The checked request waits for the server's answer, so the subscription is in force on return
  // and a refusal surfaces here.
  const xcb_void_cookie_t cookie =
      xcb_change_window_attributes_checked(connection_, root_, XCB_CW_EVENT_MASK, &mask);
  XcbReply<xcb_generic_error_t> error(xcb_request_check(connection_, cookie));
  if (error) {
    throw std::runtime_error("cannot watch the root window for maps");
  }
}

void XSession::DiscardPendingEvents() {
  while (xcb_generic_event_t* event = xcb_poll_for_event(connection_)) {
    std::free(event);
  }
}

std::optional<MappedWindow> XSession::WaitForMap(std::string_view title, SteadyClock::time_point deadline) {
  while (true) {
    XcbReply<xcb_generic_event_t> event(NextEvent(deadline));
    if (!event) {
      return std::nullopt;
    }
    // The top bit marks events sent by another client: 147 & 0x7f is 19, still a MapNotify. Errors
    // have type 0 and are skipped too.
    if ((event->response_type & 0x7f) != XCB_MAP_NOTIFY) {
      continue;
    }
    // The clock is read before the title round trip so that it does not count.
    const auto mappedAt = SteadyClock::now();
    const xcb_window_t window = reinterpret_cast<xcb_map_notify_event_t*>(event.get())->window;
    if (Title(window) == title) {
      return MappedWindow{window, mappedAt};
    }
  }
}

void XSession::RequestClose(xcb_window_t window) {
  xcb_client_message_event_t message;
  std::memset(&message, 0, sizeof message);
  message.response_type = XCB_CLIENT_MESSAGE;
  message.format = 32;
  message.window = window;
  message.type = wmProtocols_;
  message.data.data32[0] = wmDeleteWindow_;
  message.data.data32[1] = XCB_CURRENT_TIME;
  xcb_send_event(connection_, 0, window, XCB_EVENT_MASK_NO_EVENT, reinterpret_cast<const char*>(&message));
  // Without the flush the message could stay in xcb's output buffer.
  xcb_flush(connection_);
}

// Looks in xcb's queue before sleeping, because waiting for a reply may already have read events
// off the socket, and poll would not wake for those. The caller frees the result; null means that
// less than a millisecond was left.
xcb_generic_event_t* XSession::NextEvent(SteadyClock::time_point deadline) {
  while (true) {
    if (xcb_generic_event_t* event = xcb_poll_for_event(connection_)) {
      return event;
    }
    if (xcb_connection_has_error(connection_) != 0) {
      throw std::runtime_error("the X connection broke");
    }
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - SteadyClock::now());
    if (left.count() <= 0) {
      return nullptr;
    }
    pollfd descriptor{xcb_get_file_descriptor(connection_), POLLIN, 0};
    poll(&descriptor, 1, static_cast<int>(left.count()));
  }
}

std::string XSession::Title(xcb_window_t window) {
  std::string title = TextProperty(window, netWmName_);
  return title.empty() ? TextProperty(window, XCB_ATOM_WM_NAME) : title;
}

std::string XSession::TextProperty(xcb_window_t window, xcb_atom_t property) {
  // The length counts 4-byte units, so 256 reads at most 1024 bytes. A missing property comes back
  // with format 0 and yields an empty string.
  const auto cookie = xcb_get_property(connection_, 0, window, property, XCB_GET_PROPERTY_TYPE_ANY, 0, 256);
  XcbReply<xcb_get_property_reply_t> reply(xcb_get_property_reply(connection_, cookie, nullptr));
  if (!reply || reply->format != 8) {
    return {};
  }
  const auto* text = static_cast<const char*>(xcb_get_property_value(reply.get()));
  return std::string(text, static_cast<std::size_t>(xcb_get_property_value_length(reply.get())));
}

xcb_atom_t XSession::Atom(std::string_view name) {
  const auto cookie =
      xcb_intern_atom(connection_, 0, static_cast<std::uint16_t>(name.size()), name.data());
  XcbReply<xcb_intern_atom_reply_t> reply(xcb_intern_atom_reply(connection_, cookie, nullptr));
  if (!reply) {
    throw std::runtime_error("cannot intern an X atom");
  }
  return reply->atom;
}

}  // namespace orbisan::bench
