// The trace steps 16 pixels at a time and looks 4 pixels further ahead to find the cell it
// is about to enter; elements act on it there.
#include "board/ray.h"

#include <cmath>

#include "board/board_ops.h"
#include "board/controller.h"
#include "board/doors.h"
#include "board/element.h"
#include "board/emitter.h"
#include "board/geometry.h"
#include "board/lever.h"
#include "board/mine.h"
#include "board/mirror.h"
#include "board/random_mirror.h"
#include "board/receiver.h"
#include "board/switch_element.h"
#include "board/teleport.h"
#include "board/walls.h"
#include "content/globals.h"
#include "content/helpers.h"
#include "content/sound.h"
#include "platform/gfx.h"
#include "platform/numbers.h"
#include "platform/world.h"
#include "progress/achievements.h"
#include "progress/store.h"

namespace vm::game {
namespace {

bool centred(double x, double y) { return imod(x, 64) == 32 && imod(y, 64) == 32; }

sound_id sound_named(const char* name) { return art_registry::get().sound(name); }

}  // namespace

void ray::create() {
  depth = 50;
  load_level = 0;
  ray_coords.clear();
}

void ray::step() {
  if (!controller_active(w()) && !controller_connected(w())) return;
  trace();
}

void ray::add_ray_point(double px, double py, int flag) {
  if (flag == 1 && !ray_coords.empty()) {
    const ray_point& last = ray_coords.back();
    for (std::size_t i = 1; i < ray_coords.size(); ++i) {
      const ray_point& earlier = ray_coords[i];
      const ray_point& before = ray_coords[i - 1];
      if (earlier.x == px && earlier.y == py && before.flag == 1 && before.x == last.x &&
          before.y == last.y) {
        overload = true;
        return;
      }
    }
  }
  ray_coords.push_back({px, py, flag});
}

void ray::trace() {
  world& wd = w();
  board_controller* ctrl = controller(wd);
  const bool active = ctrl && truthy(ctrl->active);
  ready = false;
  overload = false;
  contact = false;
  ray_coords.clear();

  const point origin = board_origin(wd);
  double px = idiv(x - origin.x, 64) * 64 + 32;
  double py = idiv(y - origin.y, 64) * 64 + 32;
  add_ray_point(px + 8 * angle_modx(angle), py + 8 * angle_mody(angle), 1);
  bool met_random = false;

  for (int pass = 0; !ready && !overload; ++pass) {
    if (pass >= max_passes) {
      overload = true;
      break;
    }
    const int sx = angle_modx(angle), sy = angle_mody(angle);
    px += 16 * sx;
    py += 16 * sy;
    const double nx = px + 4 * sx, ny = py + 4 * sy;
    const int cx = int(idiv(nx, 64)), cy = int(idiv(ny, 64));
    if (cx < 0 || cx >= board_columns || cy < 0 || cy >= board_rows || px < 0 || py < 0) {
      ready = true;
      px += 96 * sx;
      py += 96 * sy;
      add_ray_point(px, py, 1);
      break;
    }
    g_gameobj* e = element_at(cx, cy);
    if (!e || !e->fully_up()) continue;
    const bool at_centre = centred(px, py);

    if (auto* t = dynamic_cast<teleport*>(e)) {
      if (!at_centre) continue;
      add_ray_point(px, py, 1);
      const teleport* partner = nullptr;
      for (const teleport* other : wd.each<teleport>()) {
        if (other != t && other->colour_index == t->colour_index) partner = other;
      }
      if (partner) {
        px = partner->board_x();
        py = partner->board_y();
      }
      add_ray_point(px, py, 0);
    } else if (dynamic_cast<mirror*>(e) || dynamic_cast<random*>(e)) {
      if (dynamic_cast<random*>(e)) {
        met_random = true;
        const sound_id s = sound_named("snd_random_mirror");
        if (at_centre && !wd.svc().sound->sound_playing(s) && !contact) play_sfx(s);
      }
      if (!at_centre) continue;
      add_ray_point(px, py, 1);
      const double nd = angle_reflection(angle, e->angle);
      if (nd == angle_neg(angle)) overload = true;
      angle = nd;
    } else if (auto* wl = dynamic_cast<wall*>(e)) {
      const double r = get_refl_angle(px, py, angle);
      if (r < 0) continue;
      if (wl->absorbing()) {
        add_ray_point(nx, ny, 1);
        ready = true;
        continue;
      }
      const double nd = angle_reflection(angle, r);
      if (nd == angle_neg(angle)) {
        overload = true;
        add_ray_point(nx, ny, 1);
      } else {
        angle = nd;
        add_ray_point(px, py, 1);
      }
    } else if (dynamic_cast<receiver*>(e) || dynamic_cast<emitter*>(e)) {
      if (dynamic_cast<receiver*>(e) && angle == angle_neg(e->angle)) {
        contact = true;
        if (ctrl) ctrl->connected = 1;
      }
      add_ray_point(px + 8 * sx, py + 8 * sy, 1);
      ready = true;
    } else if (auto* sw = dynamic_cast<switch_*>(e)) {
      if (!at_centre) continue;
      add_ray_point(px, py, 1);
      ready = true;
      if (!sw->exploding) play_sfx("snd_switch_hit");
      sw->byte[3] -= 1;
      if (sw->byte[3] <= 0 && !sw->exploding) {
        explode(*sw);
        const double wastes = map_inc_value(glob().player_scope, "stats_wastes");
        achievement_threshold(7, wastes, 26, 101, 251);
        glob().switchs -= 1;
        if (glob().switchs == 0) release_exit();
      }
    } else if (dynamic_cast<mine*>(e)) {
      if (!at_centre) continue;
      add_ray_point(px, py, 1);
      overload = true;
      if (active) load_level += 2;
    } else if (auto* d = dynamic_cast<door*>(e)) {
      if (d->aligned(angle)) continue;
      if (dynamic_cast<adoor*>(e)) {
        add_ray_point(nx, ny, 1);
        ready = true;
        continue;
      }
      const double r = get_refl_angle(px, py, angle);
      if (r < 0) continue;
      const double nd = angle_reflection(angle, r);
      if (nd == angle_neg(angle)) overload = true;
      angle = nd;
      add_ray_point(nx, ny, 1);
    } else if (auto* lv = dynamic_cast<lever*>(e)) {
      lv->timers[lever::touch_timer] = 2;
      if (lv->touche == 0) switch_lever(cx, cy);
      add_ray_point(px, py, 1);
      if (at_centre) ready = true;
    }
  }
  update_meter(met_random);
}

void ray::update_meter(bool met_random) {
  world& wd = w();
  audio& a = *wd.svc().sound;
  const bool active = controller_active(wd);
  const sound_id over = sound_named("snd_overload");
  if (overload && active) {
    load_level += 1;
    if (!a.sound_playing(over) && load_level < 255) play_sfx(over);
    a.set_pitch(over, 1 + load_level / 64);
  } else if (a.sound_playing(over)) {
    a.stop_sound(over);
  }
  const sound_id rnd = sound_named("snd_random_mirror");
  if (a.sound_playing(rnd) && (!active || contact || !met_random)) a.stop_sound(rnd);
  if (load_level > 255) load_level = 255;
  if (!overload && !contact && load_level > 0 && active) load_level -= 1;
}

void ray::draw(gfx& g) {
  if (ray_coords.size() < 2) return;
  const point origin = board_origin(w());
  const colour c = contact ? c_white : overload ? c_red : c_cyan;
  const blend_mode was_blend = g.state().blend;
  const double was_alpha = g.state().alpha;
  g.set_blend(blend_mode::additive);
  auto glow = [&](const ray_point& p, double r, double a) {
    g.circle(p.x + origin.x + 1, p.y + origin.y + 1, r, false, c, c_black, a);
  };
  for (std::size_t i = 1; i < ray_coords.size(); ++i) {
    const ray_point& a = ray_coords[i - 1];
    const ray_point& b = ray_coords[i];
    if (b.flag == 1) {
      for (int k = 1; k <= 17; ++k) {
        g.line(a.x + origin.x, a.y + origin.y, b.x + origin.x, b.y + origin.y, 2 * k, c, c,
               k <= 4 ? 0.16 : 0.02);
      }
    } else {
      for (const ray_point* p : {&b, &a}) {
        glow(*p, 36, 0.2);
        glow(*p, 12, 0.5);
      }
    }
  }
  glow(ray_coords.back(), 36, 0.5);
  glow(ray_coords.back(), 8, 0.5);
  g.set_blend(was_blend);
  g.set_alpha(was_alpha);
}

}  // namespace vm::game
