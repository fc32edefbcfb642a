// The search against an exhaustive check: small random boards on a short clock, every plan of a
// few moves started on every fourth frame played out frame by frame, with the search's verdict and
// shortest move count held against what the plans reach, and every win the search claims played
// through the real game on the frame it claims. Boards it once found wrong are kept as a table.
//
// VM_DIFFERENTIAL_BOARDS sets how many random boards each block plays, VM_DIFFERENTIAL_SECONDS
// the longest clock (3 to 4 s by default; make differential plays more boards, up to 5 s) and
// VM_DIFFERENTIAL_ROUND another set of seeds.
#include <gtest/gtest.h>

#include <cstdlib>
#include <random>
#include <set>
#include <string>
#include <unordered_map>
#include <vector>

#include "board/mirror.h"
#include "board/rotate_but.h"
#include "content/level_codec.h"
#include "harness/board_fixture.h"
#include "harness/plan_in_game.h"
#include "harness/shipped_set.h"
#include "platform/numbers.h"
#include "play/game_gui.h"
#include "solver/check.h"
#include "solver/live.h"

namespace vm::game::test_board {
namespace {

using solver::sim_input;
using solver::sim_outcome;
using solver::sim_state;
using solver::simulator;

// What the exhaustive check tries: plans of at most `moves` moves, each decided on a frame that
// is a multiple of `every` after the first (tap in the next frame, the button held from the one
// after; the first live frame has gone by before a tap can come, as for the search), held
// for 1 to 16 turns.
struct bounds {
  int moves = 2;
  int every = 4;
  int turns = 16;
};

struct exhaustive_result {
  int fewest = -1;    // fewest moves of a win found, -1 for none
  int turns = -1;     // fewest turns among those
  bool full = false;  // some win breaks every switch first
  std::string plan;   // the first win with the fewest moves and turns
  std::size_t states = 0;
};

// Every plan within the bounds, frame by frame. Plans are only told apart where the player can
// choose: an idle player on the frames of the grid, a held button at each turn. Between those a
// plan's board plays on alone, and at each one the plans in the very same state (board, clock,
// meter, selection, button and moves made) are kept once, with the fewest turns.
exhaustive_result exhaustive(const sim_state& start, const bounds& b) {
  struct player {
    int moves = 0;    // moves made (or begun)
    int turns = 0;    // turns made in all
    int mirror = -1;  // holding: the mirror being turned
    int dir = 0;
    int made = 0;      // turns of the move under way
    std::string plan;  // the moves so far, as the checker describes them
  };
  struct item {
    sim_state s;
    player p;
  };
  exhaustive_result out;
  std::vector<int> mirrors;
  for (int i = 0; i < int(start.el.size()); ++i) {
    if (start.el[std::size_t(i)].code == tc_mirror) mirrors.push_back(i);
  }
  const int last = start.frame + start.clock_timer + start.time * solver::clock_frames + 2;
  std::vector<std::vector<item>> at(std::size_t(last + 1));
  std::vector<std::unordered_map<std::string, std::size_t>> seen(at.size());
  auto won = [&](const sim_state& s, const player& p) {
    if (out.fewest < 0 || p.moves < out.fewest || (p.moves == out.fewest && p.turns < out.turns)) {
      out.fewest = p.moves;
      out.turns = p.turns;
      out.plan = p.plan + " (+" + std::to_string(p.made) + " turns of the last) won at " +
                 std::to_string(s.frame);
    }
    out.full = out.full || s.switchs <= 0;
  };
  // Files a plan's state at its frame, unless the same state is there already.
  auto file = [&](const sim_state& s, const player& p) {
    ++out.states;
    if (s.outcome == sim_outcome::won) {
      won(s, p);
      return;
    }
    if (s.outcome != sim_outcome::playing || s.frame > last) return;
    std::string key = solver::state_blob(s);
    key += char(p.mirror + 1);
    key += char(p.dir + 1);
    key += char(p.made);
    key += char(p.moves);
    auto& bucket = at[std::size_t(s.frame)];
    const auto [it, fresh] = seen[std::size_t(s.frame)].emplace(std::move(key), bucket.size());
    if (fresh) {
      bucket.push_back({s, p});
    } else if (p.turns < bucket[it->second].p.turns) {
      bucket[it->second].p = p;
    }
  };
  simulator sim(start);
  // Plays a plan's board on with nothing new to choose until the next frame where there is.
  auto play_on = [&](const sim_state& from, const player& p) {
    sim.load(from);
    const bool can_move = p.moves < b.moves;
    while (sim.state().outcome == sim_outcome::playing) {
      sim.frame();
      const int f = sim.state().frame;
      if (can_move && f % b.every == 0) break;
    }
    file(sim.state(), p);
  };
  file(start, {});
  for (std::size_t f = std::size_t(start.frame); f < at.size(); ++f) {
    std::vector<item> bucket = std::move(at[f]);
    seen[f].clear();
    for (const item& it : bucket) {
      const player& p = it.p;
      if (p.mirror < 0) {
        // Idle: let the board play on, or (on a frame of the grid) tap a mirror to turn.
        const bool grid = int(f) > 0 && int(f) % b.every == 0 && p.moves < b.moves;
        play_on(it.s, p);
        if (!grid) continue;
        for (const int m : mirrors) {
          for (const int dir : {1, -1}) {
            sim.load(it.s);
            sim.frame({m, 0});
            // A tap that selects nothing is no move.
            if (sim.state().selected != m) continue;
            player q = p;
            q.moves += 1;
            q.mirror = m;
            q.dir = dir;
            q.made = 0;
            q.plan += " " + std::to_string(m) + (dir > 0 ? "+" : "-") + " at " + std::to_string(f);
            file(sim.state(), q);
          }
        }
        continue;
      }
      // Holding: the button down until the next turn; then let go, or hold on for another.
      sim.load(it.s);
      player q = p;
      while (true) {
        sim.frame({-1, p.dir});
        const sim_state& s = sim.state();
        if (s.outcome != sim_outcome::playing) break;
        if (sim.button_turned()) {
          q.made += 1;
          q.turns += 1;
          break;
        }
        if (s.selected != p.mirror) break;
      }
      const sim_state s = sim.state();
      if (s.outcome != sim_outcome::playing) {
        file(s, q);
        continue;
      }
      player let_go = q;
      let_go.mirror = -1;
      sim_state released = s;
      released.counter = {0, 0};
      // The let-go board plays on from the frame of the turn, as an idle player's does.
      if (released.frame % b.every == 0 && let_go.moves < b.moves) {
        file(released, let_go);
      } else {
        play_on(released, let_go);
      }
      if (s.selected == p.mirror && q.made > p.made && q.made < b.turns) file(s, q);
    }
  }
  return out;
}

// A small board in the top-left corner of the field with a way through it: the emitter on the
// left edge firing right, a mirror that can send the beam up or down the column, then either the
// receiver or a second mirror that can send it right to the receiver, each mirror set anywhere;
// switches on the way or off it (with the exit closed until they break), and now and then a
// third mirror, a mirror or door turning by itself, a lever and what it sinks, teleports, a
// mine and walls.
std::vector<element_record> random_board(std::mt19937& rng) {
  auto pick = [&](int n) { return int(rng() % std::uint32_t(n)); };
  constexpr int columns = 8, rows = 6;
  std::set<int> used;
  std::vector<element_record> out;
  auto put = [&](int c, int r, int code, int b0, int b1 = 0, int tie = no_tie, int b3 = 0) {
    if (c < 0 || c >= columns || r < 0 || r >= rows || !used.insert(cell_index(c, r)).second)
      return false;
    out.push_back({c, r, code, {b0, b1, tie, b3}});
    return true;
  };
  auto add = [&](int code, int b0, int b1 = 0, int tie = no_tie, int b3 = 0) {
    for (int tries = 0; tries < 100; ++tries) {
      if (put(pick(columns), pick(rows), code, b0, b1, tie, b3)) return;
    }
  };
  const int r0 = 1 + pick(rows - 2);
  const int c1 = 2 + pick(3);
  put(0, r0, tc_emitter, 0);
  const int turning = pick(6) == 0 ? 1 + pick(2) : 0;
  put(c1, r0, tc_mirror, pick(32), turning);
  int r2 = pick(rows);
  while (r2 == r0) r2 = pick(rows);
  int rc = c1, rr = r2, facing = r2 < r0 ? 3 : 1;  // the receiver faces the way the beam comes
  std::vector<std::pair<int, int>> way;            // cells on the way, for switches
  for (int c = 1; c < c1; ++c) way.push_back({c, r0});
  if (pick(2)) {
    put(c1, r2, tc_mirror, pick(32));
    rc = c1 + 2 + pick(columns - c1 - 2);
    facing = 2;
    for (int c = c1 + 1; c < rc; ++c) way.push_back({c, r2});
  }
  for (int r = std::min(r0, r2) + 1; r < std::max(r0, r2); ++r) way.push_back({c1, r});
  put(rc, rr, tc_receiver, facing);
  const int exit_tie = tie_of(rc, rr);
  const int switches = pick(3);
  for (int i = 0; i < switches; ++i) {
    if (!way.empty() && pick(3) != 0) {
      const auto [c, r] = way[std::size_t(pick(int(way.size())))];
      put(c, r, tc_switch, 0, 0, no_tie, 1 + pick(40));
    } else {
      add(tc_switch, 0, 0, no_tie, 1 + pick(40));
    }
  }
  if (switches > 0 && pick(2)) {
    static constexpr int dx[4] = {1, 0, -1, 0}, dy[4] = {0, -1, 0, 1};
    put(rc + dx[facing], rr + dy[facing], tc_atile_4, 0, 0, exit_tie);
  }
  if (pick(3) == 0) add(tc_mirror, pick(32), pick(4) == 0 ? 1 + pick(2) : 0);
  int lever_tie = no_tie;
  if (pick(4) == 0) {
    const int lc = pick(columns), lr = pick(rows);
    if (put(lc, lr, tc_lever, pick(2))) lever_tie = tie_of(lc, lr);
  }
  if (pick(3) == 0) {
    const int tie = lever_tie != no_tie && pick(2) ? lever_tie : no_tie;
    if (!way.empty() && pick(2)) {
      const auto [c, r] = way[std::size_t(pick(int(way.size())))];
      put(c, r, pick(2) ? tc_adoor : tc_rdoor, pick(8), pick(2) ? 1 + pick(2) : 0, tie);
    } else {
      add(pick(2) ? tc_adoor : tc_rdoor, pick(8), pick(3) == 0 ? 1 + pick(2) : 0, tie);
    }
  }
  if (pick(5) == 0) {
    const int colour = tc_teleport_0 + pick(5);
    add(colour, 0);
    add(colour, 0);
  }
  if (pick(4) == 0) add(tc_mine, 0);
  for (int i = 0, n = pick(3); i < n; ++i) {
    const int tie = lever_tie != no_tie && pick(3) == 0 ? lever_tie : no_tie;
    add(tc_rtile_4 + pick(10), pick(4), 0, tie);
  }
  return out;
}

class differential : public board_test {
 protected:
  test::plan_in_game plan{game};

  // The board live in the game with a clock of `seconds`, and the search's start read off it.
  sim_state start(const std::string& level, int seconds) {
    glob(game.w()).directional = 1;
    load(level);
    plan.reset();
    the_game_gui(game.w())->time = seconds;
    return solver::live_state(game.w());
  }

  struct tally {
    int boards = 0, won = 0, unsolvable = 0, unproven = 0;
  };

  // One board: the search, the exhaustive check and, for a claimed win, the game.
  void compare(const std::string& level, int seconds, const bounds& b, tally& t,
               std::size_t budget = 20000) {
    SCOPED_TRACE(level + " on " + std::to_string(seconds) + " s");
    const sim_state s = start(level, seconds);
    solver::search_limits limits;
    limits.max_states = budget;
    limits.max_seconds = 600;
    const solver::search_outcome found = solver::search(s, limits);
    std::fprintf(stderr, "DBG %zu boards cut '%s'\n", found.boards, found.cut.c_str());
    const exhaustive_result all = exhaustive(s, b);
    ++t.boards;
    if (!found.cut.empty() || found.undecided > 0) {
      ++t.unproven;
      return;
    }
    if (found.shortest.empty()) {
      ++t.unsolvable;
      EXPECT_LT(all.fewest, 0) << "the search finds no win; a plan of " << all.fewest
                               << " moves and " << all.turns << " turns wins";
      return;
    }
    ++t.won;
    const solver::solution& best = found.shortest.front();
    const int moves = int(best.moves.size());
    if (all.fewest >= 0) {
      EXPECT_LE(moves, all.fewest)
          << solver::describe_moves(best.moves) << "; the plans' best:" << all.plan;
      if (moves == all.fewest) {
        EXPECT_LE(best.turns, all.turns);
      }
    }
    // A win with fewer moves than the plans reach must lie off their grid.
    bool on_grid = moves <= b.moves;
    for (const solver::planned_move& m : best.moves) {
      on_grid = on_grid && m.decided_at % b.every == 0 && std::abs(m.steps) <= b.turns;
    }
    if (on_grid) {
      EXPECT_GE(all.fewest, 0) << "the plans never reach the search's win "
                               << solver::describe_moves(best.moves);
    }
    if (!found.full.empty()) {
      bool full_on_grid = int(found.full.front().moves.size()) <= b.moves;
      for (const solver::planned_move& m : found.full.front().moves) {
        full_on_grid = full_on_grid && m.decided_at % b.every == 0 && std::abs(m.steps) <= b.turns;
      }
      if (full_on_grid) {
        EXPECT_TRUE(all.full) << solver::describe_moves(found.full.front().moves);
      }
    }
    // The claimed win, played as the search plays it, then in the game, on the claimed frame.
    const solver::played replayed = solver::play_moves(s, best.moves);
    EXPECT_TRUE(replayed.won) << solver::describe_moves(best.moves);
    if (replayed.won) {
      EXPECT_EQ(replayed.end.frame, best.won_at);
    }
    plan.play_all(best);
    if (HasFatalFailure()) return;
    EXPECT_EQ(plan.won_at, best.won_at) << solver::describe_moves(best.moves);
  }
};

// Boards the comparison once caught: level string, clock in seconds, and whether deciding it
// takes a search of some hundred thousand boards (left out under the sanitizers).
struct kept_board {
  const char* level;
  int seconds;
  bool long_search = false;
};
const kept_board kept_boards[] = {
    // A self-turning mirror first in the beam: its turns were counted by its own as well.
    {"0001010000FF000301021301FF000305021600FF000505030200FF000302021900FF000101060302FF00", 3,
     true},
    // The same mirror again: the beam meets it only now and then, and when it is turned decides
    // when; the one win needs the turns begun at frame 12.
    {"0002010000FF000302021E02FF000305030100FF000304040000FF080102060001FF00", 5},
    // Wins that break every switch, other than the shortest.
    {"0003010000FF000303021600FF000301030300FF000702040000FF160202040000FF1F0503020800FF0001000B01"
     "00FF000404080300FF00",
     4},
    {"0001010000FF000201020002FF000203030100FF000400040000FF210101040000FF140604020800FF000105160"
     "000FF000003160000FF0001020B0200FF0004010B0300FF00",
     3, true},
    {"0002010000FF000202020502FF000203030100FF000102040000FF0C0302040000FF0600010B0300FF000103080"
     "100FF00",
     5},
};

TEST_F(differential, boards_it_once_caught) {
  tally t;
  for (const kept_board& k : kept_boards) {
#ifdef VM_SHIPPED_SAMPLE
    if (k.long_search) continue;
#endif
    compare(k.level, k.seconds, bounds{}, t, 400000);
  }
  // Each of them must be decided, or it would compare nothing.
  EXPECT_EQ(t.unproven, 0);
}

int setting(const char* name, int fallback) {
  const char* v = std::getenv(name);
  return v ? std::max(1, std::atoi(v)) : fallback;
}

int boards_per_block() {
#ifdef VM_SHIPPED_SAMPLE
  return setting("VM_DIFFERENTIAL_BOARDS", 1);  // the sanitizers: a few boards
#else
  return setting("VM_DIFFERENTIAL_BOARDS", 12);
#endif
}

class differential_block : public differential, public testing::WithParamInterface<int> {};

TEST_P(differential_block, random_boards_agree_with_every_plan_of_two_moves) {
  const char* round = std::getenv("VM_DIFFERENTIAL_ROUND");
  std::mt19937 rng(
      std::uint32_t(7919 * (GetParam() + 1) + 104729 * (round ? std::atoi(round) : 0)));
  tally t;
  const int n = boards_per_block();
  for (int i = 0; i < n; ++i) {
    const std::string level = write_level(random_board(rng));
    const int seconds = 3 + int(rng() % std::uint32_t(setting("VM_DIFFERENTIAL_SECONDS", 4) - 2));
    compare(level, seconds, bounds{}, t);
    if (HasFatalFailure()) return;
  }
  RecordProperty("boards", t.boards);
  RecordProperty("won", t.won);
  std::printf("block %d: %d boards, %d won, %d unsolvable, %d not proven\n", GetParam(), t.boards,
              t.won, t.unsolvable, t.unproven);
  // The boards must give the search something to find (a block of a few may hold none).
  if (t.boards >= 6) {
    EXPECT_GT(t.won, 0);
  }
}

INSTANTIATE_TEST_SUITE_P(seeds, differential_block, testing::Range(0, 8));

}  // namespace
}  // namespace vm::game::test_board
