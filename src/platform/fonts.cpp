// Loads the game's fonts by role (Play, with DejaVu Sans when Play is missing) and measures text.
#include "platform/fonts.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "platform/log.h"

namespace vm {
namespace {

// Bold serves the big menu and title text; the small sizes stay regular to stay legible.
bool is_bold(font_role role) {
  return role == font_role::menu || role == font_role::medium_menu || role == font_role::title;
}

// Files tried in order, relative to the font folder; each is also tried straight inside it.
std::array<const char*, 4> candidates(font_role role) {
  if (is_bold(role)) {
    // The family outranks the weight: a regular Play is tried before a bold DejaVu Sans.
    return {"play/Play-Bold.ttf", "play/Play-Regular.ttf", "dejavu/DejaVuSans-Bold.ttf",
            "dejavu/DejaVuSans.ttf"};
  }
  // The nulls pad the fixed-size array; load stops at the first one.
  return {"play/Play-Regular.ttf", "dejavu/DejaVuSans.ttf", nullptr, nullptr};
}

std::string folder_from_environment() {
  // A variable that is set but empty counts as unset.
  if (const char* dir = std::getenv("VM_FONT_DIR"); dir && *dir) return dir;
  return VM_DEFAULT_FONT_DIR;
}

std::string base_name(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

// The stand-in metric when no font opened: a fixed advance per character.
int fallback_advance(font_role role) { return int(std::ceil(font_set::point_size(role) * 0.6)); }
// Rounded up to whole pixels: the menu role at 32 points gets a skip of 39 (38.4) and an advance
// of 20 (19.2).
int fallback_skip(font_role role) { return int(std::ceil(font_set::point_size(role) * 1.2)); }

// Counts UTF-8 characters by skipping continuation bytes (10xxxxxx), so "é", two bytes long,
// counts once.
std::size_t code_points(std::string_view s) {
  std::size_t n = 0;
  for (const char c : s) {
    if ((static_cast<unsigned char>(c) & 0xC0) != 0x80) ++n;
  }
  return n;
}

}  // namespace

font_set::font_set() : font_set(folder_from_environment()) {}

font_set::font_set(const std::string& folder) { start(folder); }

// A zero, negative or NaN scale becomes 1. It has to be set before start runs, because load
// multiplies every point size by it.
font_set::font_set(double scale) : scale_(scale > 0 ? scale : 1) {
  start(folder_from_environment());
}

void font_set::start(const std::string& folder) {
  // TTF_Init counts its callers, so every set holds a reference of its own and the
  // library stays up while any set (or the app) still uses it.
  ttf_ready_ = TTF_Init() == 0;
  // Returning here leaves every slot without a font, which is what sends the measuring methods to
  // the fixed metric.
  if (!ttf_ready_) {
    log_line(std::string("Fonts: SDL_ttf did not start (") + TTF_GetError() +
             "); text is measured with a fixed width");
    return;
  }
  load(folder);
}

font_set::~font_set() {
  // Fonts are closed while the library is still up, since TTF_Quit may shut it down. Quitting only
  // after a successful TTF_Init keeps the library's count balanced.
  for (slot& s : slots_) {
    if (s.font) TTF_CloseFont(s.font);
  }
  if (ttf_ready_) TTF_Quit();
}

void font_set::load(const std::string& folder) {
  // An empty folder gets no slash, as that would turn relative paths into ones from the root.
  const std::string dir = folder.empty() || folder.back() == '/' ? folder : folder + "/";
  bool any_missing = false;
  bool any_fallback = false;
  for (int r = 0; r < int(font_role::count); ++r) {
    const auto role = font_role(r);
    slot& s = slots_[std::size_t(r)];
    bool first = true;
    for (const char* relative : candidates(role)) {
      if (!relative) break;
      // For the folder "fonts" this tries fonts/play/Play-Bold.ttf, then fonts/Play-Bold.ttf.
      for (const std::string& path : {dir + relative, dir + base_name(relative)}) {
        // SDL_ttf takes whole sizes, so the scaled one is rounded: 13 at a scale of 1.5 is 19.5
        // and opens at 20.
        s.font = TTF_OpenFont(path.c_str(), int(std::lround(point_size(role) * scale_)));
        if (s.font) {
          s.file = path;
          break;
        }
      }
      // The break above leaves only the loop over paths; this one ends the search before a later
      // candidate can replace the open font and leak it.
      if (s.font) break;
      first = false;
    }
    if (!s.font) {
      any_missing = true;
    } else if (!first) {
      any_fallback = true;
    }
  }
  if (any_missing) {
    log_line("Fonts: no usable font file under " + dir +
             " (Play or DejaVu Sans); text is measured with a fixed width");
  } else if (any_fallback) {
    log_line("Fonts: Play was not found under " + dir + "; using DejaVu Sans instead");
  }
}

std::shared_ptr<const font_set> font_set::shared() {
  // Held weakly, so this cache does not keep the fonts open by itself; a call after the last user
  // has gone loads them afresh.
  static std::weak_ptr<const font_set> current;
  std::shared_ptr<const font_set> set = current.lock();
  if (!set) {
    set = std::make_shared<const font_set>();
    current = set;
  }
  return set;
}

int font_set::point_size(font_role role) {
  switch (role) {
    case font_role::menu:
      return 32;
    case font_role::small_menu:
      return 16;
    case font_role::medium_menu:
      return 24;
    case font_role::credits:
      return 22;
    case font_role::title:
      return 44;
    case font_role::editor_small:
      return 13;
    case font_role::web_address:
      return 20;
    case font_role::count:
      break;
  }
  return 16;
}

const std::string& font_set::file(font_role role) const { return slots_[std::size_t(role)].file; }

int font_set::line_skip(font_role role) const {
  if (TTF_Font* f = font(role)) return TTF_FontLineSkip(f);
  return fallback_skip(role);
}

double font_set::line_width(font_role role, std::string_view line) const {
  if (line.empty()) return 0;
  TTF_Font* f = font(role);
  // Without a font, "abc" in the menu role is 3 characters of 20, so 60 wide.
  if (!f) return double(code_points(line) * std::size_t(fallback_advance(role)));
  int w = 0;
  int h = 0;
  // The copy supplies the terminating zero that SDL_ttf needs and a string_view need not have. A
  // line that cannot be measured counts as 0 wide.
  if (TTF_SizeUTF8(f, std::string(line).c_str(), &w, &h) != 0) return 0;
  return w;
}

double font_set::text_width(font_role role, std::string_view text) const {
  double widest = 0;
  for (const std::string_view line : split_lines(text)) {
    widest = std::max(widest, line_width(role, line));
  }
  return widest;
}

double font_set::text_height(font_role role, std::string_view text) const {
  // Each line takes a full skip, the last included.
  return double(split_lines(text).size()) * line_skip(role);
}

surface_ptr font_set::render_line(font_role role, std::string_view line) const {
  TTF_Font* f = font(role);
  if (!f || line.empty()) return nullptr;
  // White leaves a tint unchanged when multiplied by it. The result is also null when SDL_ttf
  // fails to render, so callers must check it.
  return surface_ptr(TTF_RenderUTF8_Blended(f, std::string(line).c_str(), {255, 255, 255, 255}));
}

}  // namespace vm
