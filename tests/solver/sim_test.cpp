// The solver's frames against the game's: random boards played with random taps and holds in the
// real playground and in the simulator, compared frame by frame.
#include "solver/sim.h"

#include <gtest/gtest.h>

#include <random>
#include <set>
#include <string>
#include <vector>

#include "board/doors.h"
#include "board/element.h"
#include "board/lever.h"
#include "board/mirror.h"
#include "board/ray.h"
#include "board/rotate_but.h"
#include "board/switch_element.h"
#include "content/level_codec.h"
#include "harness/board_fixture.h"
#include "platform/numbers.h"
#include "play/game_gui.h"
#include "solver/live.h"

namespace vm::game::test_board {
namespace {

using solver::sim_element;
using solver::sim_input;
using solver::sim_state;
using solver::simulator;

// A board of every kind the simulator foresees (no random mirrors, no glitch generators), with
// levers tied to some elements and the exit tied to the receiver.
std::vector<element_record> random_board(std::mt19937& rng) {
  auto pick = [&](int n) { return int(rng() % std::uint32_t(n)); };
  std::set<int> used;
  auto free_cell = [&](int& c, int& r) {
    do {
      c = pick(board_columns);
      r = pick(board_rows);
    } while (!used.insert(cell_index(c, r)).second);
  };
  std::vector<element_record> out;
  auto add = [&](int code, int b0, int b1 = 0, int b2 = no_tie, int b3 = 0) {
    element_record e;
    free_cell(e.column, e.row);
    e.code = code;
    e.bytes = {b0, b1, b2, b3};
    out.push_back(e);
    return out.size() - 1;
  };
  const std::size_t emitter = add(tc_emitter, pick(4));
  const std::size_t receiver = add(tc_receiver, pick(4));
  // Half the boards have the lever in the emitter's line of fire, so it is touched often.
  std::size_t lever = out.size();
  {
    static constexpr int dx[4] = {1, 0, -1, 0}, dy[4] = {0, -1, 0, 1};
    const element_record& e = out[emitter];
    const int k = 1 + pick(4);
    const int c = e.column + dx[e.bytes[0]] * k, r = e.row + dy[e.bytes[0]] * k;
    if (pick(2) && c >= 0 && c < board_columns && r >= 0 && r < board_rows &&
        used.insert(cell_index(c, r)).second) {
      out.push_back({c, r, tc_lever, {pick(2), 0, no_tie, 0}});
    } else {
      lever = add(tc_lever, pick(2));
    }
  }
  const int lever_tie = tie_of(out[lever].column, out[lever].row);
  const int exit_tie = tie_of(out[receiver].column, out[receiver].row);
  for (int i = 0, n = 3 + pick(3); i < n; ++i) {
    const int turning = pick(5) == 0 ? 1 + pick(2) : 0;
    add(tc_mirror, 1 + pick(31), turning | (pick(6) == 0 ? 4 : 0),
        pick(4) == 0 ? lever_tie : no_tie);
  }
  for (int i = 0, n = 1 + pick(3); i < n; ++i) add(tc_switch, 0, 0, no_tie, pick(12));
  for (int i = 0, n = 2 + pick(5); i < n; ++i) {
    const int tie = pick(5) == 0 ? lever_tie : pick(8) == 0 ? exit_tie : no_tie;
    add(tc_rtile_4 + pick(10), pick(4), pick(6) == 0 ? 4 : 0, tie);
  }
  for (int i = 0, n = pick(3); i < n; ++i) {
    add(pick(2) ? tc_adoor : tc_rdoor, pick(8), pick(4) == 0 ? 1 + pick(2) : 0,
        pick(4) == 0 ? lever_tie : no_tie);
  }
  if (pick(2)) {
    const int colour = tc_teleport_0 + pick(5);
    add(colour, 0);
    add(colour, 0);
  }
  if (pick(2)) add(tc_mine, 0, 0, pick(3) == 0 ? lever_tie : no_tie);
  return out;
}

class sim_test : public board_test {
 protected:
  // Element entities in the order the level made them, as the simulator numbers them.
  std::vector<const g_gameobj*> elements() {
    std::vector<const g_gameobj*> out;
    for (const g_gameobj* e : game.w().each<g_gameobj>(true)) out.push_back(e);
    return out;
  }
  point screen(double x, double y) {
    const view& v = game.w().current_view();
    return {x - v.x, y - v.y};
  }

  // Compares the world's board after a frame with the simulator's; returns a description of
  // the first difference, or "".
  std::string differences(const simulator& sim, const std::vector<entity_id>& ids) {
    const sim_state& s = sim.state();
    const ray* r = beam();
    const game_gui* c = the_game_gui(game.w());
    if (!r || !c) return "no beam or controller";
    if (r->load_level != s.load_level) {
      return "meter " + std::to_string(r->load_level) + " / " + std::to_string(s.load_level);
    }
    if (r->contact != s.ray_contact) return "contact";
    if (r->ray_coords != sim.walk().points) return "beam path";
    if (glob(game.w()).switchs != s.switchs) return "switches standing";
    if (c->time != s.time || c->timers[game_gui::clock_timer] != s.clock_timer) return "clock";
    for (std::size_t i = 0; i < ids.size(); ++i) {
      const auto* e = game.w().get<g_gameobj>(ids[i]);
      const sim_element& x = s.el[i];
      const std::string at = "element " + std::to_string(i) + " ";
      if ((e != nullptr) != x.alive) return at + "alive";
      if (!e) continue;
      if (e->depth_ != x.depth || e->inactive() != x.inactive) return at + "depth";
      if (e->angle != x.angle && e->code != tc_random) return at + "angle";
      if (const auto* m = dynamic_cast<const mirror*>(e); m && m->position != x.position)
        return at + "position";
      if (e->code == tc_switch && e->byte[3] != x.strength) return at + "strength";
      if (const auto* l = dynamic_cast<const lever*>(e);
          l && (truthy(l->touche) != x.touche || l->frame != x.lever_frame)) {
        return at + "lever";
      }
    }
    const bool selected_same =
        (s.selected < 0 && glob(game.w()).selected <= 0) ||
        (s.selected >= 0 && ids[std::size_t(s.selected)] == glob(game.w()).selected);
    if (!selected_same) return "selection";
    return "";
  }
};

TEST_F(sim_test, doors_start_from_their_records_and_turn_as_the_game_sets_them_up) {
  // Still and turning doors of both kinds, stored within their frames and past them, off a
  // beam that ends in a wall.
  std::vector<element_record> records = {{0, 4, tc_emitter, {0, 0, no_tie, 0}},
                                         {2, 4, tc_atile_4, {0, 0, no_tie, 0}},
                                         {14, 0, tc_receiver, {3, 0, no_tie, 0}}};
  int column = 0;
  for (const int frame : {3, 8, 12, 15}) {
    for (const int turning : {0, 1, 2}) {
      const int code = column % 2 ? tc_rdoor : tc_adoor;
      records.push_back(
          {column % board_columns, 6 + column / board_columns, code, {frame, turning, no_tie, 0}});
      ++column;
    }
  }
  load(write_level(records));
  simulator sim(solver::start_state(records, solver::opening{0, solver::clock_frames}));
  const std::vector<const g_gameobj*> made = elements();
  ASSERT_EQ(made.size(), sim.state().el.size());
  for (int f = 0; f < 40; ++f) {
    for (std::size_t i = 0; i < made.size(); ++i) {
      const auto* d = dynamic_cast<const door*>(made[i]);
      if (!d) continue;
      const sim_element& x = sim.state().el[i];
      ASSERT_EQ(d->angle, x.angle) << "door " << i << ", frame " << f;
      ASSERT_EQ(d->position, x.position) << "door " << i << ", frame " << f;
    }
    game.w().frame();
    game.sound().advance_frame();
    sim.frame({});
  }
}

TEST_F(sim_test, random_boards_played_with_random_input_match_the_game_frame_by_frame) {
  std::mt19937 rng(20261224);
  int compared = 0, won = 0, lost = 0;
  for (int board = 0; board < 60; ++board) {
    SCOPED_TRACE("board " + std::to_string(board));
    const std::vector<element_record> records = random_board(rng);
    glob(game.w()).directional = 1;  // the rotate buttons
    load(write_level(records));
    const std::vector<const g_gameobj*> made = elements();
    std::vector<entity_id> ids;
    for (const g_gameobj* e : made) ids.push_back(e->id());
    simulator sim(solver::live_state(game.w()));
    ASSERT_EQ(sim.state().el.size(), ids.size());
    // The two rotate buttons and where a press finds them.
    point left{}, right{};
    for (const rotate_but* b : game.w().each<rotate_but>(true)) {
      (b->direction() > 0 ? left : right) = screen(b->x, b->y);
    }
    int hold = 0;       // the button held: +1 left, -1 right
    int hold_left = 0;  // frames it stays held
    for (int f = 0; f < 400; ++f) {
      sim_input in;
      if (hold != 0 && --hold_left <= 0) {
        const point p = hold > 0 ? left : right;
        game.release(p.x, p.y);
        hold = 0;
      } else if (hold == 0 && rng() % 7 == 0) {
        // A tap on a mirror (or on what stands there), then the next frame a held button.
        const std::size_t i = rng() % ids.size();
        const g_gameobj* e = game.w().get<g_gameobj>(ids[i]);
        if (e && e->code == tc_mirror) {
          const point p = screen(e->x, e->y);
          game.press(p.x, p.y);
          in.select = e->fully_up() ? int(i) : -1;
          game.w().frame();
          game.sound().advance_frame();
          sim.frame(in);
          if (sim.state().outcome != solver::sim_outcome::playing) break;
          ASSERT_EQ(differences(sim, ids), "") << "after a tap, frame " << f;
          game.release(p.x, p.y);
          hold = rng() % 2 ? 1 : -1;
          hold_left = 1 + int(rng() % 40);
          const point b = hold > 0 ? left : right;
          game.press(b.x, b.y);
          in = {};
        }
      }
      in.hold = hold;
      game.w().frame();
      game.sound().advance_frame();
      sim.frame(in);
      const bool sim_over = sim.state().outcome != solver::sim_outcome::playing;
      const game_gui* c = the_game_gui(game.w());
      const bool game_over = c->mess_shown == 1;
      ASSERT_EQ(sim_over, game_over) << "frame " << f;
      if (game_over) {
        EXPECT_EQ(sim.state().outcome == solver::sim_outcome::won, truthy(c->connected));
        (sim.state().outcome == solver::sim_outcome::won ? won : lost) += 1;
        break;
      }
      ASSERT_EQ(differences(sim, ids), "") << "frame " << f;
      ++compared;
    }
    if (hold != 0) game.release(hold > 0 ? left.x : right.x, left.y);
  }
  // The boards and the input must have exercised the rules, not stood idle.
  EXPECT_GT(compared, 10000);
  EXPECT_GT(won + lost, 0);
}

}  // namespace
}  // namespace vm::game::test_board
