// Glitch generators stay out of the grid; inactive switches count like the others.
#include "board/gamegrid.h"

#include "board/controller.h"
#include "board/element.h"
#include "board/geometry.h"
#include "board/ggenerator.h"
#include "board/receiver.h"
#include "board/switch_element.h"
#include "content/globals.h"
#include "platform/world.h"

namespace vm::game {

void gamegrid::create() {
  globals& g = glob(w());
  for (auto& column : g.grid) column.fill(0);
  double switches = 0;
  g.selected = no_entity;
  g.glitches_gen = 0;
  receiver = no_entity;
  for (g_gameobj* e : w().each<g_gameobj>(true)) {
    if (const auto* gen = dynamic_cast<ggenerator*>(e)) {
      g.glitches_gen += 2 + gen->byte[3];
      continue;
    }
    const int cx = e->column(), cy = e->row();
    if (cx >= 0 && cx < board_columns && cy >= 0 && cy < board_rows) {
      g.grid[std::size_t(cx)][std::size_t(cy)] = e->id();
    }
    if (dynamic_cast<switch_*>(e)) switches += 1;
    if (dynamic_cast<vm::game::receiver*>(e)) receiver = e->id();
  }
  init_switchs = switches;
  // The count of switches standing is the controller's.
  if (board_controller* c = controller(w())) c->set_switches(switches);
  depth = 1000;
}

}  // namespace vm::game
