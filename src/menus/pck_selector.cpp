// The pack cards are drawn into one canvas, redrawn only when a card's look changes.
#include "menus/pck_selector.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>

#include "art/menu_art.h"
#include "content/content_files.h"
#include "content/globals.h"
#include "content/helpers.h"
#include "content/sound.h"
#include "menus/menu_controller.h"
#include "menus/menu_lowerpannel.h"
#include "menus/menu_settings.h"
#include "menus/rbt_selector.h"
#include "platform/numbers.h"
#include "progress/store.h"
#include "ui/buttons.h"
#include "ui/draw_kit.h"
#include "ui/figures.h"
#include "ui/scroll.h"

namespace vm::game {
namespace {

// A card is 230 wide, which leaves a gap of 20 before the next.
constexpr double card_pitch = 250;

}  // namespace

pck_selector* create_pck_selector(world& w, double x, double y) {
  return w.create<pck_selector>(x, y);
}

void pck_selector::create() {
  frame::create();
  width = 900;
  height = 500;
  world& wd = w();
  const globals& g = glob(w());
  scroll* s = wd.create<scroll>(x + 20, y + 40);
  s->width = 860;
  s->height = 313;
  // The last card ends at 250 x n - 20, and 860 pixels are visible, hence the 880. Five packs can
  // scroll by 370; three fit, and the maximum holds the range at 0.
  s->max_x_scroll = std::max(0.0, card_pitch * g.pack_number - 880);
  my_scroll = s->id();
  // Cards number themselves by counting those that exist, so they must be created in pack order
  // and with none left over from an earlier selector.
  for (int p = 0; p < int(g.pack_number); ++p) {
    pck_frame* f = wd.create<pck_frame>(s->x + card_pitch * p, s->y);
    // Assigned only after the card's create() has run, so create() cannot use it. The card's other
    // methods look the selector up and give up if it is gone.
    f->selector = id();
  }
  create_controls();
}

void pck_selector::draw(gfx& g) {
  draw_panel(g);
  menu_controller* c = the_menu(w());
  if (!g.canvas_exists(surf)) {
    surf = g.canvas_create(1024, 512);
    if (c) c->ps_empty_surf = 1;
  }
  // The canvas is wiped once and then each card paints its own part, so refresh() must not clear
  // it. Without a controller nothing is repainted and the canvas is shown as it stands.
  if (c && truthy(c->ps_empty_surf)) {
    if (g.canvas_exists(surf)) {
      g.canvas_target(surf);
      g.canvas_clear(c_black, 0);
      g.canvas_reset();
    }
    for (pck_frame* f : w().each<pck_frame>(true)) f->refresh(g);
    c->ps_empty_surf = 0;
  }
  if (const scroll* s = w().get<scroll>(my_scroll))
    g.canvas_draw_part(surf, 0, 0, 861, 313, s->x - 1, s->y);
  g.sprite(art_registry::get().picture("icon_pack"), 0, x + 450, y - 100, 1.5, 1.5);
  g.set_font(font_role::menu);
  g.set_halign(halign::center);
  g.set_valign(valign::middle);
  draw_text_alpha_grad(g, x + 450, y - 30, message(w(), 18) + " " + message(w(), 19), c_cyan, 0.2);
}

// Cards are found by type, not by stored id, so this removes every pack card in the world.
void pck_selector::removed() {
  world& wd = w();
  if (wd.g().canvas_exists(surf)) wd.g().canvas_free(surf);
  for (pck_frame* f : wd.each<pck_frame>(true)) f->destroy();
  for (entity_id e : {my_close, my_settings, my_panel, my_scroll}) destroy_if_exists(wd, e);
}

// -- the cards -------------------------------------------------------------------------------

void pck_frame::create() {
  // The count includes this card, so numbers start at 1; the pack index used for the saved keys is
  // one less.
  my_number = w().count<pck_frame>(true);
  width = 230;
  height = 313;
  pressed = 0;
  press_x = 0;
  const int p = int(my_number) - 1;
  robots = pack_robot_count(w().places, p);
  // Solved robots are stored as a bit map, and the number of set bits is the number of finished
  // robots.
  lr = active_bit_counter(get_scope(w(), pack_key(p, "solvedrobotmap")));
  perc = get_scope(w(), pack_key(p, "percentage"));
  col = lr >= robots ? c_green : c_red;
}

void pck_frame::step() {
  world& wd = w();
  // The number 10 is returned only with the camera at rest on the pack row, so cards ignore the
  // pointer during glides.
  if (menu_which(wd) != 10) return;
  const pck_selector* sel = wd.get<pck_selector>(selector);
  const scroll* s = sel ? wd.get<scroll>(sel->my_scroll) : nullptr;
  menu_controller* c = the_menu(wd);
  if (!s || !c) return;
  const pointer_state& p = wd.pointer();
  // The pointer in the coordinates of the scrolled content. At 100 pixels into the scroll view
  // with an offset of 250, mx is 350, which falls on the second card's range of 250 to 480.
  const double mx = p.x - s->x + s->x_offset;
  const double my = p.y;
  const double i = my_number - 1;
  const bool on_card = mx >= card_pitch * i && mx <= card_pitch * i + width && my >= sel->y + 40 &&
                       my <= sel->y + 40 + height;

  // A tap is a release within 10 content pixels of where the press began. It has to be tested
  // before the block at the end, which would clear pressed on the same release.
  if (truthy(pressed) && !p.held && std::fabs(press_x - mx) < 10) {
    play_sfx(w(), "click");
    pressed = 0;
    c->ps_empty_surf = 1;
    globals& g = glob(w());
    g.pack_selected = my_number;
    g.robots_in_pack = robots;
    menu_resume(wd, 0, 2 * menu_row_height);
    // 1736 is the robot row's top, 1536, plus the usual 200.
    wd.create<rbt_selector>(sel->x, 1736);
    menu_glide_down(wd, 2 * menu_row_height);
    return;
  }
  if (!truthy(pressed) && p.held && on_card) {
    pressed = 1;
    press_x = mx;
    // Paints the highlight at once over the existing card. Undoing it needs the flag instead,
    // because the additive pass can only be removed by wiping the canvas.
    refresh(wd.g());
  }
  if (truthy(pressed) && (!p.held || !on_card)) {
    pressed = 0;
    c->ps_empty_surf = 1;
  }
}

void pck_frame::focus_targets(std::vector<focus_target>& out) const {
  const world& wd = w();
  const pck_selector* sel = wd.get<pck_selector>(selector);
  const scroll* s = sel ? wd.get<scroll>(sel->my_scroll) : nullptr;
  if (!s || menu_which(w()) != 10) return;
  out.push_back(
      {{s->x - s->x_offset + card_pitch * (my_number - 1), sel->y + 40, width, height}, s->id()});
}

void pck_frame::refresh(gfx& g) {
  const world& wd = w();
  const pck_selector* sel = wd.get<pck_selector>(selector);
  if (!sel || !g.canvas_exists(sel->surf)) return;
  const int p = int(my_number) - 1;
  lr = active_bit_counter(get_scope(w(), pack_key(p, "solvedrobotmap")));
  perc = get_scope(w(), pack_key(p, "percentage"));
  const scroll* s = wd.get<scroll>(sel->my_scroll);
  const double scx = card_pitch * p - (s ? s->x_offset : 0);
  // Skips cards wholly outside the canvas strip. At an offset of 500 the second card starts at
  // -250 and ends at -20, so it is left out. Returning before canvas_target means no drawing
  // target is left behind.
  if (scx + width < 0 || scx > 860) return;

  g.canvas_target(sel->surf);
  draw_frame(g, scx, 0, width, height);
  if (truthy(pressed)) {
    g.set_blend(blend_mode::additive);
    g.set_alpha(0.5);
    draw_frame(g, scx, 0, width, height);
    g.set_blend(blend_mode::normal);
    g.set_alpha(1);
  }
  g.line(scx + 20, 75, scx + 210, 75, 1, c_grey_cyan, c_grey_cyan, 1);
  const auto& reg = art_registry::get();
  g.set_font(font_role::menu);
  g.set_halign(halign::center);
  g.set_valign(valign::middle);
  // The first pack is the tutorial, so the numbers shown on the others are one less than
  // my_number: the second card shows pack 1.
  if (p == 0) {
    text_sourronded(g, scx + 115, 43, "TUTORIAL", c_cyan);
  } else {
    g.sprite(reg.picture("icon_pack"), 0, scx + 70, 43, 0.65 * 1.5, 0.65 * 1.5);
    text_sourronded(g, scx + 170, 43, padded_count(p, 3), c_cyan);
  }
  const std::string counts = padded_count(lr, 2) + "/" + padded_count(robots, 2);
  g.sprite(reg.picture("icon_robot"), 0, scx + 50, 115, 0.65 * 1.5, 0.65 * 1.5, 0, col, 1);
  text_sourronded(g, scx + 150, 117, counts, c_cyan);
  g.sprite(reg.picture(art::icon_thumb), 0, scx + 50, 185, 1, 1, 0, col, 1);
  text_sourronded(g, scx + 150, 187, percent_text(perc), c_cyan);
  text_sourronded(g, scx + 115, 277, message(w(), 17), c_green);
  g.sprite(reg.picture(art::pack_bar), 0, scx + 18, 225, 1, 1, 0, c_grey_cyan, 1);
  g.canvas_reset();
}

}  // namespace vm::game
