// Glitches stay out of the grid, so the beam never sees them; they only move into empty or
// mirror cells, and their moves and scrambles come from the play stream so a seeded run
// replays them.
#include "board/glitch.h"

#include <algorithm>

#include "board/controller.h"
#include "board/element.h"
#include "board/explosion.h"
#include "board/geometry.h"
#include "board/mirror.h"
#include "content/globals.h"
#include "content/helpers.h"
#include "content/sound.h"
#include "platform/audio.h"
#include "platform/numbers.h"
#include "progress/achievements.h"
#include "progress/store.h"

namespace vm::game {
namespace {

sound_id hum_sound() { return art_registry::get().sound("snd_glitch_hum"); }

// The plain mirror in the cell under a scene point, or null (random mirrors are not hers).
mirror* mirror_under(const world& w, double px, double py) {
  const point o = board_origin(w);
  const double dx = px - o.x, dy = py - o.y;
  if (dx < 0 || dy < 0) return nullptr;
  return dynamic_cast<mirror*>(element_at(w, int(idiv(dx, cell_size)), int(idiv(dy, cell_size))));
}

// One axis of a move: 2 pixels toward the target, never past it.
double approach(double from, double to) {
  if (from < to) return std::min(from + 2, to);
  if (from > to) return std::max(from - 2, to);
  return from;
}

}  // namespace

void glitch::create() {
  moving = 0;
  x_obj = 0;
  y_obj = 0;
  exploding = 0;
  depth = -30;
  // No picture: the spark cloud is the whole look, and a cell-sized box catches the tap.
  use_hit_box = true;
  hit_box = rect{-32, -32, 64, 64};
  play_sfx(w(), "snd_glitch_appear");
}

void glitch::step() {
  world& wd = w();
  audio& a = *wd.svc().sound;
  const sound_id hum = hum_sound();
  if (!controller_active(wd)) {
    if (a.sound_playing(hum)) a.stop_sound(hum);
    return;
  }
  // The hum is a loop of its own: effects off means no voice at all.
  if (!a.sound_playing(hum) && glob(w()).vol_sfx != 0 && hum != no_sound) a.play(hum, 10, true);

  random_stream& rng = wd.play_random();
  if (moving == 0) {
    if (rng.irandom(10) < 3) moving = 1;
    if (mirror* m = mirror_under(wd, x, y)) {
      m->position = rng.irandom(mirror_positions - 1);
      if (rng.irandom(10) < 6) moving = 0;
    }
    if (moving == 1) {
      x_obj = x + (rng.irandom(1) == 0 ? -64 : 64);
      y_obj = y + (rng.irandom(1) == 0 ? -64 : 64);
    }
  }

  // Off the board, or into a cell that holds anything but a plain mirror: no move.
  const point o = board_origin(wd);
  const double right = o.x + board_columns * cell_size, bottom = o.y + board_rows * cell_size;
  if (x_obj < o.x || x_obj >= right || y_obj < o.y || y_obj >= bottom) {
    moving = 0;
  } else {
    const g_gameobj* e =
        element_at(w(), int(idiv(x_obj - o.x, cell_size)), int(idiv(y_obj - o.y, cell_size)));
    if (e && !dynamic_cast<const mirror*>(e)) moving = 0;
  }

  if (moving == 1) {
    x = approach(x, x_obj);
    y = approach(y, y_obj);
    const double half = cell_size / 2;
    if (imod(x - o.x - half, cell_size) == 0 && imod(y - o.y - half, cell_size) == 0) moving = 0;
  }
}

void glitch::press() {
  world& wd = w();
  board_controller* c = controller(wd);
  if (!c || !truthy(c->active) || exploding == 1) return;
  globals& g = glob(w());
  g.score += 25;
  explode(*this);
  if (c->count_glitch() > 20) achievement_do(w(), 5);
  const double ever = map_inc_value(g.player_scope, "stats_glitches");
  achievement_threshold(w(), 6, ever, 26, 51, 101);
  save_player_scope(w());
}

void glitch::draw(gfx&) {
  if (!controller_active(w())) return;
  globals& g = glob(w());
  if (!g.parts_system || g.particle2 < 0) return;
  random_stream& rng = w().deco_random();
  for (int i = 0; i < 3; ++i) {
    g.parts_system->burst(g.particle2, x + rng.random_range(-30, 30), y + rng.random_range(-30, 30),
                          3);
  }
}

void glitch::removed() {
  if (w().count<glitch>(true) > 0) return;
  audio& a = *w().svc().sound;
  if (a.sound_playing(hum_sound())) a.stop_sound(hum_sound());
}

void explode(glitch& gl) {
  gl.exploding = 1;
  explosion* x = gl.w().create<explosion>(gl.x, gl.y);
  x->ref = gl.id();
}

void explode_glitches(world& w) {
  for (glitch* gl : w.each<glitch>(true)) {
    if (gl->exploding == 0) explode(*gl);
  }
}

}  // namespace vm::game
