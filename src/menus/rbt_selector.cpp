// Every robot of the pack is drawn once into a tall canvas; scrolling only moves the part shown.
#include "menus/rbt_selector.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "art/menu_art.h"
#include "content/content_files.h"
#include "content/globals.h"
#include "content/helpers.h"
#include "content/sound.h"
#include "menus/draw_robot.h"
#include "menus/lvl_selector.h"
#include "menus/menu_controller.h"
#include "menus/menu_lowerpannel.h"
#include "menus/menu_settings.h"
#include "platform/numbers.h"
#include "progress/store.h"
#include "ui/buttons.h"
#include "ui/draw_kit.h"
#include "ui/figures.h"
#include "ui/scroll.h"

namespace vm::game {
namespace {

// Shows the selected pack's robots as cards in a vertical list. create() counts the robots, sizes
// the scroll to their rows, draws the cards onto one canvas through refresh() and picks the
// opening offset. From then on step() maps the pointer to a card, and a tap stores the choice in
// the globals and creates the level selector, while draw() copies only the visible part of the
// canvas. Pack and robot indexes are 0-based here, but pack_selected and robot_selected in the
// globals are 1-based.
double finished_levels(world& w, int pack, int robot) {
  return active_bit_counter(get_scope(w, robot_key(pack, robot, "levelmap")));
}

}  // namespace

// If every robot is finished, the search leaves first at the last one. With 10 robots and index 7
// the first unfinished, floor(7 / 3) is 2 and 230 * 2 - 70 gives 390, capped at max_scroll. A
// robot in the top row gives -70, which becomes 0.
double robot_start_offset(world& w, int pack, int robots, double max_scroll) {
  if (robots <= 3) return 0;
  int first = robots - 1;
  for (int i = 0; i < robots; ++i) {
    if (finished_levels(w, pack, i) < robot_level_count(w.places, pack, i)) {
      first = i;
      break;
    }
  }
  const double offset = std::min(robot_cell_h * std::floor(first / 3.0) - 70, max_scroll);
  return offset > 0 ? offset : 0;
}

void rbt_selector::create() {
  world& wd = w();
  if (!first_of_its_kind(*this)) return;
  frame::create();
  width = 900;
  height = 500;
  pressed = 0;
  press_y = -1;
  robot_pressed = -1;
  const int pack = int(glob(w()).pack_selected) - 1;
  robots = std::max(0, pack_robot_count(w().places, pack));
  // robots is a double, so the division keeps its fraction: 7 robots make 3 rows and a maximum
  // scroll of 230 * 3 - 300 = 390. A single row would give -70, hence the max with 0.
  const double rows = std::ceil(robots / 3);
  scroll* s = wd.create<scroll>(x + 30, y + 50);
  s->width = 840;
  s->height = 300;
  s->max_y_scroll = std::max(0.0, robot_cell_h * rows - 300);
  my_scroll = s->id();
  refresh(wd.g());
  const double start = robot_start_offset(w(), pack, int(robots), s->max_y_scroll);
  if (start > 0) s->y_offset = start;
  create_controls();
}

void rbt_selector::step() {
  world& wd = w();
  const scroll* s = wd.get<scroll>(my_scroll);
  if (!s) return;
  const pointer_state& p = wd.pointer();
  const double mx = p.x - s->x;
  const double my = p.y - s->y + s->y_offset;
  // my includes the scroll offset, so both coordinates count from the first card. At mx 600 and my
  // 500 the row is 2 and the column 2, which is index 8.
  const double robot = 3 * idiv(my, robot_cell_h) + idiv(mx, robot_cell_w);
  if (!truthy(pressed) && p.held) {
    press_y = p.y;
    pressed = 1;
  }
  // This has to come before the tap test: a pointer released outside the scroll view loses its
  // press here and chooses nothing.
  if (menu_which(wd) == -1 || !s->in_view(p.x, p.y)) {
    pressed = 0;
    press_y = -1;
  }
  // A tap must end less than 10 from press_y with the scroll at rest, so a drag does not choose a
  // robot. The robots bound rules out empty cells in the last row, and the two imod tests rule out
  // the gaps: cells are 285 by 230, cards only 271 by 224.
  if (truthy(pressed) && !p.held && robot < robots && std::fabs(press_y - p.y) < 10 &&
      imod(my, robot_cell_h) < 224 && imod(mx, robot_cell_w) < 271 && s->momentum == 0) {
    pressed = 0;
    play_sfx(w(), "click");
    globals& g = glob(w());
    const int pack = int(g.pack_selected) - 1;
    g.robot_selected = robot + 1;
    g.rs_draw = robot_draw(w().places, pack, int(robot));
    g.rs_levels = robot_level_count(w().places, pack, int(robot));
    menu_glide_down(wd, 3 * menu_row_height);
    menu_resume(wd, 0, 3 * menu_row_height);
    wd.create<lvl_selector>(x, 2504);
  }
  // A release that was no tap, such as the end of a drag, still ends the press, so the next one
  // records its own press_y.
  if (truthy(pressed) && !p.held) {
    pressed = 0;
    press_y = -1;
  }
}

// The reverse of the mapping in step(): index 7 lies in column 1 and row 2, so 285 right and 460
// down, less the scroll offset.
void rbt_selector::focus_targets(std::vector<focus_target>& out) const {
  const scroll* s = w().get<scroll>(my_scroll);
  if (!s || menu_which(w()) == -1) return;
  for (int i = 0; i < int(robots); ++i)
    out.push_back(
        {{s->x + robot_cell_w * (i % 3), s->y - s->y_offset + robot_cell_h * (i / 3), 271, 224},
         s->id()});
}

void rbt_selector::refresh(gfx& g) {
  if (!g.canvas_exists(surf)) surf = g.canvas_create(1024, 1024);
  if (!g.canvas_exists(surf)) return;
  // Drawing goes to the canvas from here until canvas_reset(), so a return in between would leave
  // the target switched.
  g.canvas_target(surf);
  g.canvas_clear(c_black, 0);
  const auto& reg = art_registry::get();
  const int pack = int(glob(w()).pack_selected) - 1;
  g.set_font(font_role::menu);
  g.set_halign(halign::center);
  g.set_valign(valign::middle);
  for (int i = 0; i < int(robots); ++i) {
    const double ix = robot_cell_w * (i % 3);
    const double iy = robot_cell_h * (i / 3);
    draw_frame(g, ix, iy, 270, 223);
    const int draw_n = robot_draw(w().places, pack, i);
    const int levels = robot_level_count(w().places, pack, i);
    const double done = finished_levels(w(), pack, i);
    const double perc = get_scope(w(), robot_key(pack, i, "percentage"));
    draw_robot(g, ix + 80, iy + 50, draw_n);
    text_sourronded(g, ix + 200, iy + 50, count_text(done, 99) + "/" + std::to_string(levels),
                    c_cyan);
    text_sourronded(g, ix + 200, iy + 110, percent_text(perc), c_cyan);
    g.sprite(reg.picture(art::icon_thumb), 0, ix + 200, iy + 170, 1, 1, 0,
             done < levels ? c_red : c_green, 1);
  }
  g.canvas_reset();
}

void rbt_selector::draw(gfx& g) {
  draw_panel(g);
  menu_controller* c = the_menu(w());
  // Lowering the flag after the redraw makes one request cost one refresh, not one every frame.
  if (!g.canvas_exists(surf) || (c && truthy(c->rs_empty_surf))) {
    refresh(g);
    if (c) c->rs_empty_surf = 0;
  }
  if (const scroll* s = w().get<scroll>(my_scroll))
    g.canvas_draw_part(surf, s->x_offset, s->y_offset, 841, 300, s->x - 1, s->y);
  const auto& reg = art_registry::get();
  g.sprite(reg.picture("icon_robot"), 0, x + 450, y - 100, 1.5, 1.5, 0, c_grey_cyan, 1);
  g.set_font(font_role::menu);
  g.set_halign(halign::center);
  g.set_valign(valign::middle);
  draw_text_alpha_grad(g, x + 450, y - 30, message(w(), 18) + " " + message(w(), 20), c_cyan, 0.2);
  g.sprite(reg.picture("icon_pack"), 0, x + 300, y - 100, 1.5, 1.5);
  draw_text_alpha_grad(g, x + 375, y - 100, padded_count(glob(w()).pack_selected - 1, 3), c_cyan,
                       0.2);
}

void rbt_selector::removed() {
  world& wd = w();
  remove_controls();
  destroy_if_exists(wd, my_scroll);
}

}  // namespace vm::game
