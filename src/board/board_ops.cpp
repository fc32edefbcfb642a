// Ties name a cell: column in the low four bits, row in the high four.
#include "board/board_ops.h"

#include "board/element.h"
#include "board/explosion.h"
#include "board/gamegrid.h"
#include "board/lever.h"
#include "board/square_fx.h"
#include "content/sound.h"
#include "platform/world.h"

namespace vm::game {

// Marks elements and leaves the rest to later frames. An exploding element stands until its
// explosion, which holds its id, is first drawn. Elements tied to a lever only get a depth step
// here, which their own step() then applies.
void explode(g_gameobj& e) {
  e.exploding = 1;
  explosion* x = e.w().create<explosion>(e.x, e.y);
  x->ref = e.id();
}

void switch_lever(world& w, int column, int row) {
  if (lever* l = dynamic_cast<lever*>(element_at(w, column, row))) l->thrown();
  for (g_gameobj* e : w.each<g_gameobj>(true)) {
    if (e->tie_column() == column && e->tie_row() == row) {
      e->start_moving();
      w.create<square_fx>(e->x, e->y);
    }
  }
  play_sfx(w, "snd_lever");
}

void release_exit(world& w) {
  const gamegrid* gg = w.first<gamegrid>(true);
  if (!gg) return;
  const g_gameobj* rec = w.get<g_gameobj>(gg->receiver);
  if (!rec) return;
  const int cx = rec->column(), cy = rec->row();
  // Elements already exploding are skipped, so a repeated call gives none of them a second
  // explosion.
  for (g_gameobj* e : w.each<g_gameobj>(true)) {
    if (e->tie_column() == cx && e->tie_row() == cy && !e->exploding) explode(*e);
  }
}

}  // namespace vm::game
