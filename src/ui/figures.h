// Figures as the screens print them: whole numbers held to what their place on screen can show.
#pragma once

#include <string>

namespace vm::game {

// The most coins a purse shows: nine digits fit beside the coin on the lower panel and the shop.
inline constexpr long long most_coins_shown = 999'999'999;

// A whole count from 0 to `most`.
std::string count_text(double v, long long most);
// A count in `digits` places padded with zeros, from 0 to all nines.
std::string padded_count(double v, int digits);
// A whole percentage from 0 to 100, followed by "%".
std::string percent_text(double v);

}  // namespace vm::game
