// Statistics and achievements are settled when the message opens. When the tally ends the
// level's result is saved before its coins, so a game stopped in between may lose the coins
// of that win but can never pay them twice.
#include "play/game_mess.h"

#include <algorithm>
#include <cmath>

#include "art/ui_art.h"
#include "board/gamegrid.h"
#include "board/ray.h"
#include "board/shine.h"
#include "content/globals.h"
#include "content/helpers.h"
#include "content/sound.h"
#include "platform/gfx.h"
#include "platform/numbers.h"
#include "platform/world.h"
#include "play/game_gui.h"
#include "play/game_pause.h"
#include "play/powerups.h"
#include "play/retry_but.h"
#include "play/transitions.h"
#include "progress/achievements.h"
#include "progress/inventory.h"
#include "progress/mb_shop.h"
#include "progress/store.h"
#include "ui/draw_kit.h"
#include "ui/overlays.h"

namespace vm::game {
namespace {

// Runs the result panel from opening to dismissal. The message fixes win or failure in `create`,
// then `step` uses `x` against `x_obj` as its state: below means sliding in, equal means resting
// and growing, above means leaving. At rest a failure gets its buttons and perhaps an offer, while
// a win moves the clock into the score before its buttons appear. The OK button starts the exit by
// pushing `x` past `x_obj`. Child buttons are held by entity id, placed anew each step and
// destroyed with the panel.
double load_level_of(const world& w) {
  const ray* r = w.first<ray>(true);
  return r ? r->load_level : 0;
}

// The picture's width also serves as its height in `place_buttons`, so buttons are laid out as
// squares. A null entity or a missing picture gives 0.
double button_size(const entity* e) {
  const picture_def* p = e ? gfx::picture_info(e->sprite) : nullptr;
  return p ? p->width : 0;
}

std::string padded(double v, int digits) {
  return string_lpad(std::to_string(std::llround(v)), digits, "0");
}

}  // namespace

std::string switch_tally(double initial, double standing, const std::string& none) {
  // Also keeps the division below away from zero.
  if (initial <= 0) return none;
  const double destroyed = initial - standing;
  // With 7 switches and 2 standing, 5 are destroyed: 71.43 rounds up and the row reads "05 / 07
  // (72%)".
  const double perc = std::ceil(100 * destroyed / initial);
  return padded(destroyed, 2) + " / " + padded(initial, 2) + " (" +
         std::to_string(std::llround(perc)) + "%)";
}

// -- the panel ------------------------------------------------------------------------------

void game_mess::create() {
  frame::create();
  game_gui* ctrl = the_game_gui(w());
  if (ctrl) ctrl->hold();
  // Fixed once here, since the later steps and the OK button choose their branch by it. Without a
  // controller the message counts as a failure.
  won = ctrl && truthy(ctrl->connected);
  // The position given at creation is the resting place, so it must be kept before `x` moves off
  // the left edge.
  x_obj = x;
  x = -width;
  if (won) {
    // Taller than a failure's panel, because the score table is drawn from a height of 450.
    h_obj = 500;
    grant_win_achievements();
  } else {
    h_obj = 400;
    record_failure();
  }
  save_player_scope(w());
}

void game_mess::grant_win_achievements() {
  globals& g = glob(w());
  kv_map& s = g.player_scope;
  const game_gui* ctrl = the_game_gui(w());
  // The allowance runs down only while play is live, so anything left means the win came within
  // its three seconds.
  if (ctrl && ctrl->fast_boy_time > 0) achievement_do(w(), 1);
  if (ctrl && ctrl->time < 3) achievement_do(w(), 2);
  if (g.switchs != 0) achievement_do(w(), 3);
  if (s.number("stats_underdog", 0) > 1) achievement_do(w(), 9);
  // A bit still set marks a level yet to be won since the last failure; this win clears the bit of
  // its own level. With five levels the mask 31 becomes 27 after level 3, and the achievement is
  // due at 0.
  const double perfect = bit_set(s.number("stats_perfectrobot", 0), g.level_selected_rel - 1, 0);
  s.set("stats_perfectrobot", perfect);
  if (perfect == 0) achievement_do(w(), 10);
  achievement_threshold(w(), 16, map_inc_value(s, "stats_strike"), 10, 25, 50);
}

void game_mess::record_failure() {
  globals& g = glob(w());
  kv_map& s = g.player_scope;
  map_inc_value(s, "stats_underdog");
  // Sets one bit for each of the `rs_levels` levels, 31 for five, so a failure starts the perfect
  // run over.
  s.set("stats_perfectrobot", std::pow(2.0, g.rs_levels) - 1);
  if (g.level_selected == 0) achievement_do(w(), 15);
}

void game_mess::step() {
  world& wd = w();
  globals& g = glob(w());
  game_gui* ctrl = the_game_gui(wd);
  const bool shining = wd.exists<shine>(true);

  // 1. Slide in once the shine has run.
  if (x < x_obj && !shining) x = std::min(x + 50, x_obj);
  // 2. Grow around the centre.
  if (x == x_obj && height < h_obj) {
    // Growing 40 while rising 20 keeps the centre still. From the 170 set by `open_result` a
    // failure stops at 410 and a win at 530, past `h_obj`, so the next stage tests with >=.
    height += 40;
    y -= 20;
  }
  // 3. Fully grown: the buttons, the offer or the tally.
  if (x == x_obj && height >= h_obj) {
    if (!won) {
      // This stage runs every step while the panel rests, so the unset id is what limits the
      // buttons to one set.
      if (but_yes == no_entity) {
        but_yes = wd.create<gb_ok>(x, y)->id();
        wd.get<gb_ok>(but_yes)->panel = id();
        but_shop = wd.create<mb_shop>(x, y)->id();
        but_retry = wd.create<gb_retry>(x, y)->id();
      }
      // Checked each step: an offer that has gone is made again as long as the clock or the load
      // still stands at its limit. Time-out is tested before overload.
      if (!wd.find(but_pup) && ctrl) {
        int row = -1;
        if (ctrl->time <= 0)
          row = 0;
        else if (load_level_of(wd) >= 255)
          row = 1;
        if (row >= 0) {
          gb_pwup_ext* offer = wd.create<gb_pwup_ext>(x, y);
          offer->row = row;
          but_pup = offer->id();
        }
      }
    } else if (ctrl && ctrl->time > 0) {
      // One second becomes one point per step, so 45 seconds left take 45 steps. The branch below
      // waits until the clock is empty.
      ctrl->tally_second();
      g.score += 1;
      play_sfx(w(), "snd_tally");
      // One coin for each full ten points above the old best: 345 against 300 gives 4. The
      // controller's high score must therefore stay unchanged until the tally ends.
      if (g.score > ctrl->high_score) coin_inc = std::floor((g.score - ctrl->high_score) / 10);
    } else if (ctrl && but_yes == no_entity) {
      if (g.score > ctrl->high_score) {
        // A first score on a level has no earlier best to beat, so it earns nothing here.
        if (ctrl->high_score > 0) achievement_do(w(), 11);
        // Must precede `record_win`, which passes the controller's high score on to the store.
        ctrl->record_high_score(g.score);
      }
      // Setting this id closes the branch, so the win is recorded and the coins are paid in one
      // step and not again.
      but_yes = wd.create<gb_ok>(x, y)->id();
      wd.get<gb_ok>(but_yes)->panel = id();
      but_shop = wd.create<mb_shop>(x, y)->id();
      if (g.switchs != 0) but_pup = create_nanobots_button(wd, x, y);
      record_win();
      set_coins(w(), g.coins + coin_inc);
    }
  }
  // 4. The buttons ride along.
  place_buttons();
  // 5. Slide out.
  if (x > x_obj) {
    // Once the panel is destroyed, the controller finds no message and either returns to the menu
    // or resumes play.
    x += 50;
    if (x > wd.current().width + width / 2) destroy();
  }
}

void game_mess::record_win() {
  const game_gui* ctrl = the_game_gui(w());
  const gamegrid* gg = w().first<gamegrid>(true);
  level_finished(w(), gg ? gg->init_switchs : 0, ctrl ? ctrl->hs_string : std::string(),
                 ctrl ? ctrl->high_score : 0);
  // Lets the OK button notice switches broken after this record.
  recorded_switchs = glob(w()).switchs;
}

void game_mess::place_buttons() {
  world& wd = w();
  if (entity* ok = wd.find(but_yes)) {
    const double b = button_size(ok);
    ok->x = x + width - b / 2;
    ok->y = y + height - b / 2;
    ok->depth = depth - 1;
  }
  if (entity* shop = wd.find(but_shop)) {
    const double b = button_size(shop);
    shop->x = x + b / 2;
    shop->y = y + height - b / 2;
    shop->depth = depth - 1;
  }
  if (entity* pup = wd.find(but_pup)) {
    // A boxed offer is taller than its icon suggests, so its box height replaces the picture size.
    double h = button_size(pup);
    if (const auto* boxed = dynamic_cast<boxed_button*>(pup)) h = boxed->height;
    pup->x = x + width / 2;
    // A failure's offer is raised to leave room for Retry: its centre lies 1.6 box heights above
    // the bottom edge, its lower side 1.1.
    pup->y = won ? y + height - h / 2 : y + height - 1.6 * h;
    pup->depth = depth - 1;
  }
  // Retry stands between the shop and OK on the bottom edge, and below the offer's box.
  if (entity* retry = wd.find(but_retry)) {
    const double half = button_size(retry) / 2;
    retry->x = x + width / 2;
    retry->y = y + height - half;
    // Reads the offer's position set just above, so the offer must be placed first. Retry moves
    // down when its own size exceeds 1.1 box heights.
    if (const auto* offer = dynamic_cast<const boxed_button*>(wd.find(but_pup)))
      retry->y = std::max(retry->y, offer->y + offer->height / 2 + half);
    retry->depth = depth - 1;
  }
}

void game_mess::removed() {
  destroy_if_exists(w(), but_yes);
  destroy_if_exists(w(), but_shop);
  destroy_if_exists(w(), but_pup);
  destroy_if_exists(w(), but_retry);
}

void game_mess::draw(gfx& g) {
  draw_frame(g, x, y, width, height);
  const double top = y + frame_piece_sizes().tl_h / 2 + 25;
  g.set_halign(halign::center);
  g.set_valign(valign::top);
  double text_y = top;
  if (!title.empty()) {
    g.set_font(title_fnt);
    text_sourronded(g, x + width / 2, top, title, title_col);
    text_y += g.text_height(title);
  }
  if (!q_text.empty()) {
    g.set_font(q_font);
    g.set_halign(halign::center);
    g.set_valign(valign::top);
    text_sourronded(g, x + width / 2, text_y, q_text, q_color);
  }
  if (won && height >= 450) draw_score_table(g);
}

void game_mess::draw_score_table(gfx& g) const {
  const globals& gl = glob(w());
  const game_gui* ctrl = the_game_gui(w());
  // While the tally runs the stored best is still the old one; taking the larger value makes this
  // row climb along with the score.
  const double high = ctrl ? std::max(ctrl->high_score, gl.score) : gl.score;
  const gamegrid* gg = w().first<gamegrid>(true);
  const double initial = gg ? gg->init_switchs : 0;
  const art_registry& art = art_registry::get();
  struct row {
    double dy;
    const char* icon;
    std::string value;
    colour col;
  };
  const row rows[] = {
      {170, "icon_highscore", padded(high, 10), c_cyan},
      {230, "icon_points", padded(gl.score, 10), c_cyan},
      {280, "icon_coins", std::to_string(std::llround(coin_inc)), c_yellow},
      {340, nullptr, switch_tally(initial, gl.switchs, message(w(), no_switches_message)), c_green},
  };
  g.set_font(font_role::medium_menu);
  for (const row& r : rows) {
    const double ry = y + r.dy;
    if (r.icon) {
      g.sprite(art.picture(r.icon), 0, x + 90, ry);
    } else {
      g.sprite(art.picture("el_switch"), 0, x + 90, ry);
      g.sprite(art.picture("el_switch_symbol"), 0, x + 90, ry, 1, 1, 0, c_cyan, 1);
    }
    g.set_halign(halign::left);
    g.set_valign(valign::middle);
    const double w = g.text_width(r.value);
    // The text starts at `x + 170`, so half its width is added to centre the ellipse behind it.
    dtag_ellipse(g, x + 170 + w / 2, ry, r.value, r.col, 0.2);
    g.set_halign(halign::left);
    g.set_valign(valign::middle);
    text_sourronded(g, x + 170, ry, r.value, r.col);
  }
}

// -- OK -----------------------------------------------------------------------------------

void gb_ok::create() {
  generic_button::create();
  icon = art_registry::get().picture("icon_ok");
}

void gb_ok::press() {
  if (!shop_open(w())) generic_button::press();
}

void gb_ok::release() {
  // A release counts only if the press began on this button.
  if (shop_open(w()) || pressed <= 0.5) return;
  game_mess* owner = w().get<game_mess>(panel);
  // Without this a second click during the slide-out could cost another life.
  if (!owner || owner->x > owner->x_obj) return;  // already leaving
  const game_gui* ctrl = the_game_gui(w());
  if (!owner->won) {
    // A power-up used from the offer may have lifted the clock off 0 or the load below 255; the
    // attempt then goes on and no life is taken.
    const bool still_failed = !ctrl || ctrl->time == 0 || load_level_of(w()) >= 255;
    if (still_failed) one_life_less(w());
  } else {
    button_release();
    // Nanobots used on the panel have broken switches since the tally recorded the level:
    // the better percentage counts, but the screen to return to stays the one the first
    // record chose, since only that one could see a first win.
    globals& g = glob(w());
    if (owner->recorded_switchs >= 0 && g.switchs < owner->recorded_switchs) {
      const double menu = g.initial_menu;
      owner->record_win();
      g.initial_menu = menu;
    }
  }
  // One pixel is enough to break the equality with `x_obj`; `game_mess::step` then carries the
  // panel out by 50 a step.
  owner->x += 1;
}

// -- the power-up offer ------------------------------------------------------------------------

void gb_pwup_ext::create() {
  boxed_button::create();
  width = 450;
  button_left = 0;
}

bool gb_pwup_ext::usable() const {
  const game_gui* ctrl = the_game_gui(w());
  if (!ctrl || count <= 0) return false;
  return powerup_usable(row, *ctrl, load_level_of(w()), powerup_time_result);
}

void gb_pwup_ext::step() {
  const auto& rows = goods();
  if (row >= 0 && std::size_t(row) < rows.size()) {
    // Looked up each step because the panel assigns `row` after creating the offer.
    item = rows[std::size_t(row)].item;
    icon = art_registry::get().picture(rows[std::size_t(row)].icon);
  }
  // Read afresh so that a purchase in the shop shows here, and before `usable`, which refuses a
  // count of 0.
  count = glob(w()).inventory.number(item, 0);
  clickable = usable() ? 1 : 0;
  const game_gui* ctrl = the_game_gui(w());
  // Blocks a second use while an effect is still running, such as the time power-up's 120 frames.
  const bool none_running =
      ctrl && ctrl->power_up_time <= 0 && ctrl->power_up_nitro <= 0 && ctrl->power_up_nanobots <= 0;
  // The press ends inside the box this frame (the kit clears it in its own step).
  if (truthy(pressed) && !w().pointer().held && truthy(clickable) && !shop_open(w()) &&
      none_running) {
    execute_powerup(*this, item);
  }
  boxed_button::step();
}

void gb_pwup_ext::draw(gfx& g) {
  draw_boxed(g);
  if (!truthy(clickable)) g.sprite(art_registry::get().picture(art::switch_off), 0, but_x, y);
  g.set_font(font_role::small_menu);
  g.set_halign(halign::left);
  g.set_valign(valign::middle);
  text_sourronded(g, but_x - 40, y + 40, "X" + std::to_string(std::llround(count)), c_white);
  // Two message numbers for each row; the range test below keeps `row` inside this table.
  static const int lines[3][2] = {{78, 79}, {80, 81}, {82, 83}};
  if (row >= 0 && row < 3) {
    g.set_halign(halign::left);
    g.set_valign(valign::middle);
    text_sourronded(g, x - width / 2 + 10, y - 15, message(w(), lines[row][0]), c_white);
    g.set_halign(halign::left);
    g.set_valign(valign::middle);
    text_sourronded(g, x - width / 2 + 10, y + 15, message(w(), lines[row][1]), c_white);
  }
}

}  // namespace vm::game
