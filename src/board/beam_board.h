// The board as the beam sees it: what each cell's element is, whether it acts, its solid quarters.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "content/globals.h"

namespace vm::game {

inline constexpr int board_cells = board_columns * board_rows;
inline constexpr int cell_index(int column, int row) { return row * board_columns + column; }

// What the beam knows of the element standing in a cell.
struct beam_cell {
  std::int8_t code = -1;   // type code; -1 for an empty cell
  bool up = false;         // active and fully up: only then does the element act on the beam
  std::uint8_t solid = 0;  // solid quarters of a wall or reflecting door, up or not
  double angle = 0;        // the element's angle (mirrors, doors, receivers)
  std::int64_t order = 0;  // creation order: of several teleports of a colour, the last made
};

// The board as the beam sees it; cells by cell_index.
struct beam_board {
  std::array<beam_cell, board_cells> cells{};

  const beam_cell& at(int column, int row) const {
    return cells[std::size_t(cell_index(column, row))];
  }
  beam_cell& at(int column, int row) { return cells[std::size_t(cell_index(column, row))]; }
  // The cell of the other teleport of the teleport at `cell` (the last made of its colour), or -1.
  int teleport_partner(int cell) const;
};

}  // namespace vm::game
