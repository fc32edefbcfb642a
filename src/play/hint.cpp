// The search runs off the frame on a copy of the board; the answer is matched to its request by
// id, and a panel gone before it came takes the request with it.
#include "play/hint.h"

#include <any>
#include <cmath>
#include <string>

#include "art/pause_art.h"
#include "art/ui_art.h"
#include "board/element.h"
#include "content/globals.h"
#include "content/sound.h"
#include "platform/gfx.h"
#include "platform/log.h"
#include "platform/numbers.h"
#include "platform/world.h"
#include "play/game_gui.h"
#include "play/game_pause.h"
#include "play/help_messages.h"
#include "progress/inventory.h"
#include "solver/live.h"
#include "ui/draw_kit.h"
#include "ui/overlays.h"

namespace vm::game {
namespace {

constexpr const char* hint_job = "hint";
constexpr int ghost_seconds = 3;

bool hint_waits(const world& w) { return confirm_open(w) || shop_open(w); }

}  // namespace

solver::sim_state hint_board(const world& w) {
  solver::sim_state s = solver::live_state(w);
  // Paused, the controller holds play and has let go of the selection; the hint is for the
  // board as the player will take it up again.
  s.active = true;
  s.selected = -1;
  s.counter = {0, 0};
  // The clock's timer runs on under the panel and play resumes only once the panel has gone,
  // so the next second may be taken at any frame: counting it taken at once, a hinted win is
  // never one the clock runs out on.
  s.clock_timer = 1;
  return s;
}

// -- the button --------------------------------------------------------------------------------

void gp_hint::create() {
  generic_button::create();
  icon = art_registry::get().picture(art::icon_hint);
}

int gp_hint::price() const {
  const game_gui* ctrl = the_game_gui(w());
  return ctrl && ctrl->hints_given > 0 ? build().hint_price : 0;
}

void gp_hint::step() {
  const bool affordable = glob(w()).coins >= price();
  clickable = now == state::ready && affordable ? 1 : 0;
  if (!truthy(clickable)) pressed = 0;
}

void gp_hint::press() {
  if (!hint_waits(w())) generic_button::press();
}

void gp_hint::release() {
  world& wd = w();
  if (!truthy(pressed) || !truthy(clickable) || hint_waits(wd)) {
    pressed = 0;
    return;
  }
  button_release();
  jobs* work = wd.svc().work;
  if (!work) {
    solver::hint_answer none;
    none.why = "no job service";
    deliver(none);
    return;
  }
  pending_ =
      work->submit(hint_job, one_slice([board = hint_board(wd)](const std::stop_token& stop) {
                     solver::search_limits limits = solver::hint_limits();
                     limits.stop = stop;
                     return std::any(solver::find_hint(board, limits));
                   }));
  now = state::thinking;
}

void gp_hint::async(const async_event& ev) {
  if (ev.from != async_event::source::job || pending_ < 0 || ev.id != pending_) return;
  pending_ = -1;
  const auto* got = std::any_cast<solver::hint_answer>(&ev.result);
  if (ev.status != 0 || !got) {
    solver::hint_answer failed;
    failed.why = "the search failed";
    deliver(failed);
    return;
  }
  deliver(*got);
}

void gp_hint::deliver(const solver::hint_answer& a) {
  world& wd = w();
  answer = a;
  now = state::answered;
  if (a.outcome != solver::hint_answer::kind::move) {
    log_line("No hint: " + std::string(a.outcome == solver::hint_answer::kind::no_line
                                           ? "no winning line in the time left"
                                       : a.outcome == solver::hint_answer::kind::nothing_to_turn
                                           ? "the board wins as it stands"
                                           : "no proof (" + a.why + ")"));
    return;
  }
  const int cost = price();
  globals& g = glob(wd);
  if (g.coins < cost) return;  // the draw says so; nothing is shown or paid
  if (cost > 0) set_coins(wd, g.coins - cost);
  if (game_gui* ctrl = the_game_gui(wd)) ctrl->hints_given += 1;
  hint_ghost* ghost = wd.create<hint_ghost>(0, 0);
  ghost->column = a.move.column;
  ghost->row = a.move.row;
  ghost->position = a.position;
  log_line("Hint: turn the mirror at column " + std::to_string(a.move.column) + ", row " +
           std::to_string(a.move.row) + " to position " + std::to_string(a.position) + " (" +
           std::to_string(a.moves) + " moves, " + std::to_string(a.turns) + " turns to win)");
  // The panel goes, so the ghost can be seen; play resumes as it would from the close button.
  if (game_pause* p = wd.first<game_pause>(true)) p->y_obj = -1000;
}

void gp_hint::draw(gfx& g) {
  draw_button(g, x, y);
  if (!truthy(clickable) && now != state::answered) {
    g.sprite(art_registry::get().picture(art::switch_off), 0, x, y, xscale, yscale, 0, tint, alpha);
  }
  std::string line;
  colour col = c_white;
  using kind = solver::hint_answer::kind;
  if (now == state::thinking) {
    line = message(w(), help_messages.thinking);
  } else if (now == state::answered && answer.outcome != kind::move) {
    col = c_red;
    line = message(w(), answer.outcome == kind::no_line           ? help_messages.no_line
                        : answer.outcome == kind::nothing_to_turn ? help_messages.nothing_to_turn
                                                                  : help_messages.no_proof);
  } else if (glob(w()).coins < price()) {
    col = c_red;
    line = message(w(), help_messages.short_of_coins);
  } else if (price() == 0) {
    line = message(w(), help_messages.free);
  } else {
    line = std::to_string(price()) + " " + message(w(), help_messages.coins);
    col = c_yellow;
  }
  g.set_font(font_role::small_menu);
  g.set_halign(halign::center);
  g.set_valign(valign::top);
  text_sourronded(g, x, y + 66, message(w(), help_messages.hint) + ": " + line, col);
}

void gp_hint::removed() {
  if (pending_ >= 0 && w().svc().work) w().svc().work->cancel(hint_job);
  pending_ = -1;
}

// -- the ghost ---------------------------------------------------------------------------------

void hint_ghost::create() {
  // In front of the board's elements, behind the HUD and the panels.
  depth = 50;
  frames_left = ghost_seconds * frame_rate;
}

void hint_ghost::step() {
  if (game_pause_exists(w())) return;
  if (--frames_left <= 0) destroy();
}

void hint_ghost::draw(gfx& g) {
  const g_gameobj* e = element_at(w(), column, row);
  if (!e) return;
  const art_registry& art = art_registry::get();
  // A slow pulse, so the ghost reads as a suggestion over the mirror that stands there.
  const double beat = 0.5 + 0.25 * std::sin(frames_left * 0.15);
  const blend_mode was = g.state().blend;
  g.set_blend(blend_mode::additive);
  g.circle(e->x, e->y, 34, false, c_yellow, c_black, 0.35);
  g.set_blend(was);
  g.sprite(art.picture("el_mirror"), position, e->x, e->y, 1, 1, 0, c_yellow, beat);
}

}  // namespace vm::game
