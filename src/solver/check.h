// A level's verdict: its board errors, then the search for its shortest wins on the clock.
#pragma once

#include <string>
#include <vector>

#include "platform/world.h"
#include "solver/board_errors.h"
#include "solver/search.h"

namespace vm::solver {

// The opening of an attempt without tutorial pages: the curtain opens and the countdown runs
// for this many frames before the attempt goes live, with the clock's timer then at this value.
inline constexpr opening standard_opening{219, 21};

enum class verdict {
  errors,      // the board is broken; not searched
  solved,      // a win on the clock was found where chance cannot touch it
  unsolvable,  // every board the player can reach was tried without a win in time
  not_proven,  // the search ran out of budget or met parts it cannot foresee
};

struct level_result {
  int level = -1;
  std::vector<std::string> errors;
  std::vector<std::string> warnings;
  verdict outcome = verdict::not_proven;
  // Why a level (or its every-switch win) is not proven: "budget", "time", "stopped",
  // "random parts in the beam"; or why it is unsolvable: "the beam never reaches the switch at
  // (5,3)", "the beam never reaches the receiver's open side", "the shortest win needs 131 s,
  // more than the clock's 120", "no plan breaks every switch and then reaches the receiver".
  std::string why;
  // The shortest win (fewest moves, then fewest turns): its turns, moves and plan.
  int fewest = -1;
  int fewest_moves = -1;
  std::vector<turn> fewest_turns;
  solution shortest;
  // The shortest win that breaks every switch before contact.
  int full = -1;
  int full_moves = -1;
  std::vector<turn> full_turns;
  solution full_win;
  bool full_impossible = false;    // proven: no win breaks every switch first
  bool glitches_left_out = false;  // the level has glitch generators; no glitch came
  std::size_t states = 0;          // boards reached by the search
  std::size_t undecided = 0;       // of them, boards where a random mirror's direction decides
  std::size_t simulated = 0;       // moves played out frame by frame
  std::size_t frames = 0;          // frames played
  double seconds = 0;
};

// Checks a level string (numbered `level` in the report).
level_result check_level_string(const std::string& text, int level,
                                const search_limits& limits = {});
// Checks global level `level` of the levels.dat in the content folder.
level_result check_level(const file_places& places, int level, const search_limits& limits = {});

// "level 3: ok, solved in 7 turns, 100% in 9 turns" and the like.
std::string result_line(const level_result& r);
// Errors, or proven unsolvable: the checker's exit status fails for these.
bool level_failed(const level_result& r);
// "(3,4) +1 x3, (5,2) -1"
std::string describe_turns(const std::vector<turn>& turns);
// "(3,4) +3 at 12, (5,2) -1 at 40": each move with the frame it is decided at.
std::string describe_moves(const std::vector<planned_move>& moves);

// The board of a state, one text line a row, the cells the beam passes marked: a design aid.
std::string draw_board(const sim_state& s);

struct replay_result {
  bool won = false;                   // the attempt was won
  bool contact = false;               // the beam reached the receiver
  int switches_left = -1;             // switches standing at the end
  int won_at = -1;                    // the frame of the win
  std::vector<std::string> pictures;  // the board at the start and after each move
};
// Plays moves on a level from its start, as the search plays them.
replay_result replay(const std::string& level, const std::vector<planned_move>& moves);

}  // namespace vm::solver
