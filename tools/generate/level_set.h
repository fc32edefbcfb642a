// The game's set of levels as a whole: each level's measures, how alike two levels are, the
// report that lists them and the rules of the difficulty curve across packs and robots.
#pragma once

#include <string>
#include <vector>

#include "content/level_codec.h"
#include "platform/world.h"
#include "solver/check.h"

namespace vm::generate {

// What the solver says of one level's winning plan (the one that breaks every switch, which the
// game asks for a full repair).
struct measures {
  int moves = -1;    // mirrors turned, each any number of positions one way
  int turns = -1;    // positions turned in all
  long states = -1;  // boards the search reached
  int mirrors = -1;  // different mirrors the plan moves
  int frames = -1;   // live frames until the win
};
measures measures_of(const solver::level_result& r);

// The level's place in the packs.
struct slot {
  int pack = -1;
  int robot = -1;  // counted from 0
  int index = -1;  // the level within its robot, counted from 0
};

struct report_row {
  int level = -1;
  slot at;
  measures m;
  std::string kinds;         // the type codes it uses, "0,1,2,3"
  std::string beside = "-";  // of them, those on or next to the winning plan's beam
  int nearest = -1;          // the most alike other level
  double likeness = 0;
  std::string verdict;  // the checker's line
};

// The kinds of a level as a sorted list of type codes.
std::vector<int> kinds_of(const std::vector<game::element_record>& records);
std::string kinds_text(const std::vector<int>& kinds);

// The kinds standing on the beam, or in a cell beside it, on the boards the plan leads through
// after each of its moves: what the level is built around.
std::vector<int> beam_kinds(const std::string& level, const solver::solution& plan);
std::vector<int> kinds_from_text(const std::string& text);

// The (cell, kind) pairs two levels share over the element count of the larger: 1 for the same
// board, 0 for boards with nothing in common.
double likeness(const std::vector<game::element_record>& a,
                const std::vector<game::element_record>& b);

// Every level the packs name, with its slot, in pack, robot and level order.
std::vector<std::pair<int, slot>> named_levels(const file_places& places);

// The report's machine-readable form, one tab-separated line a level, and back.
std::string write_rows(const std::vector<report_row>& rows);
std::vector<report_row> read_rows(const std::string& text);

// The median of a robot's values (the mean of the middle two for an even count).
double median(std::vector<double> v);

// What breaks the difficulty curve: within each pack of the given ones, and from the last robot
// of one to the first of the next, no robot's median of any measure falls below the robot's
// before it; within a robot the last level has the most moves; the robots named last need
// `hard_moves` moves over `hard_mirrors` mirrors on every level; a kind the tutorial (pack 0) does
// not use first appears in an easy level built around it: at most `intro_moves` moves, the kind
// on or beside the beam. Empty when it all holds. (The boards a search reaches are the solver's
// effort, which changes with the solver, not the player's: they are reported, not ruled on.)
struct curve_rules {
  std::vector<int> packs{1, 2};
  int hard_robots = 2;  // how many robots at the end of the last pack must be hard
  int hard_moves = 6;
  int hard_mirrors = 4;
  double most_alike = 0.5;  // every pair of levels is less alike than this
  int intro_moves = 4;
  // Levels numbered below this were made by hand and keep their boards: a kind they show first
  // need only be easy there, as their decoys cannot be moved to the beam.
  int kept_below = 24;
};

std::vector<std::string> curve_faults(const std::vector<report_row>& rows,
                                      const curve_rules& rules = {});

}  // namespace vm::generate
