// The level checker: a level string's board errors, and its fewest-turn solutions found by playing
// the game's own board.
#pragma once

#include <array>
#include <cstddef>
#include <string>
#include <vector>

namespace vm::levels {

// One record of a level string, as the loader reads it.
struct board_record {
  int column = 0;
  int row = 0;
  int code = 0;  // type code (stored code - 1)
  std::array<int, 4> bytes{};
};

struct board_report {
  std::vector<board_record> records;  // the readable records, in order
  std::vector<std::string> errors;    // the level cannot be played as meant
  std::vector<std::string> warnings;  // it can, but something looks unintended
};

// Reads a level string and finds what is wrong with its board.
board_report read_board(const std::string& level);

struct search_limits {
  std::size_t max_states = 200000;
  double max_seconds = 120;
  // A board still changing after this many frames of one move is left undecided.
  int max_settle_frames = 2000;
};

// One turn of the player: the mirror in a cell turned one position counter-clockwise (+1)
// or clockwise (-1).
struct turn {
  int column = 0;
  int row = 0;
  int steps = 0;
  bool operator==(const turn&) const = default;
};

enum class verdict {
  errors,      // the board is broken; not searched
  solved,      // a solution was found in a part of the search that chance cannot touch
  unsolvable,  // every reachable board was tried without contact
  not_proven,  // the search ran out of budget or met parts it cannot foresee
};

struct level_result {
  int level = -1;
  std::vector<std::string> errors;
  std::vector<std::string> warnings;
  verdict outcome = verdict::not_proven;
  // Why a level (or its every-switch solution) is not proven: "budget", "time",
  // "random or turning parts in the beam".
  std::string why;
  int fewest = -1;  // turns of the fewest-turn solution
  std::vector<turn> fewest_turns;
  int full = -1;  // turns of the fewest-turn solution that breaks every switch before contact
  std::vector<turn> full_turns;
  bool full_impossible = false;  // proven: no solution breaks every switch first
  std::size_t states = 0;        // boards reached by the search
  std::size_t undecided = 0;     // of them, boards whose beam met random or turning parts
  std::size_t simulated = 0;     // turns played out frame by frame
  double seconds = 0;
};

// Checks global level `level` of the levels.dat in `data_dir`.
level_result check_level(const std::string& data_dir, int level, const search_limits& limits = {});

// "level 3: ok, solved in 7 turns, 100% in 9 turns" and the like.
std::string result_line(const level_result& r);
// Errors, or proven unsolvable: the checker's exit status fails for these.
bool level_failed(const level_result& r);
// "(3,4) +1 x3, (5,2) -1"
std::string describe_turns(const std::vector<turn>& turns);
// The level's board as it starts, one text line a row, the beam's cells marked: a design aid.
std::string draw_board(const std::string& data_dir, int level);

struct replay_result {
  bool contact = false;               // the beam reached the receiver
  int switches_left = -1;             // switches standing at the end
  std::vector<std::string> pictures;  // the board at the start and after each run of turns
};
// Plays turns on the level from its start, each turn settled as the search settles it.
replay_result replay(const std::string& data_dir, int level, const std::vector<turn>& turns);

}  // namespace vm::levels
