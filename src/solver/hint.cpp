// A hint is read off the same search the level checker runs, from the board as it stands, so it
// counts the player's own turns, the wear already done and the seconds already spent.
#include "solver/hint.h"

#include "board/beam_board.h"
#include "board/element.h"

namespace vm::solver {

search_limits hint_limits() {
  search_limits l;
  l.max_states = 200000;
  l.max_seconds = 10;
  return l;
}

hint_answer find_hint(const sim_state& board, const search_limits& limits) {
  hint_answer a;
  const search_outcome found = search(board, limits);
  if (found.shortest.empty()) {
    const bool chance = found.undecided > 0;
    if (found.cut.empty() && !chance) {
      a.outcome = hint_answer::kind::no_line;
    } else {
      a.outcome = hint_answer::kind::no_proof;
      a.why = !found.cut.empty() ? found.cut : "random parts in the beam";
    }
    return a;
  }
  const solution& win = found.shortest.front();
  a.moves = int(win.moves.size());
  a.turns = win.turns;
  if (win.moves.empty()) {
    a.outcome = hint_answer::kind::nothing_to_turn;
    return a;
  }
  a.outcome = hint_answer::kind::move;
  a.move = win.moves.front();
  // Where the mirror stands after the move, played as the search plays it: exact even for one
  // that also turns by itself.
  const played after = play_moves(board, {a.move});
  const sim_state& s = after.after_each.empty() ? after.end : after.after_each.front();
  const int cell = game::cell_index(a.move.column, a.move.row);
  for (const sim_element& e : s.el) {
    if (e.alive && e.cell == cell && e.code == game::tc_mirror) a.position = int(e.position);
  }
  return a;
}

}  // namespace vm::solver
