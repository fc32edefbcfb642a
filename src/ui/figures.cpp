// An edited save can hold any real at all; what it prints stays within its place.
#include "ui/figures.h"

#include "content/helpers.h"
#include "platform/numbers.h"

namespace vm::game {

std::string count_text(double v, long long most) {
  return std::to_string(clamp_whole<long long>(v, 0, most));
}

std::string padded_count(double v, int digits) {
  long long nines = 0;
  for (int i = 0; i < digits; ++i) nines = 10 * nines + 9;
  return string_lpad(count_text(v, nines), digits, "0");
}

std::string percent_text(double v) { return count_text(v, 100) + "%"; }

}  // namespace vm::game
