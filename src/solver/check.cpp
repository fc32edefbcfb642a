// The level checker's verdicts and reports over the search.
#include "solver/check.h"

#include <chrono>
#include <cmath>
#include <cstdio>

#include "board/element.h"
#include "content/content_files.h"

namespace vm::solver {
namespace {

using namespace vm::game;

std::string turns_text(int n) { return std::to_string(n) + (n == 1 ? " turn" : " turns"); }

// What a board that no plan wins never did, on a clock long enough that no way is cut short for
// time: win (then the time its shortest win needs is the reason), light a switch, or reach the
// receiver head-on.
std::string why_unsolvable(const std::vector<element_record>& records, const sim_state& start,
                           const search_limits& limits) {
  // Only the clock changes, so the frame of a win on this board can be compared with the real
  // clock. The copy leaves the caller's start state as it was.
  sim_state longer = start;
  constexpr int long_clock = 3600;
  longer.time = long_clock;
  const search_outcome unhurried = search(longer, limits);
  if (!unhurried.shortest.empty()) {
    const int frames = unhurried.shortest.front().won_at;
    // Rounds up: a win one frame past a whole second needs the next second as well, so the time
    // named is never too short.
    const int seconds = (frames + clock_frames - 1) / clock_frames;
    return "the shortest win needs " + std::to_string(seconds) + " s, more than the clock's " +
           std::to_string(start.time);
  }
  // This has to come before the reasons below. They rest on what the beam never did, and a search
  // that was cut short has not tried every way.
  if (!unhurried.cut.empty())
    return "no win on the clock, and the search could not tell whether one comes later";
  std::vector<std::string> dark;
  for (const element_record& r : records) {
    if (r.code == tc_switch && !unhurried.lit.test(std::size_t(cell_index(r.column, r.row))))
      dark.push_back(cell_name(r.column, r.row));
  }
  if (!dark.empty()) {
    std::string s = dark.size() == 1 ? "the beam never reaches the switch at "
                                     : "the beam never reaches the switches at ";
    for (std::size_t i = 0; i < dark.size(); ++i) s += (i ? ", " : "") + dark[i];
    return s;
  }
  if (!unhurried.contact_made) return "the beam never reaches the receiver's open side";
  return "no plan breaks every switch and then reaches the receiver";
}

}  // namespace

// Board errors end the check before any search. Otherwise one search from the standard opening
// fills the counters and picks the verdict, and a second search with a longer clock runs only to
// explain an unsolvable level.
level_result check_level_string(const std::string& text, int level, const search_limits& limits) {
  const auto began = std::chrono::steady_clock::now();
  level_result res;
  res.level = level;
  const board_report board = read_board(text);
  res.errors = board.errors;
  res.warnings = board.warnings;
  // Each return goes through here, so the elapsed time is set for boards refused at once as well
  // as for searched ones.
  auto finish = [&] {
    res.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count();
    return res;
  };
  if (!res.errors.empty()) {
    res.outcome = verdict::errors;
    return finish();
  }
  for (const element_record& r : board.records) {
    if (r.code == tc_ggenerator) res.glitches_left_out = true;
  }
  const sim_state start = start_state(board.records, standard_opening);
  const search_outcome found = search(start, limits);
  res.states = found.boards;
  res.undecided = found.undecided;
  res.simulated = found.moves_played;
  res.frames = found.frames;
  // With undecided boards left, finding no win proves nothing, since a random mirror's direction
  // could still lead to one.
  const bool chance = found.undecided > 0;
  const std::string unforeseen = "random parts in the beam";
  bool random_start = false;
  for (const element_record& r : board.records) {
    if (r.code == tc_mirror && r.bytes[0] == 0) random_start = true;
  }
  // A win that was found stands even when the search was cut or chance plays a part elsewhere;
  // those only matter for claims that something is impossible.
  if (!found.shortest.empty()) {
    res.outcome = verdict::solved;
    res.shortest = found.shortest.front();
    res.fewest = res.shortest.turns;
    res.fewest_moves = int(res.shortest.moves.size());
    res.fewest_turns = res.shortest.one_by_one();
    if (res.fewest == 0) res.warnings.push_back("the level is solved as it starts");
    if (!found.full.empty()) {
      res.full_win = found.full.front();
      res.full = res.full_win.turns;
      res.full_moves = int(res.full_win.moves.size());
      res.full_turns = res.full_win.one_by_one();
    } else if (found.exhausted && !chance) {
      // Impossible is claimed only after an exhausted search with no undecided boards. Otherwise
      // full stays -1 and the reason is kept for the report.
      res.full_impossible = true;
    } else {
      res.why = found.cut.empty() ? unforeseen : found.cut;
    }
  } else if (!found.cut.empty()) {
    res.outcome = verdict::not_proven;
    res.why = found.cut;
  } else if (chance) {
    res.outcome = verdict::not_proven;
    res.why = unforeseen;
  } else {
    res.outcome = verdict::unsolvable;
    res.why = why_unsolvable(board.records, start, limits);
  }
  // A mirror that starts anywhere makes every proof hold for one start only.
  if (random_start && res.outcome != verdict::errors) {
    // Replaces a solved or unsolvable verdict alike. The wins already stored stay in the result,
    // but they hold only for the start that was searched.
    res.outcome = verdict::not_proven;
    res.why = "a mirror starts at a random position";
  }
  return finish();
}

level_result check_level(const file_places& places, int level, const search_limits& limits) {
  return check_level_string(level_string(places, level), level, limits);
}

// Errors, unsolvable and not proven return from inside the switch; only a solved level goes on to
// the turn counts. With fewest 1 and an impossible full win, level 3 reads "level 3: ok, solved in
// 1 turn, 100% impossible".
std::string result_line(const level_result& r) {
  std::string s = "level " + std::to_string(r.level) + ": ";
  switch (r.outcome) {
    case verdict::errors: {
      s += "errors: ";
      for (std::size_t i = 0; i < r.errors.size(); ++i) s += (i ? "; " : "") + r.errors[i];
      return s;
    }
    case verdict::unsolvable:
      return s + "unsolvable" + (r.why.empty() ? "" : " (" + r.why + ")");
    case verdict::not_proven:
      return s + "not proven (" + r.why + ")";
    case verdict::solved:
      break;
  }
  s += "ok, solved in " + turns_text(r.fewest);
  // Tests for 0 or more because -1 marks a missing full win, while 0 turns is a real result.
  if (r.full >= 0)
    s += ", 100% in " + turns_text(r.full);
  else if (r.full_impossible)
    s += ", 100% impossible";
  else
    s += ", 100% not proven (" + r.why + ")";
  if (r.glitches_left_out) s += ", as if no glitch came";
  return s;
}

// A level that is not proven does not fail, so running out of budget is not counted against it.
bool level_failed(const level_result& r) {
  return r.outcome == verdict::errors || r.outcome == verdict::unsolvable;
}

// Joins neighbouring equal turns into one entry with a count. The same turn made again after a
// different one starts a new entry, which keeps the order of play readable.
std::string describe_turns(const std::vector<turn>& turns) {
  std::string s;
  for (std::size_t i = 0; i < turns.size();) {
    std::size_t j = i;
    while (j < turns.size() && turns[j] == turns[i]) ++j;
    if (!s.empty()) s += ", ";
    s += cell_name(turns[i].column, turns[i].row) + (turns[i].steps > 0 ? " +1" : " -1");
    if (j - i > 1) s += " x" + std::to_string(j - i);
    i = j;
  }
  return s.empty() ? "none" : s;
}

std::string describe_moves(const std::vector<planned_move>& moves) {
  std::string s;
  for (const planned_move& m : moves) {
    if (!s.empty()) s += ", ";
    // Only the plus sign is added by hand; to_string already writes the minus of a negative count.
    s += cell_name(m.column, m.row) + (m.steps > 0 ? " +" : " ") + std::to_string(m.steps) +
         " at " + std::to_string(m.decided_at);
  }
  return s.empty() ? "none" : s;
}

namespace {

using cell_set = std::bitset<board_cells>;

// Takes whole cell numbers as doubles and drops those off the board before they are turned into an
// index.
void mark_cell(cell_set& s, double cx, double cy) {
  if (cx >= 0 && cx < board_columns && cy >= 0 && cy < board_rows) {
    s.set(std::size_t(cell_index(int(cx), int(cy))));
  }
}

void mark(cell_set& s, double x, double y) {
  // For x = -10 flooring gives column -1, which is dropped, while truncating gives column 0, which
  // is marked.
  mark_cell(s, std::floor(x / 64), std::floor(y / 64));
  // The walk finds cells by truncating division, which differs from flooring only left of and
  // above the board, where it finds the edge cells.
  if (x < 0 || y < 0) mark_cell(s, std::trunc(x / 64), std::trunc(y / 64));
}

// Every cell the drawn beam passes over, with the few pixels the walk looks ahead past where it
// stops.
cell_set beam_cells(const std::vector<ray_point>& coords) {
  cell_set s;
  for (std::size_t i = 0; i < coords.size(); ++i) {
    mark(s, coords[i].x, coords[i].y);
    if (i == 0 || coords[i].flag != 1) continue;  // a teleport jump crosses nothing
    const ray_point& a = coords[i - 1];
    const ray_point& b = coords[i];
    const double len = std::hypot(b.x - a.x, b.y - a.y);
    // Two equal points have no direction, and the division below would be by zero.
    if (len <= 0) continue;
    const double ux = (b.x - a.x) / len, uy = (b.y - a.y) / len;
    const double ex = b.x + ux * 9, ey = b.y + uy * 9;
    // A beam along an axis can be sampled every half cell without missing one; a slanted beam may
    // clip a corner, so it needs fine steps. From x = 32 to 160 the length with the overshoot is
    // 137, giving 5 steps of 27.4 pixels that mark columns 0, 1 and 2.
    const double step = (ux == 0 || uy == 0) ? 32 : 2;
    const int steps = int(std::ceil((len + 9) / step));
    for (int k = 1; k <= steps; ++k) {
      const double t = double(k) / steps;
      mark(s, a.x + (ex - a.x) * t, a.y + (ey - a.y) * t);
    }
  }
  return s;
}

}  // namespace

std::string draw_board(const sim_state& state) {
  // One more frame shows where the beam runs on this board.
  simulator sim(state);
  // The frame must run before the walk is read. The elements drawn below still come from the state
  // as given, not from the simulator after this frame.
  sim.frame();
  const cell_set touched = beam_cells(sim.walk().points);
  static const char* const arrows = ">^<v";
  std::string out;
  for (int row = 0; row < board_rows; ++row) {
    for (int column = 0; column < board_columns; ++column) {
      std::string c = " . ";
      const int i = state.grid[std::size_t(cell_index(column, row))];
      if (i >= 0) {
        const sim_element& e = state.el[std::size_t(i)];
        auto two = [](char k, int v) {
          char buf[8];
          std::snprintf(buf, sizeof buf, "%c%02d", k, v);
          return std::string(buf);
        };
        // Quarter turns index the arrows: 180 degrees gives 2, a '<'. The mask keeps the index
        // within the four arrows, so 360 wraps to 0.
        const int facing = int(e.angle / 90) & 3;
        std::string t;
        if (e.code == tc_emitter)
          t = std::string("E") + arrows[facing] + " ";
        else if (e.code == tc_receiver)
          t = std::string("R") + arrows[facing] + " ";
        else if (e.code == tc_mirror)
          t = two('M', int(e.position));
        else if (e.code == tc_switch)
          t = two('S', e.strength % 100);
        else if (e.code == tc_mine)
          t = "X  ";
        else if (e.code == tc_adoor)
          t = two('A', int(e.position));
        else if (e.code == tc_rdoor)
          t = two('B', int(e.position));
        else if (e.code >= tc_rtile_4 && e.code <= tc_atile_1) {
          // The letters follow the order of the element codes, so the five codes of each family
          // must stay consecutive and in this order.
          static const char* const shapes = "43IX1";
          const bool absorbing = e.code >= tc_atile_4;
          const int k = absorbing ? e.code - tc_atile_4 : e.code - tc_rtile_4;
          t = std::string(1, absorbing ? 'a' : 'r') + shapes[k] + ' ';
        } else if (e.code == tc_random)
          t = "?  ";
        else if (e.code == tc_lever)
          t = "L  ";
        else if (e.code >= tc_teleport_0 && e.code <= tc_teleport_4)
          t = two('T', e.code - tc_teleport_0);
        else
          t = "G  ";
        // The third character doubles as a marker: '_' for an inactive element replaces even a
        // digit, so M07 becomes M0_. The tie mark '~' goes only into a blank, so a tied M07 looks
        // like an untied one.
        if (e.inactive)
          t[2] = '_';
        else if (e.tie != no_tie)
          t[2] = t[2] == ' ' ? '~' : t[2];
        c = t;
      }
      // Each cell takes four characters, the beam mark and then three for the element, which keeps
      // the columns aligned.
      out += touched.test(std::size_t(cell_index(column, row))) ? '*' : ' ';
      out += c;
    }
    out += "\n";
  }
  return out;
}

// A board with errors gives back the default result: not won, no pictures, and -1 for the switches
// and the frame.
replay_result replay(const std::string& level, const std::vector<planned_move>& moves) {
  replay_result out;
  const board_report board = read_board(level);
  if (!board.errors.empty()) return out;
  // The same opening as in the check, so the frames at which a plan's moves are decided mean the
  // same here.
  const sim_state start = start_state(board.records, standard_opening);
  const played p = play_moves(start, moves);
  out.pictures.push_back("start\n" + draw_board(start));
  // Runs over the boards recorded, not over the moves, so a move without a recorded board gets no
  // picture.
  for (std::size_t i = 0; i < p.after_each.size(); ++i) {
    out.pictures.push_back("after " + describe_moves({moves[i]}) + "\n" +
                           draw_board(p.after_each[i]));
  }
  out.won = p.won;
  // A win counts as contact by itself, whatever the final state says about the connection.
  out.contact = p.won || p.end.connected;
  out.switches_left = p.end.switchs;
  out.won_at = p.won ? p.end.frame : -1;
  return out;
}

}  // namespace vm::solver
