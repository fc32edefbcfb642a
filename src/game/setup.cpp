// Each layer's scenes and start-up hooks are connected here, the one place that sees them all.
#include "game/setup.h"

#include "art/catalogue.h"
#include "board/glitch.h"
#include "board/levelparser.h"
#include "board/live_bg.h"
#include "board/shine.h"
#include "game/report.h"
#include "platform/files.h"
#include "platform/log.h"
#include "menus/menu_controller.h"
#include "menus/menu_scene.h"
#include "play/game_gui.h"
#include "play/play_hooks.h"
#include "play/transitions.h"
#include "startup/boot.h"
#include "startup/scenes.h"
#include "ui/buttons.h"
#include "ui/overlays.h"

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
  kit_hooks().menu_back = [](mb_back_settings& b) { menu_back(b.w()); };
  w.find_scene("playground")->start = [](world& wd) { wd.create<levelparser>(0, 0); };
  level_hooks().create_controller = [](world& wd) { wd.create<game_gui>(0, 0); };
  level_hooks().create_curtain = [](world& wd) { create_courtain(wd, 1); };
  level_hooks().create_background = [](world& wd) { wd.create<live_bg>(0, 0); };
  hooks_for_play().explode_glitches = explode_glitches;
  hooks_for_play().create_shine = [](world& wd, double x, double y) { wd.create<shine>(x, y); };
  hooks_for_play().shine_exists = [](const world& wd) { return wd.exists<shine>(true); };
  hooks().shift_heartbeat_path = [] { shift_heartbeat_path(171); };
  w.start_scene("boot");
}

}  // namespace vm::game
