// The panel widens by 50 px a frame from a strip, so the page is uncovered from left to right;
// the page is drawn once into a canvas and rebuilt only when it changes or is lost.
#include "play/tutorial_msg.h"

#include <iterator>
#include <string>
#include <utility>
#include <vector>

#include "art/ui_art.h"
#include "board/controller.h"
#include "board/element.h"
#include "content/globals.h"
#include "content/helpers.h"
#include "platform/numbers.h"
#include "platform/world.h"
#include "play/countdown.h"
#include "ui/buttons.h"
#include "ui/draw_kit.h"

namespace vm::game {

namespace {

struct level_pages {
  int first, last;
};
constexpr level_pages pages_of_level[] = {{159, 162}, {163, 164}, {165, 166},
                                          {169, 170}, {172, 173}, {171, 171}};

// Messages 159 to 173 in order; 167 and 168 belong to other screens.
constexpr int first_page_message = 159;
constexpr int page_picture[] = {1, 2, 3, 3, 4, 5, 9, 10, 0, 0, 11, 6, 7, 8, 1};

// A kind the tutorial's boards never show gets one page of its own in the level of the packs
// that first puts it before the player.
struct meeting_page {
  int kind, level, message, picture;
};
constexpr meeting_page meeting_pages[] = {{tc_ggenerator, 35, 194, 7}};

const meeting_page* meeting_of(int level) {
  for (const meeting_page& p : meeting_pages)
    if (p.level == level) return &p;
  return nullptr;
}

// Opening stops at the first width of 50 px steps from 106 that reaches this.
constexpr double open_width = 800;
constexpr double closed_width = 100;
constexpr double resize_step = 50;
// Below this the panel has closed; above 160 it is wide enough for its tick.
constexpr double gone_width = 105;
constexpr double tick_width = 160;
constexpr int canvas_w = 1024;
constexpr int canvas_h = 512;

}  // namespace

int tutorial_first_msg(int level) {
  if (level >= 0 && level < 6) return pages_of_level[level].first;
  const meeting_page* p = meeting_of(level);
  return p ? p->message : -1;
}

int tutorial_last_msg(int level) {
  if (level >= 0 && level < 6) return pages_of_level[level].last;
  const meeting_page* p = meeting_of(level);
  return p ? p->message : -1;
}

int tutorial_picture(int message) {
  const int i = message - first_page_message;
  if (i >= 0 && i < int(std::size(page_picture))) return page_picture[i];
  for (const meeting_page& p : meeting_pages)
    if (p.message == message) return p.picture;
  return 0;
}

std::vector<std::pair<int, int>> kind_pages() {
  std::vector<std::pair<int, int>> out;
  for (const meeting_page& p : meeting_pages) out.push_back({p.kind, p.level});
  return out;
}

picture_id tutorial_graphic(int message) {
  const int n = tutorial_picture(message);
  return n > 0 ? art_registry::get().picture("tutorial_" + std::to_string(n)) : no_picture;
}

void tutorial_msg::create() {
  frame::create();
  depth = depth_play_panel;
  w_obj = open_width;
  width = 106;
  height = 400;
  page = glob(w()).level_selected;
  message = tutorial_first_msg(int(page));
  max_message = tutorial_last_msg(int(page));
  sprite = tutorial_graphic(int(message));
  if (board_controller* c = controller(w())) c->hold();
}

void tutorial_msg::place_tick(mb_back_settings& t) const {
  const picture_def* d = gfx::picture_info(t.sprite);
  const double bw = d ? d->width : 0;
  t.x = x + width - bw / 2;
}

void tutorial_msg::next_page() {
  message += 1;
  sprite = tutorial_graphic(int(message));
  free_page();
}

void tutorial_msg::step() {
  world& wd = w();
  if (width < w_obj) {
    width += resize_step;
  } else if (width > w_obj && w_obj == closed_width) {
    width -= resize_step;
  }
  if (width > gone_width) {
    const scene& s = wd.current();
    x = s.view0.x + s.width / 2.0 - width / 2;
    if (width > tick_width && my_tick == no_entity) {
      mb_back_settings* t = wd.create<mb_back_settings>(x + width, y + height);
      t->icon = art_registry::get().picture(art::icon_accept);
      t->depth = depth - 1;
      const picture_def* d = gfx::picture_info(t->sprite);
      t->y = y + height - (d ? d->height : 0) / 2.0;
      my_tick = t->id();
    }
    if (mb_back_settings* t = wd.get<mb_back_settings>(my_tick)) {
      place_tick(*t);
      if (truthy(t->activated)) {
        t->activated = 0;
        if (message >= max_message) {
          if (width >= w_obj) w_obj = closed_width;
        } else {
          next_page();
        }
      }
    }
  }
  if (width <= gone_width) {
    const scene& s = wd.current();
    wd.create<countdown>(s.view0.x + s.width / 2.0 - 150, s.height / 2.0 - 100);
    destroy();
  }
}

void tutorial_msg::render_page(gfx& g) {
  surf = g.canvas_create(canvas_w, canvas_h);
  if (!g.canvas_exists(surf)) return;
  g.canvas_target(surf);
  g.canvas_clear(c_black, 0);
  double text_x = 40;
  if (const picture_def* d = gfx::picture_info(sprite)) {
    g.sprite(sprite, 0, 20 + d->width / 2.0, height / 2);
    text_x += d->width;
  }
  g.set_font(font_role::menu);
  g.set_halign(halign::left);
  g.set_valign(valign::top);
  // Wrapped to the open width, so a page rebuilt while the panel closes keeps its lines.
  const std::string text =
      string_width_wrap(g, vm::game::message(w(), int(message)), open_width - 20 - text_x, '#');
  text_sourronded(g, text_x, 20, text, c_cyan);
  g.canvas_reset();
}

void tutorial_msg::draw(gfx& g) {
  if (!g.canvas_exists(surf) && message > 0) render_page(g);
  if (width <= 0) return;
  draw_frame(g, x, y, width, height);
  if (g.canvas_exists(surf)) g.canvas_draw_part(surf, 0, 0, width, height, x, y);
}

void tutorial_msg::free_page() {
  if (surf != no_canvas) w().g().canvas_free(surf);
  surf = no_canvas;
}

void tutorial_msg::removed() {
  free_page();
  destroy_if_exists(w(), my_tick);
  my_tick = no_entity;
}

}  // namespace vm::game
