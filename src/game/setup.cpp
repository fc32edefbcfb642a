// Each layer's scenes and start-up hooks are connected here, the one place that sees them all.
#include "game/setup.h"

#include "art/catalogue.h"
#include "board/glitch.h"
#include "board/levelparser.h"
#include "board/live_bg.h"
#include "board/shine.h"
#include "game/report.h"
#include "menus/menu_controller.h"
#include "menus/menu_lowerpannel.h"
#include "menus/menu_scene.h"
#include "platform/files.h"
#include "platform/log.h"
#include "play/game_gui.h"
#include "play/game_pause.h"
#include "play/play_hooks.h"
#include "play/powerups.h"
#include "play/transitions.h"
#include "progress/achievement_list.h"
#include "progress/mb_shop.h"
#include "progress/shop.h"
#include "startup/boot.h"
#include "startup/scenes.h"
#include "ui/buttons.h"
#include "ui/overlays.h"

namespace vm::game {

namespace {

// The coin shop and the achievements list stand below the menus and play, so they reach
// them through these.
void wire_side_screens() {
  open_shop_hook() = open_shop;
  side_screen_hooks_t& s = side_screen_hooks();
  s.menu_at_rest = [](world& wd) { return menu_at_rest(wd); };
  s.menu_glide_right = menu_glide_right;
  s.goods_changed = [](world& wd) {
    for (menu_lowerpannel* p : wd.each<menu_lowerpannel>(true)) p->empty_surf = 1;
    regenerate_menu_surfaces(wd);
  };
  s.powerup_burst = [](world& wd, double x, double y, picture_id icon) {
    gp_powup_deployed* b = wd.create<gp_powup_deployed>(x, y);
    b->icon = icon;
  };
  menu_hooks().create_achievements_button = [](world& wd, double x, double y) {
    wd.create<mb_achievements>(x, y);
  };
  menu_hooks().remove_side_screens = [](world& wd) {
    for (achievement_list* l : wd.each<achievement_list>(true)) l->destroy();
  };
}

}  // namespace

void setup_game(world& w, const app_options& opts) {
  start_options(w).start_level = opts.level;
  if (!opts.report.empty()) {
    w.before_exit = [path = opts.report](world& wd) {
      if (!atomic_write(path, state_report(wd))) log_line("Cannot write the report " + path);
    };
  }
  art::register_all();
  register_scenes(w);
  w.find_scene("menu")->start = start_menu_scene;
  kit_hooks().menu_back = [](mb_back_settings& b) { menu_back(b.w()); };
  wire_side_screens();
  w.find_scene("playground")->start = [](world& wd) { wd.create<levelparser>(0, 0); };
  level_hooks().create_controller = [](world& wd) { wd.create<game_gui>(0, 0); };
  level_hooks().create_curtain = [](world& wd) { create_courtain(wd, 1); };
  level_hooks().create_background = [](world& wd) { wd.create<live_bg>(0, 0); };
  hooks_for_play().explode_glitches = explode_glitches;
  hooks_for_play().create_shine = [](world& wd, double x, double y) { wd.create<shine>(x, y); };
  hooks_for_play().shine_exists = [](const world& wd) { return wd.exists<shine>(true); };
  hooks_for_play().create_pause_button = create_pause_button;
  hooks_for_play().create_nanobots_button = create_nanobots_button;
  w.start_scene("boot");
}

}  // namespace vm::game
