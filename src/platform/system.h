// System services: what the device is, links, clipboard, dialogs answered by events.
#pragma once

#include <string>

namespace vm {

// A browser counts as a device of its own: the page is what phones and tablets play.
enum class os_kind { windows, macos, linux, android, ios, winphone, browser, other };

class system_services {
 public:
  virtual ~system_services() = default;
  virtual os_kind os() const = 0;
  // Two-letter language code of the device ("en" when unknown).
  virtual std::string language() const = 0;
  virtual int display_width() const = 0;
  virtual int display_height() const = 0;
  // Sizes the window, no larger than fits the display (at most 90 % of its usable area, in
  // the asked shape), centred on it.
  virtual void set_window_size(int w, int h) = 0;
  // The window's size in screen coordinates, and whether it fills the display (letterboxed as
  // the window is). A device without windows keeps what it is told.
  virtual int window_width() const = 0;
  virtual int window_height() const = 0;
  virtual bool fullscreen() const = 0;
  virtual void set_fullscreen(bool on) = 0;
  virtual bool open_url(const std::string& url) = 0;
  virtual void set_clipboard(const std::string& text) = 0;
  virtual std::string clipboard() const = 0;
  // Seconds since the epoch, local time.
  virtual double now() const = 0;
  // Asks the run to end after the current frame.
  virtual void end_game() = 0;
  virtual bool end_requested() const = 0;
};

}  // namespace vm
