// The level compiler: the editor's board as a level string, and what is wrong with it.
#pragma once

#include <string>
#include <vector>

#include "platform/entity.h"

namespace vm::editor {

// Bits of `error`: 0 no single emitter, 1 no single receiver, 2 + c teleports of colour c that
// do not pair.
inline constexpr int error_emitter = 1;
inline constexpr int error_receiver = 2;

// A board's error bits from its count of each type code.
int board_error(const int (&type_counts)[25]);
// The level box's lines for the set bits, in bit order.
std::vector<std::string> error_lines(int error);

class level final : public entity {
 public:
  std::string level_string;
  int error = 0;

  void step() override;
  // Builds `level_string` and `error` from the board as it stands.
  void compile();
};

}  // namespace vm::editor
