// Ends are tested win first, then time-out, then overload: the first one that holds opens
// the result message, and the others wait for the next attempt.
#include "play/game_gui.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <utility>

#include "art/hud_art.h"
#include "board/board_ops.h"
#include "board/element.h"
#include "board/geometry.h"
#include "board/glitch.h"
#include "board/live_bg.h"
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
#include "play/guiheart.h"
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

namespace {

// The frame in parts: the four bands round the board, the top one cut in three about the top
// bar and the bottom one in three about the heartbeat's slot, whose pulses run behind the
// frame. The beam leaving the board then keeps only the parts it crosses out of the background.
constexpr unsigned all_bands = 0xFF;
constexpr unsigned top_bar_part = 1 << 1, heart_part = 1 << 4, score_part = 1 << 5;

std::array<art::picture_rect, 8> still_parts(world& w) {
  const auto bands = art::hud_frame_parts();
  // Within the pulse picture's half width (and a pixel) of the trace, in the frame's pixels.
  double x0 = 1e9, x1 = -1e9;
  for (const point& p : heartbeat_path(w).points()) {
    x0 = std::min(x0, p.x);
    x1 = std::max(x1, p.x);
  }
  const art::picture_rect& b = bands[1];
  const int h0 = std::clamp(int(std::floor(x0 - 170 - 13)), b.x, b.x + b.w);
  const int h1 = std::clamp(int(std::ceil(x1 - 170 + 13)), h0, b.x + b.w);
  // The top bar's icons and numbers lie between these, in the frame's pixels.
  const art::picture_rect& t = bands[0];
  constexpr int bar0 = 120, bar1 = 902;
  return {{{t.x, t.y, bar0 - t.x, t.h},
           {bar0, t.y, bar1 - bar0, t.h},
           {bar1, t.y, t.x + t.w - bar1, t.h},
           {b.x, b.y, h0 - b.x, b.h},
           {h0, b.y, h1 - h0, b.h},
           {h1, b.y, b.x + b.w - h1, b.h},
           bands[2],
           bands[3]}};
}

// A band of the frame in design coordinates, grown by `m` on every side.
struct band_box {
  double x0, y0, x1, y1;
};

band_box band_at(const art::picture_rect& p, double m) {
  return {170 + p.x - m, p.y - m, 170 + p.x + p.w + m, double(p.y + p.h) + m};
}

bool point_in(const band_box& b, double x, double y) {
  return x > b.x0 && x < b.x1 && y > b.y0 && y < b.y1;
}

// Whether the segment from (ax, ay) to (bx, by) passes through the box.
bool segment_meets(const band_box& b, double ax, double ay, double bx, double by) {
  double t0 = 0, t1 = 1;
  const double dx = bx - ax, dy = by - ay;
  for (const auto& [p, q] : {std::pair{-dx, ax - b.x0}, std::pair{dx, b.x1 - ax},
                             std::pair{-dy, ay - b.y0}, std::pair{dy, b.y1 - ay}}) {
    if (p == 0) {
      if (q <= 0) return false;
      continue;
    }
    const double t = q / p;
    if (p < 0)
      t0 = std::max(t0, t);
    else
      t1 = std::min(t1, t);
    if (t0 >= t1) return false;
  }
  return true;
}

}  // namespace

unsigned game_gui::bands_reached() const {
  const world& wd = w();
  // The win's shine spreads past the board.
  if (wd.exists<shine>(true)) return all_bands;
  const auto parts = still_parts(w());
  unsigned reached = wd.exists<heartbeat>(true) ? heart_part : 0;
  // The meters fill their slots in the frame from below.
  const double top = meter_top();
  for (std::size_t k = 0; k < parts.size(); ++k) {
    const band_box b = band_at(parts[k], 1);
    for (const double mx : {170 + ol_x, 1192 - ol_w - ol_x}) {
      if (top < ol_y && mx < b.x1 && mx + ol_w > b.x0 && top < b.y1 && ol_y > b.y0)
        reached |= 1u << k;
    }
  }
  const ray* r = wd.first<ray>(true);
  if (!r || !r->visible || r->ray_coords.size() < 2) return reached;
  // Reaches as the beam draws them: its widest glow line is 34 px, its point glows 36 px round.
  constexpr double line_reach = 18, glow_reach = 37;
  const std::size_t drawn = std::min(r->ray_coords.size(), most_drawn_beam_points);
  const point o = board_origin(wd);
  for (std::size_t k = 0; k < parts.size(); ++k) {
    const band_box lines = band_at(parts[k], line_reach), glows = band_at(parts[k], glow_reach);
    bool met =
        point_in(glows, r->ray_coords[drawn - 1].x + o.x + 1, r->ray_coords[drawn - 1].y + o.y + 1);
    for (std::size_t i = 1; i < drawn && !met; ++i) {
      const ray_point& a = r->ray_coords[i - 1];
      const ray_point& b = r->ray_coords[i];
      if (b.flag == 1)
        met = segment_meets(lines, a.x + o.x, a.y + o.y, b.x + o.x, b.y + o.y);
      else
        met = point_in(glows, a.x + o.x + 1, a.y + o.y + 1) ||
              point_in(glows, b.x + o.x + 1, b.y + o.y + 1);
    }
    if (met) reached |= 1u << k;
  }
  return reached;
}

void game_gui::paint_bands(gfx& g, unsigned bands) const {
  const art_registry& art = art_registry::get();
  const double c = hud_centre();
  const auto parts = still_parts(w());
  for (std::size_t k = 0; k < parts.size(); ++k) {
    const art::picture_rect& p = parts[k];
    if (bands & (1u << k))
      g.sprite_part(art.picture("hud_frame"), 0, p.x, p.y, p.w, p.h, 170 + p.x, p.y);
  }
  if (bands & score_part) {
    g.set_font(font_role::medium_menu);
    g.set_halign(halign::center);
    g.set_valign(valign::middle);
    draw_text_alpha_grad(g, c + 250, 740,
                         string_lpad(std::to_string(std::llround(glob(w()).score)), 10, "0"),
                         c_white, 0.5);
  }
  if (bands & top_bar_part) draw_top_bar(g);
}

// The frame's parts that nothing below reaches, with the score and the top bar standing on
// them, change seldom: the background paints them with its cells. The parts the beam or the
// heartbeat reach are drawn here each frame, so those still pass under the frame.
void game_gui::paint_still_hud(gfx& g) const { paint_bands(g, all_bands & ~bands_reached()); }

std::uint64_t game_gui::still_hud_look() const {
  const globals& gl = glob(w());
  std::uint64_t h = 1469598103934665603u;
  for (const double v : {hud_centre(), std::nearbyint(gl.score), gl.pack_selected,
                         gl.robot_selected, gl.level_selected_rel, double(bands_reached())}) {
    h = (h ^ std::hash<double>{}(v)) * 1099511628211u;
  }
  return h;
}

double game_gui::meter_fill() const {
  const ray* r = w().first<ray>(true);
  return std::clamp((r ? r->load_level : 0) * 100 / 256, 0.0, 100.0) / 100;
}

double game_gui::meter_top() const {
  const double fill = meter_fill();
  return fill > 0 ? ol_y - ol_h * fill : ol_y;
}

void game_gui::draw(gfx& g) {
  world& wd = w();
  globals& gl = glob(w());
  const ray* r = wd.first<ray>(true);
  const art_registry& art = art_registry::get();
  const live_bg* bg = wd.first<live_bg>(true);
  const bool still_painted = bg && bg->holds_still_hud();

  // The two overload meters, filling from the bottom, yellow to red.
  const double fill = meter_fill();
  if (fill > 0) {
    const colour col = merge_colour(c_yellow, c_red, fill);
    const double top = meter_top();
    g.rectangle(170 + ol_x, top, 170 + ol_x + ol_w, ol_y, false, col, 1);
    g.rectangle(1192 - ol_w - ol_x, top, 1192 - ol_x, ol_y, false, col, 1);
  }
  paint_bands(g, still_painted ? bands_reached() : all_bands);
  // Overload warnings over the lamps of the frame, and the glow behind the clock.
  const blend_mode was = g.state().blend;
  g.set_blend(blend_mode::additive);
  if (r && r->overload) {
    const double flicker = 0.8 - wd.deco_random().irandom(30) / 100.0;
    g.circle(199, 50, 50, false, c_red, c_black, flicker);
    g.circle(1161, 50, 50, false, c_red, c_black, flicker);
  }
  g.circle(hud_centre() - 2, 727, 50, false, c_red, c_black, 1);
  g.set_blend(was);
  draw_clock(g);
  // The selection marker.
  if (const entity* m = wd.find(gl.selected); m && gl.selected > 0) {
    g.set_blend(blend_mode::additive);
    g.sprite(art.picture("selector_ring"), 0, m->x, m->y, 1, 1, gl.selector_rot);
    g.sprite(art.picture("selector_triangle"), 0, m->x, m->y, 1, 1, -gl.selector_rot);
    g.set_blend(was);
    gl.selector_rot = imod(gl.selector_rot + 4, 360);
  }
}

}  // namespace vm::game
