// System services of a desktop or device through SDL.
#pragma once

#include <SDL.h>

#include "platform/system.h"

namespace vm {

// The largest size of the shape w by h that fits the usable area of a display (at most 90 % of
// it each way, never larger than asked), and where it stands centred there.
SDL_Rect fitted_window(int display, int w, int h);

class sdl_system final : public system_services {
 public:
  // window may be null (headless runs): the display is then the design size.
  explicit sdl_system(SDL_Window* window) : window_(window) {}
  os_kind os() const override;
  std::string language() const override;
  int display_width() const override;
  int display_height() const override;
  void set_window_size(int w, int h) override;
  int window_width() const override;
  int window_height() const override;
  bool fullscreen() const override;
  void set_fullscreen(bool on) override;
  bool open_url(const std::string& url) override;
  void set_clipboard(const std::string& text) override;
  std::string clipboard() const override;
  double now() const override;
  void end_game() override { end_ = true; }
  bool end_requested() const override { return end_; }

 private:
  SDL_Window* window_;
  bool end_ = false;
};

}  // namespace vm
