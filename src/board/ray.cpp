// The trace steps 16 pixels at a time and looks 4 pixels further ahead to find the cell it
// is about to enter; elements act on it there.
#include "board/ray.h"

#include <cmath>
#include <cstdint>

#include "board/board_ops.h"
#include "board/controller.h"
#include "board/doors.h"
#include "board/element.h"
#include "board/geometry.h"
#include "board/lever.h"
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

// The trace only ever stands on whole pixels: cell centres plus whole steps.
bool centred(double x, double y) {
  return std::int64_t(x) % 64 == 32 && std::int64_t(y) % 64 == 32;
}

sound_id sound_named(const char* name) { return art_registry::get().sound(name); }

// The other teleport of the same colour; of several, the last made (ids only grow).
const g_gameobj* teleport_partner(const g_gameobj& t) {
  const g_gameobj* best = nullptr;
  for (int c = 0; c < board_columns; ++c) {
    for (int r = 0; r < board_rows; ++r) {
      const g_gameobj* e = element_at(t.w(), c, r);
      if (e && e != &t && e->code == t.code && (!best || e->id() > best->id())) best = e;
    }
  }
  return best;
}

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
  board_controller* ctrl = wd.get<board_controller>(controller_id);
  if (!ctrl) {
    ctrl = controller(wd);
    controller_id = ctrl ? ctrl->id() : no_entity;
  }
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
  double step_angle = angle;
  int sx = angle_modx(angle), sy = angle_mody(angle);

  for (int pass = 0; !ready && !overload; ++pass) {
    if (pass >= max_passes) {
      overload = true;
      break;
    }
    if (angle != step_angle) {
      step_angle = angle;
      sx = angle_modx(angle);
      sy = angle_mody(angle);
    }
    px += 16 * sx;
    py += 16 * sy;
    const double nx = px + 4 * sx, ny = py + 4 * sy;
    const int cx = int(nx) / 64, cy = int(ny) / 64;  // whole pixels: truncation is div
    if (cx < 0 || cx >= board_columns || cy < 0 || cy >= board_rows || px < 0 || py < 0) {
      ready = true;
      px += 96 * sx;
      py += 96 * sy;
      add_ray_point(px, py, 1);
      break;
    }
    g_gameobj* e = element_at(w(), cx, cy);
    if (!e || !e->fully_up()) continue;
    const bool at_centre = centred(px, py);

    switch (e->code) {
      case tc_teleport_0:
      case tc_teleport_0 + 1:
      case tc_teleport_0 + 2:
      case tc_teleport_0 + 3:
      case tc_teleport_4: {
        if (!at_centre) break;
        add_ray_point(px, py, 1);
        if (const g_gameobj* partner = teleport_partner(*e)) {
          px = partner->board_x();
          py = partner->board_y();
        }
        add_ray_point(px, py, 0);
        break;
      }
      case tc_random:
      case tc_mirror: {
        if (e->code == tc_random) {
          met_random = true;
          const sound_id s = sound_named("snd_random_mirror");
          if (at_centre && !wd.svc().sound->sound_playing(s) && !contact) play_sfx(w(), s);
        }
        if (!at_centre) break;
        add_ray_point(px, py, 1);
        const double nd = angle_reflection(angle, e->angle);
        if (nd == angle_neg(angle)) overload = true;
        angle = nd;
        break;
      }
      case tc_rtile_4:
      case tc_rtile_3:
      case tc_rtile_2I:
      case tc_rtile_2X:
      case tc_rtile_1: {
        const double r = get_refl_angle(w(), px, py, angle);
        if (r < 0) break;
        const double nd = angle_reflection(angle, r);
        if (nd == angle_neg(angle)) {
          overload = true;
          add_ray_point(nx, ny, 1);
        } else {
          angle = nd;
          add_ray_point(px, py, 1);
        }
        break;
      }
      case tc_atile_4:
      case tc_atile_3:
      case tc_atile_2I:
      case tc_atile_2X:
      case tc_atile_1:
        if (get_refl_angle(w(), px, py, angle) < 0) break;
        add_ray_point(nx, ny, 1);
        ready = true;
        break;
      case tc_receiver:
      case tc_emitter:
        if (e->code == tc_receiver && angle == angle_neg(e->angle)) {
          contact = true;
          if (ctrl) ctrl->connected = 1;
        }
        add_ray_point(px + 8 * sx, py + 8 * sy, 1);
        ready = true;
        break;
      case tc_switch: {
        if (!at_centre) break;
        add_ray_point(px, py, 1);
        ready = true;
        if (!e->exploding) play_sfx(w(), "snd_switch_hit");
        e->byte[3] -= 1;
        if (e->byte[3] <= 0 && !e->exploding) {
          explode(*e);
          const double wastes = map_inc_value(glob(w()).player_scope, "stats_wastes");
          achievement_threshold(w(), 7, wastes, 26, 101, 251);
          glob(w()).switchs -= 1;
          if (glob(w()).switchs == 0) release_exit(w());
        }
        break;
      }
      case tc_mine:
        if (!at_centre) break;
        add_ray_point(px, py, 1);
        overload = true;
        if (active) load_level += 2;
        break;
      case tc_adoor:
      case tc_rdoor: {
        if (static_cast<door*>(e)->aligned(angle)) break;
        if (e->code == tc_adoor) {
          add_ray_point(nx, ny, 1);
          ready = true;
          break;
        }
        const double r = get_refl_angle(w(), px, py, angle);
        if (r < 0) break;
        const double nd = angle_reflection(angle, r);
        if (nd == angle_neg(angle)) overload = true;
        angle = nd;
        add_ray_point(nx, ny, 1);
        break;
      }
      case tc_lever: {
        auto* lv = static_cast<lever*>(e);
        lv->timers[lever::touch_timer] = 2;
        if (lv->touche == 0) switch_lever(w(), cx, cy);
        add_ray_point(px, py, 1);
        if (at_centre) ready = true;
        break;
      }
      default:
        break;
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
    if (!a.sound_playing(over) && load_level < 255) play_sfx(w(), over);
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
