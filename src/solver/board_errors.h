// What makes a level's board unplayable as meant (errors) or look unintended (warnings).
#pragma once

#include <string>
#include <vector>

#include "content/level_codec.h"

namespace vm::solver {

struct board_report {
  std::vector<game::element_record> records;  // the elements the level makes, in order
  std::vector<std::string> errors;            // the level cannot be played as meant
  std::vector<std::string> warnings;          // it can, but something looks unintended
};

// Reads a level string and finds what is wrong with its board.
board_report read_board(const std::string& level);

// "(3,4)"
std::string cell_name(int column, int row);

}  // namespace vm::solver
