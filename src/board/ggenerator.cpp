// The cap is shared by every generator of the level, so two generators fill it together;
// a sunk or rising generator spawns nothing.
#include "board/ggenerator.h"

#include "board/controller.h"
#include "board/glitch.h"
#include "content/globals.h"
#include "platform/numbers.h"
#include "platform/world.h"

namespace vm::game {

void ggenerator::refresh() {
  sprite = art_registry::get().picture("el_ggenerator");
  frame_speed = 0.5;
}

void ggenerator::step() {
  g_gameobj::step();
  world& wd = w();
  if (depth_ != depth_up) return;
  const board_controller* c = controller(wd);
  if (!c || !truthy(c->active) || truthy(c->connected)) return;
  if (wd.count<glitch>(true) >= glob(w()).glitches_gen) return;
  // The draw comes last so that it is only taken on frames that could spawn.
  if (wd.play_random().irandom(1000) < 4) wd.create<glitch>(x, y);
}

}  // namespace vm::game
