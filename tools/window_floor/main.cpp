// What a window costs before the game draws anything in it: each frame either only cleared and
// presented, or filled by one copy of a picture the size of the window (as the game's background
// canvas is), paced at 60 frames a second as the game paces its own. scripts/measure-window runs
// it beside the game, so that the game's figures can be read against the renderer's own floor.
//
//   voltmender-window-floor --mode clear|copy [--width W] [--height H]
//
// It runs until it is told to stop (SIGTERM, SIGINT or the window closed) and then prints
// "N frames in S s: F a second" and the renderer SDL chose.
#include <SDL.h>

#include <cstdio>
#include <string>

#include "platform/parse_number.h"

namespace {

int usage() {
  std::fprintf(stderr,
               "usage: voltmender-window-floor --mode clear|copy [--width W] [--height H]\n");
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  std::string mode;
  int width = 1366;
  int height = 768;
  for (int i = 1; i + 1 < argc; i += 2) {
    const std::string a = argv[i];
    if (a == "--mode") {
      mode = argv[i + 1];
    } else if (a == "--width") {
      if (!vm::parse_number(argv[i + 1], width) || width < 1 || width > 8192) return usage();
    } else if (a == "--height") {
      if (!vm::parse_number(argv[i + 1], height) || height < 1 || height > 8192) return usage();
    } else {
      return usage();
    }
  }
  if ((mode != "clear" && mode != "copy") || argc % 2 == 0) return usage();

  if (SDL_Init(SDL_INIT_VIDEO) != 0) {
    std::fprintf(stderr, "SDL_Init: %s\n", SDL_GetError());
    return 1;
  }
  SDL_Window* window =
      SDL_CreateWindow("Voltmender window floor", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                       width, height, SDL_WINDOW_ALLOW_HIGHDPI);
  SDL_Renderer* renderer =
      window ? SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_TARGETTEXTURE)
             : nullptr;
  if (!renderer) {
    std::fprintf(stderr, "no window or renderer: %s\n", SDL_GetError());
    SDL_Quit();
    return 1;
  }
  SDL_RendererInfo info{};
  SDL_GetRendererInfo(renderer, &info);
  int out_w = width;
  int out_h = height;
  SDL_GetRendererOutputSize(renderer, &out_w, &out_h);

  // The picture: painted once, a gradient so that nothing can skip it as a flat fill.
  SDL_Texture* picture = nullptr;
  if (mode == "copy") {
    picture = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, out_w,
                                out_h);
    if (!picture) {
      std::fprintf(stderr, "no picture: %s\n", SDL_GetError());
      SDL_Quit();
      return 1;
    }
    SDL_SetRenderTarget(renderer, picture);
    for (int y = 0; y < out_h; y += 8) {
      SDL_SetRenderDrawColor(renderer, Uint8(y * 255 / out_h), 40, 90, 255);
      const SDL_Rect band{0, y, out_w, 8};
      SDL_RenderFillRect(renderer, &band);
    }
    SDL_SetRenderTarget(renderer, nullptr);
  }

  const Uint64 freq = SDL_GetPerformanceFrequency();
  const Uint64 tick = freq / 60;
  const Uint64 start = SDL_GetPerformanceCounter();
  Uint64 next = start;
  long frames = 0;
  bool running = true;
  while (running) {
    SDL_Event ev;
    while (SDL_PollEvent(&ev))
      if (ev.type == SDL_QUIT) running = false;
    SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
    if (picture)
      SDL_RenderCopy(renderer, picture, nullptr, nullptr);
    else
      SDL_RenderClear(renderer);
    SDL_RenderPresent(renderer);
    ++frames;
    next += tick;
    const Uint64 now = SDL_GetPerformanceCounter();
    if (now < next)
      SDL_Delay(Uint32((next - now) * 1000 / freq));
    else if (now - next > freq / 4)
      next = now;
  }
  const double seconds = double(SDL_GetPerformanceCounter() - start) / double(freq);
  std::printf("%ld frames in %.2f s: %.1f a second; renderer %s, output %dx%d\n", frames, seconds,
              seconds > 0 ? double(frames) / seconds : 0.0, info.name ? info.name : "?", out_w,
              out_h);
  if (picture) SDL_DestroyTexture(picture);
  SDL_DestroyRenderer(renderer);
  SDL_DestroyWindow(window);
  SDL_Quit();
  return 0;
}
