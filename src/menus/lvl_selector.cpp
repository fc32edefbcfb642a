// Level buttons are pictures in a canvas, so presses are matched to cells by arithmetic.
#include "menus/lvl_selector.h"

#include <cmath>
#include <string>

#include "art/menu_art.h"
#include "content/content_files.h"
#include "content/globals.h"
#include "content/helpers.h"
#include "content/sound.h"
#include "menus/draw_robot.h"
#include "menus/menu_controller.h"
#include "menus/menu_lowerpannel.h"
#include "menus/menu_settings.h"
#include "platform/numbers.h"
#include "progress/achievements.h"
#include "progress/store.h"
#include "ui/buttons.h"
#include "ui/draw_kit.h"
#include "ui/figures.h"

namespace vm::game {
namespace {

// Distance from one button's left edge to the next. A button is taken as 130 by 133, so 15 pixels
// stay free between columns and 17 between rows.
constexpr double column_pitch = 145;
constexpr double row_pitch = 150;

}  // namespace

int level_under(double mx, double my) {
  // The point (300, 160) lies in row 1, column 2, which gives 4 x 1 + 2 = 6, the robot's seventh
  // level.
  return int(4 * idiv(my, row_pitch) + idiv(mx, column_pitch));
}

void start_selected_level(world& w, int level_pressed) {
  globals& g = glob(w);
  play_sfx(w, "click");
  count_level_start(w, level_pressed);
  // Stored from 1, and set before robot_level reads it below; pack and robot are also stored from
  // 1 but passed from 0.
  g.level_selected_rel = level_pressed + 1;
  g.level_selected = robot_level(w.places, int(g.pack_selected) - 1, int(g.robot_selected) - 1,
                                 int(g.level_selected_rel));
  menu_glide_down(w, curtain_row_top);
  menu_resume(w, 0, curtain_row_top);
}

void lvl_selector::create() {
  // A second selector leaves here, before it makes controls of its own.
  if (!first_of_its_kind(*this)) return;
  frame::create();
  width = 900;
  height = 500;
  pressed = 0;
  press_x = press_y = -1;
  level_pressed = -1;
  create_controls();
}

void lvl_selector::step() {
  world& wd = w();
  const pointer_state& p = wd.pointer();
  // The press area starts at the first button's corner: its centre, 340 in the canvas shown at x +
  // 30, falls at x + 370, the middle of x + 305 to x + 435.
  const double mx = p.x - x - 305;
  const double my = p.y - y - 50;
  // The remainders keep presses in the gaps from counting: mx = 140 leaves 140, past the button's
  // 130.
  if (!truthy(pressed) && p.held && mx >= 0 && mx <= 535 && my >= 0 && my <= 250 &&
      imod(my, row_pitch) < 133 && imod(mx, column_pitch) < 130) {
    pressed = 1;
    press_x = mx;
    press_y = my;
  }
  // Drops a press while the camera glides, before the release is looked at, so a level cannot
  // start in mid-glide.
  if (menu_which(wd) == -1) {
    pressed = 0;
    press_x = press_y = -1;
  }
  if (truthy(pressed) && !p.held) {
    pressed = 0;
    level_pressed = level_under(mx, my);
    // The first test ignores cells past the robot's last level. The second tells a tap from a
    // drag: moving 10 across and 7 down adds up to 17 and still counts, 20 does not.
    if (level_pressed < glob(w()).rs_levels &&
        std::fabs(press_y - my) + std::fabs(press_x - mx) < 20)
      start_selected_level(wd, int(level_pressed));
  }
}

void lvl_selector::focus_targets(std::vector<focus_target>& out) const {
  if (menu_which(w()) == -1) return;
  for (int i = 0; i < int(glob(w()).rs_levels); ++i)
    out.push_back({{x + 305 + column_pitch * (i % 4), y + 50 + row_pitch * (i / 4), 130, 133}});
}

// Works out `perc` and `last_level` and paints them with the buttons, so all of these stay as they
// were until the next rebuild.
void lvl_selector::refresh(gfx& g) {
  if (!g.canvas_exists(surf)) surf = g.canvas_create(1024, 512);
  if (!g.canvas_exists(surf)) return;
  const globals& gl = glob(w());
  const int pack = int(gl.pack_selected) - 1;
  const int robot = int(gl.robot_selected) - 1;
  perc = get_scope(w(), robot_key(pack, robot, "percentage"));
  // One bit a level: a map of 5 has bits 0 and 2 set, so levels 1 and 3 are finished and the count
  // is 2.
  const double map = get_scope(w(), robot_key(pack, robot, "levelmap"));
  last_level = active_bit_counter(map);
  g.canvas_target(surf);
  g.canvas_clear(c_black, 0);
  const auto& reg = art_registry::get();
  g.set_font(font_role::menu);
  g.set_halign(halign::center);
  g.set_valign(valign::middle);
  draw_frame(g, 0, 0, 270, 223);
  draw_robot(g, 80.0, 50.0, int(gl.rs_draw));
  text_sourronded(g, 200, 50, count_text(last_level, 99) + "/" + count_text(gl.rs_levels, 99),
                  c_cyan);
  text_sourronded(g, 200, 110, percent_text(perc), c_cyan);
  g.sprite(reg.picture(art::icon_thumb), 0, 200, 180, 1, 1, 0,
           last_level < gl.rs_levels ? c_red : c_green, 1);
  const picture_id button = reg.picture("ui_button");
  for (int i = 0; i < int(gl.rs_levels); ++i) {
    const double ix = 340 + column_pitch * (i % 4);
    const double iy = 66 + row_pitch * (i / 4);
    g.sprite(button, 0, ix, iy);
    const double lp = get_scope(w(), level_key(pack, robot, i, "perc"));
    // The level's number over its percentage, as the HUD numbers it (from 1 within the robot).
    g.set_font(font_role::medium_menu);
    text_sourronded(g, ix, iy - 13, std::to_string(i + 1), c_white);
    g.set_font(font_role::small_menu);
    text_sourronded(g, ix, iy + 18, percent_text(lp), truthy(bit_get(map, i)) ? c_green : c_red);
  }
  // Without this, later drawing would still go into the canvas.
  g.canvas_reset();
}

void lvl_selector::draw(gfx& g) {
  draw_panel(g);
  menu_controller* c = the_menu(w());
  // Rebuilds on request or when the canvas is gone. Clearing the request keeps the stored picture
  // in use on the following frames.
  if (!g.canvas_exists(surf) || (c && truthy(c->ls_empty_surf))) {
    refresh(g);
    if (c) c->ls_empty_surf = 0;
  }
  g.canvas_draw_part(surf, 0, 0, 840, 300, x + 30, y + 50);
  const auto& reg = art_registry::get();
  const globals& gl = glob(w());
  // Set again because a rebuild leaves the small font selected.
  g.set_font(font_role::menu);
  g.set_halign(halign::center);
  g.set_valign(valign::middle);
  g.sprite(reg.picture("icon_pack"), 0, x + 275, y - 150, 1.5, 1.5);
  // The pack is shown counting from 0, the robot below counting from 1.
  draw_text_alpha_grad(g, x + 350, y - 150, padded_count(gl.pack_selected - 1, 3), c_cyan, 0.2);
  g.sprite(reg.picture("icon_robot"), 0, x + 275, y - 75, 1.5, 1.5, 0, c_grey_cyan, 1);
  draw_text_alpha_grad(g, x + 350, y - 75, padded_count(gl.robot_selected, 3), c_cyan, 0.2);
  g.sprite(reg.picture("icon_level"), 0, x + 450, y - 100, 1.5, 1.5);
  draw_text_alpha_grad(g, x + 450, y - 30, message(w(), 18) + " " + message(w(), 21), c_cyan, 0.2);
}

void lvl_selector::removed() { remove_controls(); }

}  // namespace vm::game
