// Keys reach the same fields a tap and a rotate button do: the selection and the mirror's turn.
#include "play/keyboard_play.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "board/controller.h"
#include "board/mirror.h"
#include "content/globals.h"
#include "platform/input.h"

namespace vm::game {
namespace {

// Null when the selection does not name a mirror, so both callers test the result before turning
// it.
mirror* selected_mirror(world& w) { return w.get<mirror>(glob(w).selected); }

}  // namespace

entity_id next_mirror(const world& w, entity_id from, int by) {
  std::vector<const mirror*> all;
  for (const mirror* m : w.each<mirror>())
    if (m->fully_up()) all.push_back(m);
  if (all.empty()) return no_entity;
  // Rows compare first and columns break ties, so the step below does not depend on the order the
  // world lists its mirrors in.
  std::sort(all.begin(), all.end(), [](const mirror* a, const mirror* b) {
    return a->row() != b->row() ? a->row() < b->row() : a->column() < b->column();
  });
  const int n = int(all.size());
  // Stays -1 when `from` is not among the mirrors gathered, which picks an end of the list below.
  int at = -1;
  for (int i = 0; i < n; ++i)
    if (all[std::size_t(i)]->id() == from) at = i;
  // Adding n before the second remainder keeps the index from going negative: with n = 5, at = 0
  // and by = -1, -1 % 5 is -1, then 4, the last mirror.
  const int next = at < 0 ? (by > 0 ? 0 : n - 1) : ((at + by) % n + n) % n;
  return all[std::size_t(next)]->id();
}

bool keyboard_play_key(world& w, int code, int mods) {
  if (!controller_active(w)) return false;
  globals& g = glob(w);
  int move = 0;
  if (code == key_tab) move = mods & mod_shift ? -1 : 1;
  if (code == key_right || code == key_down) move = 1;
  if (code == key_left || code == key_up) move = -1;
  if (move != 0) {
    const entity_id next = next_mirror(w, g.selected, move);
    // With no mirror to choose the selection stays as it was, yet the key still counts as used.
    if (next != no_entity) g.selected = next;
    return true;
  }
  int turn = 0;
  if (code == key_letter('Q') || code == key_letter('A')) turn = 1;
  if (code == key_letter('E') || code == key_letter('D')) turn = -1;
  if (turn == 0) return false;
  if (mirror* m = selected_mirror(w)) m->turn(turn);
  return true;
}

void keyboard_play_wheel(world& w, double notches) {
  if (notches == 0 || !controller_active(w)) return;
  mirror* m = selected_mirror(w);
  if (!m) return;
  // The fraction is dropped, not carried over: 2.7 notches give two turns, -0.5 none.
  const int steps = int(std::trunc(notches));
  for (int i = 0; i < std::abs(steps); ++i) m->turn(steps > 0 ? 1 : -1);
}

}  // namespace vm::game
