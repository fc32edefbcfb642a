// The whole game wired together: each layer's scenes and the world's table of upward calls.
#include "game/setup.h"

#include "art/catalogue.h"
#include "board/levelparser.h"
#include "content/upcalls.h"
#include "editor/editor.h"
#include "game/report.h"
#include "menus/menu_controller.h"
#include "menus/menu_lowerpannel.h"
#include "menus/menu_scene.h"
#include "online/online_setup.h"
#include "platform/files.h"
#include "platform/log.h"
#include "play/game_gui.h"
#include "play/powerups.h"
#include "play/transitions.h"
#include "startup/boot.h"
#include "startup/scenes.h"

namespace vm::game {

namespace {

// Every slot this build has.
void fill_upcalls(world& w) {
  upcalls& up = upcalls_of(w);
  online::fill_online_upcalls(up);
  up.create_controller = [](world& wd) { wd.create<game_gui>(0, 0); };
  up.create_curtain = [](world& wd) { create_courtain(wd, 1); };
  up.menu_back = [](entity& button) { menu_back(button.w()); };
  up.menu_at_rest = [](world& wd) { return menu_at_rest(wd); };
  up.menu_glide_right = menu_glide_right;
  // The lower panels are only flagged through empty_surf here, while the menu's own surfaces are
  // regenerated by the call after the loop.
  up.goods_changed = [](world& wd) {
    for (menu_lowerpannel* p : wd.each<menu_lowerpannel>(true)) p->empty_surf = 1;
    regenerate_menu_surfaces(wd);
  };
  up.menu_progress_changed = [](world& wd) { regenerate_menu_surfaces(wd); };
  up.powerup_burst = [](world& wd, double x, double y, picture_id icon) {
    gp_powup_deployed* b = wd.create<gp_powup_deployed>(x, y);
    b->icon = icon;
  };
}

}  // namespace

void setup_game(world& w, const app_options& opts) {
  // The options have to be stored before the boot scene starts at the end, because start-up runs
  // inside that call.
  start_options(w).start_level = opts.level;
  start_options(w).editor = opts.editor;
  if (!opts.report.empty()) {
    // The path is copied into the handler, since opts is only a reference and the handler runs at
    // exit. The report is built then too, so it shows the final state; a failed write turns the
    // exit code to 1.
    w.before_exit = [path = opts.report](world& wd) {
      std::string why;
      if (!atomic_write(path, state_report(wd), why)) {
        log_line("Cannot write the report " + path + ": " + why);
        wd.exit_code = 1;
      }
    };
  }
  art::register_all();
  register_scenes(w);
  // The result of find_scene is used unchecked, so register_scenes must already have added the
  // scenes named here.
  w.find_scene("menu")->start = start_menu_scene;
  w.find_scene("playground")->start = [](world& wd) { wd.create<levelparser>(0, 0); };
  w.find_scene("editor")->start = editor::start_editor_scene;
  fill_upcalls(w);
  // This stays last: art, scene starts and upward calls must all be in place before the first
  // scene runs.
  w.start_scene("boot");
}

}  // namespace vm::game
