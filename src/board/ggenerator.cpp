// The generator's look; the glitches it spawns are their own kind.
#include "board/ggenerator.h"

namespace vm::game {

void ggenerator::refresh() {
  sprite = art_registry::get().picture("el_ggenerator");
  frame_speed = 0.5;
}

}  // namespace vm::game
