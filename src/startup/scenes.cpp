// Scene order matters: display fitting walks the scenes from the current one to the last.
#include "startup/scenes.h"

#include "startup/boot.h"
#include "startup/splash.h"

namespace vm::game {

void register_scenes(world& w) {
  for (const char* name : {"boot", "splash", "menu", "playground", "editor"}) {
    scene s;
    s.name = name;
    w.add_scene(s);
  }
  w.find_scene("boot")->start = [](world& wd) { wd.create<init>(0, 0); };
  w.find_scene("splash")->start = [](world& wd) { wd.create<splash>(0, 0); };
}

}  // namespace vm::game
