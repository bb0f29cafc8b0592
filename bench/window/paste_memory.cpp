// SPDX-License-Identifier: GPL-3.0-or-later
// The window's memory over a long stretch of pasting. The calculator is
// started as a user starts it, on the X server named by DISPLAY; its mass
// field is pasted over again and again with Ctrl+A, Ctrl+V, real key events
// sent through xdotool, from a clipboard that this program owns and that
// holds a text of the given size. The resident set is read from /proc
// before the first paste and after every so many, each time once the
// program has gone idle. Every paste is counted as it fetches the text.
//
//   paste_memory PROGRAM [--pastes N] [--bytes B] [--report-every K] [--allowed-mib M]
//
// Run it under tools/x-session.sh. Exit status 0 when the resident set
// after the last paste lies within M MiB (default 64) of where it started.
#include "child_process.h"
#include "figure_text.h"
#include "process_memory.h"
#include "x_session.h"

#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <xcb/xcb.h>

#include <array>
#include <charconv>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

extern char** environ;

namespace orbisan::bench {
namespace {

struct Options {
  std::string Program;
  long long Pastes = 1000;
  long long Bytes = 50 * 1024;
  long long ReportEvery = 100;
  long long AllowedMiB = 64;
};

constexpr auto kStartTimeout = std::chrono::seconds(20);
constexpr auto kPasteTimeout = std::chrono::seconds(20);
constexpr auto kIdleTimeout = std::chrono::seconds(30);
constexpr auto kExitTimeout = std::chrono::seconds(10);
constexpr const char* kTitle = "Orbisan 1.0";

[[noreturn]] void Usage() {
  std::fputs("usage: paste_memory PROGRAM [--pastes N] [--bytes B] [--report-every K] [--allowed-mib M]\n", stderr);
  std::exit(2);
}

Options ParseOptions(int argc, char** argv) {
  if (argc < 2) Usage();
  Options options;
  options.Program = argv[1];
  for (int i = 2; i < argc; ++i) {
    const std::string flag = argv[i];
    if (i + 1 >= argc) Usage();
    const long long value = WholeNumber(argv[++i]).value_or(0);
    if (value < 1) Usage();
    if (flag == "--pastes") {
      options.Pastes = value;
    } else if (flag == "--bytes") {
      options.Bytes = value;
    } else if (flag == "--report-every") {
      options.ReportEvery = value;
    } else if (flag == "--allowed-mib") {
      options.AllowedMiB = value;
    } else {
      Usage();
    }
  }
  return options;
}

// Text that the mass field rejects at its second character, without ever
// reading a number so long that it would overflow.
std::string PastedText(long long bytes) {
  static constexpr std::string_view Pattern = "5,0 ";
  std::string text;
  text.reserve(static_cast<std::size_t>(bytes));
  while (static_cast<long long>(text.size()) < bytes) text += Pattern[text.size() % Pattern.size()];
  return text;
}

struct FreeDeleter {
  void operator()(void* pointer) const { std::free(pointer); }
};

// Owns the clipboard and hands its text to whoever asks, as a desktop
// program that copied it would: the text's formats on a TARGETS request,
// the text in any of them.
class ClipboardOwner {
public:
  explicit ClipboardOwner(std::string text) : text_(std::move(text)) {
    connection_ = xcb_connect(nullptr, nullptr);
    if (xcb_connection_has_error(connection_) != 0) throw std::runtime_error("cannot connect to the X server");
    // One property change must carry the whole text: the request's limit
    // is counted in 4-byte units.
    if (text_.size() + 64 > std::size_t{xcb_get_maximum_request_length(connection_)} * 4) {
      throw std::runtime_error("the text is longer than one X request can carry");
    }
    const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(connection_)).data;
    window_ = xcb_generate_id(connection_);
    xcb_create_window(connection_, XCB_COPY_FROM_PARENT, window_, screen->root, 0, 0, 1, 1, 0,
                      XCB_WINDOW_CLASS_INPUT_ONLY, XCB_COPY_FROM_PARENT, 0, nullptr);
    clipboard_ = Atom("CLIPBOARD");
    targets_ = Atom("TARGETS");
    textTargets_ = {Atom("UTF8_STRING"), Atom("text/plain;charset=utf-8"), Atom("text/plain"), XCB_ATOM_STRING};
    xcb_set_selection_owner(connection_, window_, clipboard_, XCB_CURRENT_TIME);
    const auto cookie = xcb_get_selection_owner(connection_, clipboard_);
    std::unique_ptr<xcb_get_selection_owner_reply_t, FreeDeleter> owner(
        xcb_get_selection_owner_reply(connection_, cookie, nullptr));
    if (!owner || owner->owner != window_) throw std::runtime_error("cannot take the clipboard");
  }
  ~ClipboardOwner() { xcb_disconnect(connection_); }
  ClipboardOwner(const ClipboardOwner&) = delete;
  ClipboardOwner& operator=(const ClipboardOwner&) = delete;

  long long Served() const { return served_; }

  // Answers requests until the text has been handed over `count` times in
  // all; false at the deadline.
  bool ServeUntil(long long count, SteadyClock::time_point deadline) {
    while (served_ < count) {
      std::unique_ptr<xcb_generic_event_t, FreeDeleter> event(xcb_poll_for_event(connection_));
      if (!event) {
        if (xcb_connection_has_error(connection_) != 0) throw std::runtime_error("the X connection broke");
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - SteadyClock::now());
        if (left.count() <= 0) return false;
        pollfd descriptor{xcb_get_file_descriptor(connection_), POLLIN, 0};
        poll(&descriptor, 1, static_cast<int>(left.count()));
        continue;
      }
      if ((event->response_type & 0x7f) == XCB_SELECTION_REQUEST) {
        Answer(*reinterpret_cast<const xcb_selection_request_event_t*>(event.get()));
      }
    }
    return true;
  }

private:
  void Answer(const xcb_selection_request_event_t& request) {
    // A requester that names no property is an old one: the target is the property.
    xcb_atom_t property = request.property == XCB_NONE ? request.target : request.property;
    if (request.target == targets_) {
      std::vector<xcb_atom_t> offered{targets_};
      offered.insert(offered.end(), textTargets_.begin(), textTargets_.end());
      xcb_change_property(connection_, XCB_PROP_MODE_REPLACE, request.requestor, property, XCB_ATOM_ATOM, 32,
                          static_cast<std::uint32_t>(offered.size()), offered.data());
    } else if (IsTextTarget(request.target)) {
      xcb_change_property(connection_, XCB_PROP_MODE_REPLACE, request.requestor, property, request.target, 8,
                          static_cast<std::uint32_t>(text_.size()), text_.data());
      ++served_;
    } else {
      property = XCB_NONE;
    }
    xcb_selection_notify_event_t notify;
    std::memset(&notify, 0, sizeof notify);
    notify.response_type = XCB_SELECTION_NOTIFY;
    notify.time = request.time;
    notify.requestor = request.requestor;
    notify.selection = request.selection;
    notify.target = request.target;
    notify.property = property;
    xcb_send_event(connection_, 0, request.requestor, XCB_EVENT_MASK_NO_EVENT, reinterpret_cast<const char*>(&notify));
    xcb_flush(connection_);
  }

  bool IsTextTarget(xcb_atom_t target) const {
    for (const xcb_atom_t text : textTargets_) {
      if (target == text) return true;
    }
    return false;
  }

  xcb_atom_t Atom(std::string_view name) {
    const auto cookie = xcb_intern_atom(connection_, 0, static_cast<std::uint16_t>(name.size()), name.data());
    std::unique_ptr<xcb_intern_atom_reply_t, FreeDeleter> reply(xcb_intern_atom_reply(connection_, cookie, nullptr));
    if (!reply) throw std::runtime_error("cannot intern an X atom");
    return reply->atom;
  }

  std::string text_;
  xcb_connection_t* connection_ = nullptr;
  xcb_window_t window_ = 0;
  xcb_atom_t clipboard_ = 0;
  xcb_atom_t targets_ = 0;
  std::array<xcb_atom_t, 4> textTargets_{};
  long long served_ = 0;
};

// xdotool with these arguments, to its end.
void Xdotool(std::vector<std::string> arguments) {
  arguments.insert(arguments.begin(), "xdotool");
  std::vector<char*> argv;
  for (std::string& argument : arguments) argv.push_back(argument.data());
  argv.push_back(nullptr);
  pid_t pid = 0;
  if (posix_spawnp(&pid, "xdotool", nullptr, nullptr, argv.data(), environ) != 0) {
    throw std::runtime_error("cannot run xdotool: run tools/install-deps.sh");
  }
  int status = 0;
  waitpid(pid, &status, 0);
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) throw std::runtime_error("xdotool failed");
}

std::string Whole(long long value) {
  char buffer[24];
  const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
  return std::string(buffer, result.ptr);
}

void Say(const std::string& line) {
  std::fputs((line + "\n").c_str(), stdout);
  std::fflush(stdout);
}

std::int64_t IdleResidentKiB(pid_t pid) {
  WaitUntilIdle(pid, SteadyClock::now() + kIdleTimeout);
  return ReadMemory(pid).RssKiB;
}

int Run(const Options& options) {
  // As a user starts it: the platform from the display, not from a test's setting.
  unsetenv("QT_QPA_PLATFORM");
  XSession session;
  session.WatchTopLevelMaps();
  ClipboardOwner clipboard(PastedText(options.Bytes));
  ChildProcess program(options.Program);
  const std::optional<MappedWindow> window = session.WaitForMap(kTitle, SteadyClock::now() + kStartTimeout);
  if (!window) {
    std::fputs("paste_memory: no window titled Orbisan 1.0\n", stderr);
    return 1;
  }
  // The focus starts in the first field; Tab takes it to the mass field.
  Xdotool({"windowfocus", "--sync", std::to_string(window->Window)});
  Xdotool({"key", "Tab"});
  const std::int64_t start = IdleResidentKiB(program.Id());
  Say("resident before the first paste of " + Whole(options.Bytes) + " bytes: " + Whole(start) + " KiB");
  std::int64_t last = start;
  for (long long paste = 1; paste <= options.Pastes; ++paste) {
    Xdotool({"key", "ctrl+a", "ctrl+v"});
    if (!clipboard.ServeUntil(paste, SteadyClock::now() + kPasteTimeout)) {
      std::fputs(("paste_memory: paste " + Whole(paste) + " never fetched the clipboard\n").c_str(), stderr);
      return 1;
    }
    if (paste % options.ReportEvery == 0 || paste == options.Pastes) {
      last = IdleResidentKiB(program.Id());
      Say("after " + Whole(paste) + " pastes: " + Whole(last) + " KiB, " + Whole(last - start) + " KiB more");
    }
  }
  session.RequestClose(window->Window);
  const std::optional<int> exitCode = program.WaitForExit(SteadyClock::now() + kExitTimeout);
  const long long allowedKiB = options.AllowedMiB * 1024;
  Say("growth over " + Whole(options.Pastes) + " pastes: " + Whole(last - start) + " KiB, allowed " +
      Whole(allowedKiB) + " KiB; the text fetched " + Whole(clipboard.Served()) + " times; exit code " +
      (exitCode ? Whole(*exitCode) : std::string("none")));
  return last - start <= allowedKiB && exitCode == 0 ? 0 : 1;
}

}  // namespace
}  // namespace orbisan::bench

int main(int argc, char** argv) {
  try {
    return orbisan::bench::Run(orbisan::bench::ParseOptions(argc, argv));
  } catch (const std::exception& error) {
    std::fputs((std::string("paste_memory: ") + error.what() + "\n").c_str(), stderr);
    return 1;
  }
}
