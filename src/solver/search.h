// The search for a level's shortest wins: boards reached by the player's moves, the clock and the
// overload meter carried along every path, with the board's own rules.
#pragma once

#include <cstddef>
#include <stop_token>
#include <string>
#include <vector>

#include "board/rotate_but.h"
#include "solver/sim.h"

namespace vm::solver {

struct search_limits {
  std::size_t max_states = 200000;  // boards the search may reach
  double max_seconds = 120;
  // Raised by whoever no longer wants the answer (a newer board in the editor, say); the search
  // looks at it before each board it takes and ends with cut "stopped".
  std::stop_token stop;
};

// One move of the player: one mirror turned some positions one way. The player taps the mirror
// in the frame after `decided_at` and holds a rotate button from the frame after that: the
// mirror turns on the press, in frame decided_at + 2, and then as the button repeats.
struct planned_move {
  int column = 0;
  int row = 0;
  int steps = 0;  // +n counter-clockwise, -n clockwise
  int decided_at = 0;
  bool operator==(const planned_move&) const = default;
  int first_turn() const { return decided_at + 1 + game::rotate_turn_frame(1); }
  int last_turn() const {
    return decided_at + 1 + game::rotate_turn_frame(steps < 0 ? -steps : steps);
  }
};

// One turn of the player: the mirror in a cell turned one position.
struct turn {
  int column = 0;
  int row = 0;
  int steps = 0;  // +1 counter-clockwise, -1 clockwise
  bool operator==(const turn&) const = default;
};

struct solution {
  std::vector<planned_move> moves;
  int turns = 0;
  int won_at = 0;      // the live frame in which the contact is seen: the win
  int peak_meter = 0;  // the meter's highest value on the way
  int switches_left = 0;
  std::vector<turn> one_by_one() const;
  // The cells of the mirrors it moves, in the order first moved.
  std::vector<std::pair<int, int>> mirrors() const;
};

struct search_outcome {
  std::vector<solution> shortest;  // fewest moves, then fewest turns (none found: empty)
  std::vector<solution> full;      // the same among wins that break every switch first
  bool exhausted = false;          // every board the rules allow was tried
  std::string cut;                 // "budget", "time" or "stopped" when it ended early
  std::size_t boards = 0;          // boards reached
  std::size_t undecided = 0;       // boards where a random mirror's direction decides
  bool met_turning = false;        // the beam met mirrors or doors that turn by themselves
  std::size_t moves_played = 0;    // moves played out frame by frame
  std::size_t frames = 0;          // frames played
  std::size_t skipped = 0;         // of them, frames where nothing but the clock moved
  std::size_t walks = 0;           // walks of the beam
  // Over every board played: the switch cells the beam wore, and whether it ever made contact
  // with the receiver (what a board without a win never did tells why).
  std::bitset<board_cells> lit;
  bool contact_made = false;
};

// Searches from a state at the start of a live frame: the level's start, or a board in play.
search_outcome search(const sim_state& start, const search_limits& limits = {});

// Plays moves on a state as the search plays them; the state at the end, or at the first win or
// loss.
struct played {
  sim_state end;
  std::vector<sim_state> after_each;  // the decision point after each move
  bool won = false;
};
played play_moves(const sim_state& start, const std::vector<planned_move>& moves);

}  // namespace vm::solver
