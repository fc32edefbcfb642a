// Section "WINDOW" of the settings file: "fullscreen" (0 or 1), "width" and "height".
#include "startup/window_state.h"

#include "content/settings.h"
#include "platform/numbers.h"

namespace vm::game {

void restore_window(world& w) {
  system_services* sys = w.svc().sys;
  if (!sys) return;
  const double width = load_setting(w, "WINDOW", "width", 0.0);
  const double height = load_setting(w, "WINDOW", "height", 0.0);
  // A size from an edited file is taken only within reason; the system fits it to the display.
  if (width >= 320 && height >= 180 && width <= 16384 && height <= 16384)
    sys->set_window_size(clamp_whole<int>(width, 320, 16384), clamp_whole<int>(height, 180, 16384));
  if (load_setting(w, "WINDOW", "fullscreen", 0.0) != 0) sys->set_fullscreen(true);
  w.window_changed = remember_window;
}

void remember_window(world& w) {
  system_services* sys = w.svc().sys;
  if (!sys) return;
  const bool full = sys->fullscreen();
  save_setting(w, "WINDOW", "fullscreen", full ? 1.0 : 0.0);
  if (!full && sys->window_width() > 0 && sys->window_height() > 0) {
    save_setting(w, "WINDOW", "width", double(sys->window_width()));
    save_setting(w, "WINDOW", "height", double(sys->window_height()));
  }
}

}  // namespace vm::game
