// Ends are tested win first, then time-out, then overload: the first one that holds opens
// the result message, and the others wait for the next attempt.
#include "play/game_gui.h"

#include <algorithm>

#include "art/hud_art.h"
#include "board/board_ops.h"
#include "board/element.h"
#include "board/glitch.h"
#include "board/ray.h"
#include "board/rotate_but.h"
#include "board/shine.h"
#include "board/switch_element.h"
#include "content/content_files.h"
#include "content/globals.h"
#include "content/helpers.h"
#include "content/sound.h"
#include "platform/gfx.h"
#include "platform/input.h"
#include "platform/log.h"
#include "platform/numbers.h"
#include "platform/world.h"
#include "play/beam_events.h"
#include "play/game_mess.h"
#include "play/game_pause.h"
#include "play/keyboard_play.h"
#include "play/transitions.h"
#include "progress/store.h"
#include "solver/board_errors.h"
#include "ui/draw_kit.h"

namespace vm::game {

game_gui* the_game_gui(const world& w) { return w.first<game_gui>(true); }

void game_gui::create() {
  world& wd = w();
  audio& a = *wd.svc().sound;
  a.stop_sound(art_registry::get().sound("music_menu"));
  wd.svc().graphics->flush_textures();
  play_mus(w(), "music_play");

  globals& g = glob(w());
  g.score = 0;
  active = 0;
  connected = 0;
  mess_shown = 0;

  // A board the checker finds wrong still loads as it stands; the log says what is wrong.
  for (const std::string& e :
       solver::read_board(level_string(wd.places, int(g.level_selected))).errors)
    log_line("Level " + std::to_string(int(g.level_selected)) + ": " + e);

  const int p = int(g.pack_selected) - 1, r = int(g.robot_selected) - 1,
            l = int(g.level_selected_rel) - 1;
  hs_string = level_key(p, r, l, "high");
  high_score = get_scope(w(), hs_string);

  const scene& s = wd.current();
  x = s.width / 2.0 + s.view0.x;
  y = s.height / 2.0;
  depth = -10;

  ol_x = 2;
  ol_y = 636;
  ol_w = 19;
  ol_h = 561;
  time = 120;
  timers[clock_timer] = frame_rate;

  wd.create<guiheart>(0, 0);
  create_pause_button(wd, x - 2, 35);

  if (truthy(g.directional)) {
    for (double bx : {220.0, 1144.0}) wd.create<rotate_but>(bx, 718)->depth = depth - 1;
  }

  power_up_time = 0;
  power_up_nitro = 0;
  power_up_nanobots = 0;
  terminator_count = 0;
  fast_boy_time = 3 * frame_rate;
  hints_given = 0;
}

void game_gui::timer(int n) {
  if (n != clock_timer) return;
  timers[clock_timer] = frame_rate;
  if (truthy(active) && time > 0) time -= 1;
}

void game_gui::nanobots_strike() {
  world& wd = w();
  for (switch_* s : wd.each<switch_>(true)) {
    const int c = s->column(), r = s->row();
    if (c >= 0 && c < board_columns && r >= 0 && r < board_rows) {
      glob(w()).grid[std::size_t(c)][std::size_t(r)] = 0;
    }
    explode(*s);
  }
  play_sfx(w(), "snd_switch");
  set_switches(0);
  release_exit(w());
}

void game_gui::open_result(int title, colour title_col, int text) {
  const scene& s = w().current();
  game_mess* m = w().create<game_mess>(hud_centre() - 250, s.height / 2.0 - 85 + s.view0.y);
  m->title = message(w(), title);
  m->title_col = title_col;
  m->q_text = message(w(), text);
  m->width = 500;
  m->height = 170;
}

void game_gui::step() {
  world& wd = w();
  globals& g = glob(w());
  ray* r = wd.first<ray>(true);
  audio& a = *wd.svc().sound;
  keyboard_play_wheel(wd, wd.pointer().wheel);

  // 1. The time power-up adds a second a frame, paused or not.
  if (power_up_time > 0) {
    power_up_time -= 1;
    time += 1;
  }
  // 2. Nitro drains the meter, paused or not.
  if (power_up_nitro == 1) {
    const sound_id nitro = art_registry::get().sound("snd_nitro");
    if (!a.sound_playing(nitro)) play_sfx(w(), nitro);
    if (!r || r->drain(10)) {
      power_up_nitro = 0;
      a.stop_sound(nitro);
    }
  }
  // 3. The three-second allowance of a lightning win.
  if (truthy(active) && fast_boy_time > 0) fast_boy_time -= 1;
  // 4. Nanobots count down once the pause panel has gone.
  if (!game_pause_exists(wd) && power_up_nanobots > 0) {
    const sound_id bots = art_registry::get().sound("snd_nanobots");
    if (power_up_nanobots == 10 && !a.sound_playing(bots)) play_sfx(w(), bots);
    if (g.parts_system && g.particle5 >= 0) {
      random_stream& rng = wd.deco_random();
      for (int i = 0; i < 3; ++i) {
        g.parts_system->burst(g.particle5, hud_centre() + rng.random_range(-10, 10),
                              wd.current().height / 2.0 + rng.random_range(-10, 10), 3);
      }
    }
    power_up_nanobots -= 1;
    if (power_up_nanobots <= 0) nanobots_strike();
  }
  // 5. Win.
  if (connected == 1 && mess_shown == 0) {
    play_sfx(w(), "snd_connection");
    explode_glitches(wd);
    active = 0;
    mess_shown = 1;
    // The shine first: the message, made next, steps in this same frame and must already
    // see the shine it waits for.
    wd.create<shine>(10, 10);
    open_result(11, c_yellow, 12);
  }
  // 6. Time out.
  if (time == 0 && connected == 0 && mess_shown == 0) {
    play_sfx(w(), "snd_failure");
    active = 0;
    mess_shown = 1;
    open_result(13, c_red, 14);
  }
  // 7. Overload.
  if (r && r->load_level >= 255 && mess_shown == 0) {
    a.stop_sound(art_registry::get().sound("snd_overload"));
    play_sfx(w(), "snd_failure");
    active = 0;
    mess_shown = 1;
    open_result(15, c_red, 14);
  }
  // 8. After the message: back to the menu, or on with play when a power-up saved it.
  if (mess_shown == 1 && !wd.exists<game_mess>(true) && !wd.exists<courtain>(true)) {
    if (connected == 1 || time == 0 || (r && r->load_level >= 255)) {
      return_to_menu(wd);
    } else {
      active = 1;
      mess_shown = 0;
    }
  }
  // 9. Nothing stays selected while play is not live.
  if (!truthy(active)) {
    g.selected = no_entity;
    a.stop_sound(art_registry::get().sound("snd_random_mirror"));
  }
}

void game_gui::start_power_up(const std::string& item) {
  if (item == "vm_nanobots") {
    play_sfx(w(), "snd_nanobots");
    power_up_nanobots = 20;
    set_switches(0);
  } else if (item == "vm_time") {
    power_up_time = 120;
    play_sfx(w(), "snd_time");
  } else if (item == "vm_nitro") {
    power_up_nitro = 1;
  }
}

void game_gui::beam_walked(ray& r, bool live) { apply_beam_events(*this, r, live); }

// In the editor's runs Escape leaves at once for the editor; nothing of the attempt is kept.
void game_gui::key(int code) {
  if (code == key_escape && glob(w()).editor_mode) {
    w().goto_scene("editor");
    return;
  }
  keyboard_play_key(w(), code, w().key_mods());
}

void game_gui::draw_clock(gfx& g) const {
  const double c = hud_centre();
  colour col = c_green;
  if (time > 120) {
    g.circle(c - 3, 726, 37, false, col, col, 1);
    col = c_cyan;
  }
  if (time > 0 && imod(time, 120) == 0) {
    g.circle(c - 3, 726, 37, false, col, col, 1);
  } else if (time > 0) {
    g.set_colour(col);
    g.set_alpha(1);
    draw_circle_part(g, c - 2, 727, 37, 3 * imod(time, 120), 90, 0);
  }
}

void game_gui::draw_top_bar(gfx& g) const {
  const globals& gl = glob(w());
  const double c = hud_centre();
  const art_registry& art = art_registry::get();
  struct icon {
    const char* name;
    double x;
    colour tint;
  };
  const icon icons[] = {{"icon_pack", c - 260, c_white},
                        {"icon_robot", c - 135, c_grey_cyan},
                        {"icon_level", c + 125, c_white}};
  for (const icon& i : icons) {
    const picture_id pic = art.picture(i.name);
    for (const point d : {point{-2, 0}, point{2, 0}, point{0, -2}, point{0, 2}}) {
      g.sprite(pic, 0, i.x + d.x, 25 + d.y, 0.6, 0.6, 0, c_black, 1);
    }
    g.sprite(pic, 0, i.x, 25, 0.6, 0.6, 0, i.tint, 1);
  }
  g.set_font(font_role::medium_menu);
  g.set_halign(halign::center);
  g.set_valign(valign::middle);
  // A trial from the editor may start with nothing chosen in the menus: "--" then.
  auto two = [](double v) {
    return v < 0 ? std::string("--") : string_lpad(std::to_string(std::llround(v)), 2, "0");
  };
  text_sourronded(g, c - 200, 25, two(gl.pack_selected - 1), c_white);
  text_sourronded(g, c - 80, 25, two(gl.robot_selected), c_white);
  text_sourronded(g, c + 185, 25, two(gl.level_selected_rel), c_white);
}

void game_gui::draw(gfx& g) {
  world& wd = w();
  globals& gl = glob(w());
  const ray* r = wd.first<ray>(true);
  const double load = r ? r->load_level : 0;
  const double c = hud_centre();
  const art_registry& art = art_registry::get();

  // 1. The two overload meters, filling from the bottom, yellow to red.
  const double fill = std::clamp(load * 100 / 256, 0.0, 100.0) / 100;
  if (fill > 0) {
    const colour col = merge_colour(c_yellow, c_red, fill);
    const double top = ol_y - ol_h * fill;
    g.rectangle(170 + ol_x, top, 170 + ol_x + ol_w, ol_y, false, col, 1);
    g.rectangle(1192 - ol_w - ol_x, top, 1192 - ol_x, ol_y, false, col, 1);
  }
  // 2. The HUD frame, band by band round the board's clear window.
  for (const art::picture_rect& p : art::hud_frame_parts())
    g.sprite_part(art.picture("hud_frame"), 0, p.x, p.y, p.w, p.h, 170 + p.x, p.y);
  // 3, 4. Overload warnings and the glow behind the clock.
  const blend_mode was = g.state().blend;
  g.set_blend(blend_mode::additive);
  if (r && r->overload) {
    const double flicker = 0.8 - wd.deco_random().irandom(30) / 100.0;
    g.circle(199, 50, 50, false, c_red, c_black, flicker);
    g.circle(1161, 50, 50, false, c_red, c_black, flicker);
  }
  g.circle(c - 2, 727, 50, false, c_red, c_black, 1);
  g.set_blend(was);
  // 5. The clock.
  draw_clock(g);
  // 6. The score.
  g.set_font(font_role::medium_menu);
  g.set_halign(halign::center);
  g.set_valign(valign::middle);
  draw_text_alpha_grad(g, c + 250, 740,
                       string_lpad(std::to_string(std::llround(gl.score)), 10, "0"), c_white, 0.5);
  // 7. The top bar.
  draw_top_bar(g);
  // 8. The selection marker.
  if (const entity* m = wd.find(gl.selected); m && gl.selected > 0) {
    g.set_blend(blend_mode::additive);
    g.sprite(art.picture("selector_ring"), 0, m->x, m->y, 1, 1, gl.selector_rot);
    g.sprite(art.picture("selector_triangle"), 0, m->x, m->y, 1, 1, -gl.selector_rot);
    g.set_blend(was);
    gl.selector_rot = imod(gl.selector_rot + 4, 360);
  }
}

}  // namespace vm::game
