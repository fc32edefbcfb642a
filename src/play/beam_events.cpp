// The beam's events are applied right after its walk, in the frame it walked, so a switch worn
// out in this frame's walk explodes (and is removed) in this frame's draw.
#include "play/beam_events.h"

#include "board/board_ops.h"
#include "board/element.h"
#include "board/lever.h"
#include "board/ray.h"
#include "board/switch_element.h"
#include "content/globals.h"
#include "content/helpers.h"
#include "content/sound.h"
#include "platform/audio.h"
#include "platform/world.h"
#include "play/game_gui.h"
#include "progress/achievements.h"

namespace vm::game {
namespace {

sound_id sound_named(const char* name) { return art_registry::get().sound(name); }

// The switch is worn out: it explodes, the store counts it, and the last one opens the exit.
void switch_broken(game_gui& ctrl, switch_& s) {
  world& w = ctrl.w();
  explode(s);
  const double wastes = map_inc_value(glob(w).player_scope, "stats_wastes");
  achievement_threshold(w, 7, wastes, 26, 101, 251);
  ctrl.set_switches(glob(w).switchs - 1);
  if (glob(w).switchs == 0) release_exit(w);
}

}  // namespace

void apply_beam_events(game_gui& ctrl, ray& r, bool live) {
  world& w = ctrl.w();
  audio& a = *w.svc().sound;
  for (const beam_event& ev : r.last_walk.events) {
    const int cx = ev.cell % board_columns, cy = ev.cell / board_columns;
    g_gameobj* e = element_at(w, cx, cy);
    switch (ev.kind) {
      case beam_event_kind::contact:
        ctrl.connected = 1;
        break;
      case beam_event_kind::random_centre: {
        const sound_id s = sound_named("snd_random_mirror");
        if (!a.sound_playing(s)) play_sfx(w, s);
        break;
      }
      case beam_event_kind::switch_hit: {
        auto* s = dynamic_cast<switch_*>(e);
        if (!s) break;
        if (!truthy(s->exploding)) play_sfx(w, "snd_switch_hit");
        if (s->wear()) switch_broken(ctrl, *s);
        break;
      }
      case beam_event_kind::lever_touched: {
        auto* lv = dynamic_cast<lever*>(e);
        if (lv && lv->touched()) switch_lever(w, cx, cy);
        break;
      }
      case beam_event_kind::mine_hit:
        break;  // the meter's, counted by the ray
    }
  }
  // The overload sound rises with the meter; the random mirror's sound lasts while the beam
  // keeps meeting one.
  const sound_id over = sound_named("snd_overload");
  if (r.overload && live) {
    if (!a.sound_playing(over) && r.last_meter.raised < 255) play_sfx(w, over);
    a.set_pitch(over, 1 + r.last_meter.raised / 64);
  } else if (a.sound_playing(over)) {
    a.stop_sound(over);
  }
  const sound_id rnd = sound_named("snd_random_mirror");
  if (a.sound_playing(rnd) && (!live || r.contact || !r.last_walk.met_random)) a.stop_sound(rnd);
}

}  // namespace vm::game
