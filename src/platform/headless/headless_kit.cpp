// The kit starts SDL's video, on the dummy driver, only when it draws real pixels.
#include "platform/headless/headless_kit.h"

#include <SDL.h>
#include <SDL_ttf.h>
#include <stdlib.h>

#include <filesystem>
#include <vector>

#include "platform/sdl/sdl_gfx.h"

namespace vm {

temp_folder::temp_folder(const std::string& prefix) {
  std::error_code ec;
  const std::filesystem::path base = std::filesystem::temp_directory_path(ec);
  std::string tmpl = ((ec ? std::filesystem::path("/tmp") : base) / (prefix + "-XXXXXX")).string();
  std::vector<char> buf(tmpl.begin(), tmpl.end());
  buf.push_back('\0');
  made_ = mkdtemp(buf.data()) != nullptr;
  path_ = made_ ? std::string(buf.data()) : tmpl;
}

temp_folder::~temp_folder() {
  if (!made_) return;
  std::error_code ec;
  std::filesystem::remove_all(path_, ec);
}

void headless_kit::surface_deleter::operator()(void* surface) const {
  SDL_FreeSurface(static_cast<SDL_Surface*>(surface));
}

headless_kit::headless_kit(pixels mode, int width, int height) {
  // No window and no sound device: SDL's dummy drivers, unless the caller chose others.
  setenv("SDL_VIDEODRIVER", "dummy", 0);
  setenv("SDL_AUDIODRIVER", "dummy", 0);
  if (mode == pixels::real) {
    if (!SDL_WasInit(SDL_INIT_VIDEO)) SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
    if (!TTF_WasInit()) TTF_Init();
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
    surface_.reset(s);
    gfx_ = std::make_unique<sdl_gfx>(s);
    // The surface is only read through screenshots, so frames without one need no pixels.
    gfx_->skip_unseen_frames(true);
  } else {
    auto rec = std::make_unique<recording_gfx>();
    recording_ = rec.get();
    gfx_ = std::move(rec);
  }
}

headless_kit::~headless_kit() {
  // The renderer goes before the surface it draws into.
  gfx_.reset();
  surface_.reset();
}

services headless_kit::svc() {
  services s;
  s.graphics = gfx_.get();
  s.sound = &audio_;
  s.web = &http_;
  s.work = &jobs_;
  s.social_net = &social_;
  s.notify = &notify_;
  s.stats = &stats_;
  s.sys = &sys_;
  return s;
}

}  // namespace vm
