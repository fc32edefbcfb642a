// The pause panel's hint button and the ghost of the mirror it shows.
#pragma once

#include "platform/jobs.h"
#include "solver/hint.h"
#include "ui/buttons.h"

namespace vm::game {

// The board of the attempt as play will resume it: live, nothing selected, no button held, the
// clock's next second due at once.
solver::sim_state hint_board(const world& w);

// Asks the solver, through the job service, for the first move of a shortest win from the
// board as it stands. A move is paid for (the attempt's first is free), shown as a ghost, and
// the panel is sent away so the board can be seen; an answer without a move is written on the
// button and costs nothing.
class gp_hint final : public generic_button {
 public:
  enum class state { ready, thinking, answered };
  state now = state::ready;
  solver::hint_answer answer;

  void create() override;
  void step() override;
  void press() override;
  void release() override;
  void async(const async_event& ev) override;
  void draw(gfx& g) override;
  void removed() override;

  // What the next hint costs, in coins.
  int price() const;

 private:
  job_id pending_ = -1;
  void deliver(const solver::hint_answer& a);
};

// The hinted mirror drawn where the move leaves it, over the one on the board, for three
// seconds of the board in view (the pause panel hides it, so those frames do not count).
class hint_ghost final : public entity {
 public:
  int column = 0;
  int row = 0;
  int position = 0;
  int frames_left = 0;

  void create() override;
  void step() override;
  void draw(gfx& g) override;
};

}  // namespace vm::game
