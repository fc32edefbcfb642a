// The message numbers of the hint button, in one table so they move together.
#pragma once

namespace vm::game {

struct help_message_numbers {
  int hint = 186;             // the hint button's label
  int free = 187;             // the first hint of an attempt costs nothing
  int coins = 188;            // "coins", after a hint's price
  int thinking = 189;         // the solver is at work
  int no_line = 190;          // no win remains in the time left
  int no_proof = 191;         // the solver could not tell
  int short_of_coins = 192;   // the player cannot pay for the hint
  int nothing_to_turn = 193;  // the board wins as it stands
};
inline constexpr help_message_numbers help_messages{};

}  // namespace vm::game
