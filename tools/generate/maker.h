// Candidate boards made from the element kinds: a winning beam laid first, switches and levers
// on branches the mirrors can reach, walls and decoys off the beam, the mirrors scrambled last.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "content/level_codec.h"

namespace vm::generate {

// How hard a board is meant to be: more mirrors on the beam, more switches and decoys as the
// tier rises (0 the gentlest).
inline constexpr int highest_tier = 15;

struct made_board {
  std::vector<game::element_record> records;
  std::string theme;  // the kinds it is built around, for the level's comment
};

// One candidate from a seed; the same seed and tier always give the same board. Empty records
// when the seed led nowhere (the beam ran into a corner, say). A `featured` kind (a type code) is
// laid on or beside the winning beam, so the board can introduce it; -1 for none.
made_board make_board(std::uint64_t seed, int tier, int featured = -1);

}  // namespace vm::generate
