// The solver's hint for a board in play: the first move of a shortest win in the time left.
#pragma once

#include "solver/search.h"

namespace vm::solver {

struct hint_answer {
  enum class kind {
    move,             // turn the mirror of `move`; it then stands at `position`
    nothing_to_turn,  // the board wins as it stands
    no_line,          // every board the player can reach was tried: none wins in the time left
    no_proof,         // the search ran out of budget or met parts it cannot foresee
  };
  kind outcome = kind::no_proof;
  planned_move move;
  int position = 0;  // the mirror's picture frame once the move is played
  int moves = -1;    // moves of the shortest win, this one included
  int turns = -1;    // turns of the shortest win
  std::string why;   // no_proof: "budget", "time", "stopped", or the parts met
};

// Searches from `board` (a state at the start of a live frame, the selection and the buttons
// let go) and reads the first move of the shortest win off it: fewest moves, then fewest turns.
hint_answer find_hint(const sim_state& board, const search_limits& limits = {});

// The budget of a hint asked for in play: the level checker's count of boards, which every
// shipped level's hint fits in from its start and after the player's own turns, and ten seconds
// at most, so a player is never kept waiting long and a stale request gives the worker back.
search_limits hint_limits();

}  // namespace vm::solver
