// SDL system services: platform name, locale, display, links and clipboard.
#include "platform/sdl/sdl_system.h"

#include <algorithm>
#include <chrono>
#include <cstring>
#include <string>

#include "platform/log.h"

namespace vm {

// Answers questions about the platform, locale, display and window by asking SDL on each call, and
// passes window, link and clipboard requests on to it. The methods share one window pointer, which
// may be null: sizes then fall back to 1366 by 768 and window changes do nothing. Browser builds
// report the window's size as the display's and ignore requests to resize it.
os_kind sdl_system::os() const {
  const char* p = SDL_GetPlatform();
  if (std::strcmp(p, "Android") == 0) return os_kind::android;
  if (std::strcmp(p, "iOS") == 0) return os_kind::ios;
  if (std::strcmp(p, "WinRT") == 0) return os_kind::winphone;
  if (std::strcmp(p, "Windows") == 0) return os_kind::windows;
  if (std::strcmp(p, "Mac OS X") == 0) return os_kind::macos;
  if (std::strcmp(p, "Linux") == 0) return os_kind::linux;
  if (std::strcmp(p, "Emscripten") == 0) return os_kind::browser;
  return os_kind::other;
}

std::string sdl_system::language() const {
  std::string lang = "en";
  // SDL lists locales by preference and ends the list with an entry whose language is null, so
  // checking the first entry also covers an empty list. The text must be copied before the list is
  // freed.
  if (SDL_Locale* locales = SDL_GetPreferredLocales()) {
    if (locales[0].language) lang = locales[0].language;
    SDL_free(locales);
  }
  return lang;
}

int sdl_system::display_width() const {
#ifdef __EMSCRIPTEN__
  // The page's viewport is the display a browser game has: the canvas fills it.
  int w = 0, h = 0;
  if (window_) SDL_GetWindowSize(window_, &w, &h);
  if (w > 0 && h > 0) return w;
#endif
  SDL_DisplayMode m;
  // A failed index lookup gives a negative number, which the mode query rejects, so that case also
  // ends at the design width.
  if (window_ && SDL_GetDesktopDisplayMode(SDL_GetWindowDisplayIndex(window_), &m) == 0) return m.w;
  return 1366;
}

int sdl_system::display_height() const {
#ifdef __EMSCRIPTEN__
  int w = 0, h = 0;
  if (window_) SDL_GetWindowSize(window_, &w, &h);
  if (w > 0 && h > 0) return h;
#endif
  SDL_DisplayMode m;
  if (window_ && SDL_GetDesktopDisplayMode(SDL_GetWindowDisplayIndex(window_), &m) == 0) return m.h;
  return 768;
}

SDL_Rect fitted_window(int display, int w, int h) {
  SDL_Rect usable{0, 0, w, h};
  if (SDL_GetDisplayUsableBounds(display, &usable) != 0 || usable.w <= 0 || usable.h <= 0)
    return {SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, w, h};
  // The smallest factor wins, so the shape is kept and never enlarged. Asking for 1800 by 900 on a
  // usable 1000 by 1000 gives 0.5, so 900 by 450, placed 50 across and 275 down from the usable
  // corner.
  const double scale =
      std::min({1.0, 0.9 * usable.w / std::max(w, 1), 0.9 * usable.h / std::max(h, 1)});
  const int fw = std::max(1, int(w * scale));
  const int fh = std::max(1, int(h * scale));
  return {usable.x + (usable.w - fw) / 2, usable.y + (usable.h - fh) / 2, fw, fh};
}

void sdl_system::set_window_size(int w, int h) {
#ifdef __EMSCRIPTEN__
  // In the browser the page sizes the canvas to the viewport; the renderer letterboxes in it.
  (void)w;
  (void)h;
#else
  if (!window_) return;
  // SDL returns a negative index on error; the first display is used then.
  const int display = std::max(0, SDL_GetWindowDisplayIndex(window_));
  const SDL_Rect r = fitted_window(display, w, h);
  SDL_SetWindowSize(window_, r.w, r.h);
  SDL_SetWindowPosition(window_, r.x, r.y);
#endif
}

int sdl_system::window_width() const {
  int w = 1366, h = 768;
  if (window_) SDL_GetWindowSize(window_, &w, &h);
  return w;
}

int sdl_system::window_height() const {
  int w = 1366, h = 768;
  if (window_) SDL_GetWindowSize(window_, &w, &h);
  return h;
}

bool sdl_system::fullscreen() const {
  // SDL_WINDOW_FULLSCREEN_DESKTOP includes the plain fullscreen bit, so testing for non-zero
  // matches either kind of fullscreen.
  return window_ && (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
}

void sdl_system::set_fullscreen(bool on) {
  if (!window_ || on == fullscreen()) return;
  // A failure is only logged, so a caller learns the outcome by asking fullscreen() again.
  if (SDL_SetWindowFullscreen(window_, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0)
    log_line(std::string("Cannot change to ") + (on ? "fullscreen" : "a window") + ": " +
             SDL_GetError());
}

bool sdl_system::open_url(const std::string& url) {
  if (SDL_OpenURL(url.c_str()) != 0) {
    log_line("Cannot open " + url + ": " + SDL_GetError());
    return false;
  }
  return true;
}

void sdl_system::set_clipboard(const std::string& text) { SDL_SetClipboardText(text.c_str()); }

std::string sdl_system::clipboard() const {
  std::string out;
  if (char* t = SDL_GetClipboardText()) {
    out = t;
    SDL_free(t);
  }
  return out;
}

double sdl_system::now() const {
  using namespace std::chrono;
  // This is wall-clock time, so it can jump, even backwards, when the system clock is set.
  return duration<double>(system_clock::now().time_since_epoch()).count();
}

}  // namespace vm
