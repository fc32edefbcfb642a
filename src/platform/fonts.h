// The game's fonts by role, loaded through SDL_ttf, with real metrics even without a window.
#pragma once

#include <SDL.h>
#include <SDL_ttf.h>

#include <array>
#include <memory>
#include <string>
#include <string_view>

#include "platform/gfx.h"

namespace vm {

struct surface_deleter {
  void operator()(SDL_Surface* s) const { SDL_FreeSurface(s); }
};
using surface_ptr = std::unique_ptr<SDL_Surface, surface_deleter>;

class font_set final {
 public:
  // Loads every role from the font folder: VM_FONT_DIR when set, else the system's.
  font_set();
  // Loads from the given folder only (tests point it at an empty one).
  explicit font_set(const std::string& folder);
  // Every role opened at its size times `scale`, for text drawn on a screen of that many real
  // pixels a design pixel; its metrics are of the scaled size.
  explicit font_set(double scale);
  ~font_set();
  font_set(const font_set&) = delete;
  font_set& operator=(const font_set&) = delete;

  // One set for the whole program, loaded on first use and let go with its last user.
  static std::shared_ptr<const font_set> shared();

  static int point_size(font_role role);
  // False when the role fell back to the fixed metric (no font file could be opened).
  bool loaded(font_role role) const { return font(role) != nullptr; }
  // The file a role was loaded from, empty when it was not.
  const std::string& file(font_role role) const;

  // Widest line and all lines together, "#" starting a new line.
  double text_width(font_role role, std::string_view text) const;
  double text_height(font_role role, std::string_view text) const;
  // One line, no "#" inside.
  double line_width(font_role role, std::string_view line) const;
  int line_skip(font_role role) const;

  // The line in white with smooth edges, ready to be tinted; null for an empty line or
  // when the role has no font.
  surface_ptr render_line(font_role role, std::string_view line) const;

  TTF_Font* font(font_role role) const { return slots_[std::size_t(role)].font; }

 private:
  struct slot {
    TTF_Font* font = nullptr;
    std::string file;
  };
  void start(const std::string& folder);
  void load(const std::string& folder);

  double scale_ = 1;

  std::array<slot, std::size_t(font_role::count)> slots_{};
  bool ttf_ready_ = false;
};

}  // namespace vm
