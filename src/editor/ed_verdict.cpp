// The editor's verdict on its board: the job that searches it and the entity that keeps it.
#include "editor/ed_verdict.h"

#include <algorithm>
#include <cstdlib>
#include <utility>

#include "board/element.h"
#include "board/mirror.h"
#include "content/helpers.h"
#include "content/level_codec.h"
#include "platform/art.h"
#include "platform/gfx.h"
#include "platform/log.h"
#include "platform/numbers.h"
#include "platform/world.h"
#include "solver/board_errors.h"
#include "solver/check.h"

namespace vm::editor {
namespace {

// The level checker's default budget, and time enough for any shipped level many times over:
// a designer who waits longer learns more from "sin prueba" than from a frozen verdict.
constexpr std::size_t verdict_boards = 200000;
constexpr double verdict_seconds = 4;

// The editor draws its board 64 px cells with column 0, row 0 centred here.
constexpr double board_x = 64, board_y = 128, cell = 64;

bool turns_by_itself(const game::element_record& r) {
  return game::bit_get(r.bytes[1], 0) == 1 || game::bit_get(r.bytes[1], 1) == 1;
}

// A turn of +1 is one position counter-clockwise, which adds one to a mirror's position and so
// to its byte 0; the win leaves each mirror at its start plus the turns of every move on it.
std::vector<hint_mark> hints_of(const std::vector<game::element_record>& records,
                                const solver::solution& win) {
  std::vector<hint_mark> out;
  for (const std::pair<int, int>& cell_at : win.mirrors()) {
    const int column = cell_at.first, row = cell_at.second;
    const auto at = std::find_if(records.begin(), records.end(), [&](const auto& r) {
      return r.column == column && r.row == row && r.code == game::tc_mirror;
    });
    if (at == records.end() || turns_by_itself(*at)) continue;
    int turns = 0;
    for (const solver::planned_move& m : win.moves) {
      if (m.column == column && m.row == row) turns += m.steps;
    }
    int position = int(wrap(at->bytes[0] + turns, game::mirror_positions));
    if (position == 0) position = game::mirror_positions / 2;
    out.push_back({column, row, position});
  }
  return out;
}

board_verdict judge(const std::string& text, const std::stop_token& stop) {
  solver::search_limits limits;
  limits.max_states = verdict_boards;
  limits.max_seconds = verdict_seconds;
  limits.stop = stop;
  const solver::level_result r = solver::check_level_string(text, 0, limits);
  board_verdict v;
  v.level_string = text;
  switch (r.outcome) {
    case solver::verdict::solved:
      v.outcome = board_verdict::kind::solved;
      v.turns = r.fewest;
      v.hints = hints_of(solver::read_board(text).records, r.shortest);
      break;
    case solver::verdict::unsolvable:
      v.outcome = board_verdict::kind::unsolvable;
      v.why = r.why;
      break;
    case solver::verdict::errors:
      v.outcome = board_verdict::kind::not_proven;
      v.why = r.errors.empty() ? "errors" : r.errors.front();
      break;
    case solver::verdict::not_proven:
      v.outcome = board_verdict::kind::not_proven;
      v.why = r.why;
      break;
  }
  return v;
}

// The fewest turns, signed, that bring a mirror from byte 0 `from` onto the line of `to`: the
// label says how far the mirror on the board is from its place in the win.
int turns_to_line(int from, int to) {
  int best = game::mirror_positions;
  for (const int target : {to, to + game::mirror_positions / 2}) {
    int d = int(wrap(target - from, game::mirror_positions));
    if (d > game::mirror_positions / 2) d -= game::mirror_positions;
    if (std::abs(d) < std::abs(best)) best = d;
  }
  return best;
}

}  // namespace

std::string verdict_line(const board_verdict& v) {
  switch (v.outcome) {
    case board_verdict::kind::none:
      return "";
    case board_verdict::kind::pending:
      return "comprobando...";
    case board_verdict::kind::solved:
      return "resoluble en " + std::to_string(v.turns) + " giros";
    case board_verdict::kind::not_proven:
      return v.why.empty() ? "sin prueba" : "sin prueba: " + v.why;
    case board_verdict::kind::unsolvable:
      return v.why.empty() ? "irresoluble" : "irresoluble: " + v.why;
  }
  return "";
}

job_work verdict_work(std::string level_string) {
  return one_slice([text = std::move(level_string)](const std::stop_token& stop) -> std::any {
    return judge(text, stop);
  });
}

void ed_verdict::create() {
  // In front of the board's elements, behind the boxes of the top bar.
  depth = -50;
}

void ed_verdict::consider(const std::string& level_string) {
  if (asked_once_ && level_string == asked_) return;
  asked_once_ = true;
  asked_ = level_string;
  hint_turns_.clear();
  current_ = {};
  current_.level_string = level_string;
  jobs* work = w().svc().work;
  if (!work) {
    pending_ = -1;
    current_.outcome = board_verdict::kind::not_proven;
    current_.why = "no job service";
    return;
  }
  pending_ = work->submit("verdict", verdict_work(level_string));
  current_.outcome = board_verdict::kind::pending;
}

void ed_verdict::async(const async_event& ev) {
  if (ev.from != async_event::source::job || pending_ < 0 || ev.id != pending_) return;
  pending_ = -1;
  const auto* got = std::any_cast<board_verdict>(&ev.result);
  if (ev.status != 0 || !got || got->level_string != asked_) {
    current_ = {};
    current_.outcome = board_verdict::kind::not_proven;
    current_.level_string = asked_;
    current_.why = "the search failed";
    hint_turns_.clear();
    log_line("The level checker failed on the edited board");
    return;
  }
  current_ = *got;
  log_line("The level checker says: " + verdict_line(current_));
  hint_turns_.clear();
  const std::vector<game::element_record> records = game::read_level(asked_).records;
  for (const hint_mark& h : current_.hints) {
    const auto at = std::find_if(records.begin(), records.end(), [&](const auto& r) {
      return r.column == h.column && r.row == h.row;
    });
    hint_turns_.push_back(at == records.end() ? 0 : turns_to_line(at->bytes[0], h.position));
  }
}

void ed_verdict::draw(gfx& g) {
  if (!show_hints || current_.outcome != board_verdict::kind::solved) return;
  const picture_id mirror_pic = art_registry::get().picture("el_mirror");
  const draw_state was = g.state();
  g.set_font(font_role::editor_small);
  g.set_halign(halign::right);
  g.set_valign(valign::bottom);
  for (std::size_t i = 0; i < current_.hints.size(); ++i) {
    const hint_mark& h = current_.hints[i];
    const double cx = board_x + cell * h.column, cy = board_y + cell * h.row;
    // The mirror as the win leaves it, in the beam's colour and see-through, over the one that
    // stands there now.
    g.sprite(mirror_pic, h.position, cx, cy, 1, 1, 0, c_yellow, 0.6);
    const int turns = i < hint_turns_.size() ? hint_turns_[i] : 0;
    if (turns == 0) continue;
    g.set_colour(c_yellow);
    g.set_alpha(1);
    g.text(cx + cell / 2 - 2, cy + cell / 2 - 1, (turns > 0 ? "+" : "") + std::to_string(turns));
  }
  g.state() = was;
}

void ed_verdict::removed() {
  if (pending_ >= 0 && w().svc().work) w().svc().work->cancel("verdict");
  pending_ = -1;
}

}  // namespace vm::editor
