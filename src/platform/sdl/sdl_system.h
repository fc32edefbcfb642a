// System services of a desktop or device through SDL.
#pragma once

#include <SDL.h>

#include "platform/system.h"

namespace vm {

class sdl_system final : public system_services {
 public:
  // window may be null (headless runs): the display is then the design size.
  explicit sdl_system(SDL_Window* window) : window_(window) {}
  os_kind os() const override;
  std::string language() const override;
  int display_width() const override;
  int display_height() const override;
  void set_window_size(int w, int h) override;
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
