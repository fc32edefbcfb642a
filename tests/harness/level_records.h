// Level strings for tests, written by the level codec from type codes.
#pragma once

#include <string>
#include <vector>

#include "board/element.h"
#include "content/level_codec.h"

namespace vm::test {

// The level-string text of one element, given its type code (tc_mirror, not the stored
// code + 1); the tie byte defaults to none.
inline std::string record(int column, int row, int code, int b0 = 0, int b1 = 0,
                          int b2 = game::no_tie, int b3 = 0) {
  return game::write_record({column, row, code, {b0, b1, b2, b3}});
}

// A beam that snakes from an emitter at (0,0) along the top row, down the right-hand column
// and back along the bottom row through switches of the given strengths, one a cell in that
// order (at most 32), then an exit wall tied to the receiver beside it, facing the beam.
// The corners are mirrors: (14,0) sends the beam down, (14,8) stands at `corner` (20 sends it
// left).
inline std::vector<game::element_record> snake_records(const std::vector<int>& strengths,
                                                       int corner = 20) {
  std::vector<game::element_record> out{{0, 0, game::tc_emitter, {0, 0, game::no_tie, 0}}};
  std::size_t next = 0;  // the next strength to place; past the last, the exit and receiver
  auto place = [&](int c, int r) {
    if (c == 14 && (r == 0 || r == 8)) {
      out.push_back({c, r, game::tc_mirror, {r == 0 ? 12 : corner, 0, game::no_tie, 0}});
    } else if (next < strengths.size()) {
      out.push_back({c, r, game::tc_switch, {0, 0, game::no_tie, strengths[next++]}});
    } else if (next == strengths.size()) {
      out.push_back({c, r, game::tc_atile_4, {0, 0, game::tie_of(c - 1, r), 0}});
      out.push_back({c - 1, r, game::tc_receiver, {0, 0, game::no_tie, 0}});
      ++next;
    }
  };
  for (int c = 1; c <= 14; ++c) place(c, 0);
  for (int r = 1; r <= 8; ++r) place(14, r);
  for (int c = 13; c >= 1; --c) place(c, 8);
  return out;
}

}  // namespace vm::test
