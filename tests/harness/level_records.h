// Level strings for tests, written by the level codec from type codes.
#pragma once

#include <string>

#include "content/level_codec.h"

namespace vm::test {

// The level-string text of one element, given its type code (tc_mirror, not the stored
// code + 1); the tie byte defaults to none.
inline std::string record(int column, int row, int code, int b0 = 0, int b1 = 0,
                          int b2 = game::no_tie, int b3 = 0) {
  return game::write_record({column, row, code, {b0, b1, b2, b3}});
}

}  // namespace vm::test
