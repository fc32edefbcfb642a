// A solver's plan played through the game as a player plays it: at each move's frame a tap on
// the mirror, then the rotate button held until the move's last turn; the live frame in which
// the controller sees the contact is the win's.
#pragma once

#include <gtest/gtest.h>

#include <functional>

#include "board/element.h"
#include "board/mirror.h"
#include "board/rotate_but.h"
#include "harness/test_game.h"
#include "platform/numbers.h"
#include "play/game_gui.h"
#include "solver/search.h"

namespace vm::test {

class plan_in_game {
 public:
  explicit plan_in_game(test_game& game) : game_(game) {}

  int live = 0;     // live frames played
  int won_at = -1;  // the live frame whose controller saw the contact
  // Called after every frame (a test that leaves glitches out takes them away here).
  std::function<void()> after_frame;

  world& w() { return game_.w(); }
  // A new attempt, counted from its start.
  void reset(int at = 0) {
    live = at;
    won_at = -1;
  }
  // The attempt has ended: won, lost, or no controller.
  bool over() {
    const game::game_gui* c = game::the_game_gui(w());
    return !c || c->mess_shown != 0;
  }
  void frame() {
    game_.run(1);
    ++live;
    if (after_frame) after_frame();
    const game::game_gui* c = game::the_game_gui(w());
    if (won_at < 0 && c && c->mess_shown == 1 && truthy(c->connected)) won_at = live;
  }
  void advance_to(int f) {
    while (live < f && !over()) frame();
  }
  point screen(double x, double y) {
    const view& v = w().current_view();
    return {x - v.x, y - v.y};
  }
  // One move: the tap in the frame after its decision, then the button held to its last turn.
  void play(const solver::planned_move& m) {
    advance_to(m.decided_at);
    if (over()) return;
    const auto* target = dynamic_cast<const game::mirror*>(game::element_at(w(), m.column, m.row));
    ASSERT_NE(target, nullptr) << "no mirror at (" << m.column << "," << m.row << ")";
    const game::rotate_but* button = nullptr;
    for (const game::rotate_but* b : w().each<game::rotate_but>(true))
      if (b->direction() == (m.steps > 0 ? 1 : -1)) button = b;
    ASSERT_NE(button, nullptr);
    const point p = screen(target->x, target->y), h = screen(button->x, button->y);
    game_.press(p.x, p.y);
    frame();
    game_.release(p.x, p.y);
    game_.press(h.x, h.y);
    advance_to(m.last_turn());
    game_.release(h.x, h.y);
  }
  // Every move, then up to `more` frames for the win.
  void play_all(const solver::solution& s, int more = 600) {
    for (const solver::planned_move& m : s.moves) {
      play(m);
      if (testing::Test::HasFatalFailure()) return;
    }
    for (int i = 0; i < more && won_at < 0 && !over(); ++i) frame();
  }

 private:
  test_game& game_;
};

}  // namespace vm::test
