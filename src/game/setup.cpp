// Each layer's scenes and start-up hooks are connected here, the one place that sees them all.
#include "game/setup.h"

#include "art/catalogue.h"
#include "board/levelparser.h"
#include "game/report.h"
#include "platform/files.h"
#include "platform/log.h"
#include "menus/menu_scene.h"
#include "play/game_gui.h"
#include "play/transitions.h"
#include "startup/boot.h"
#include "startup/scenes.h"

namespace vm::game {

void setup_game(world& w, const app_options& opts) {
  start_options().start_level = opts.level;
  if (!opts.report.empty()) {
    w.before_exit = [path = opts.report](world& wd) {
      if (!atomic_write(path, state_report(wd))) log_line("Cannot write the report " + path);
    };
  }
  art::register_all();
  register_scenes(w);
  w.find_scene("menu")->start = start_menu_scene;
  w.find_scene("playground")->start = [](world& wd) { wd.create<levelparser>(0, 0); };
  level_hooks().create_controller = [](world& wd) { wd.create<game_gui>(0, 0); };
  level_hooks().create_curtain = [](world& wd) { create_courtain(wd, 1); };
  hooks().shift_heartbeat_path = [] { shift_heartbeat_path(171); };
  w.start_scene("boot");
}

}  // namespace vm::game
