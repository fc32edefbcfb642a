// Many switches exploding together make one sound: only an explosion started while no other
// one's sound timer runs plays it.
#include "board/explosion.h"

#include "content/globals.h"
#include "content/sound.h"
#include "platform/gfx.h"
#include "platform/world.h"

namespace vm::game {

// Advances only in draw(), so an explosion that is not drawn neither removes its element nor ends.
// The first draw destroys the element, later ones stretch the cross, then thin it with particle
// bursts until it destroys itself.
void explosion::create() {
  depth = -50;
  long_ = 10;
  width = 1;
  bool any_timer = false;
  for (const explosion* other : w().each<explosion>(true)) {
    if (other != this && other->sound_timer > 0) any_timer = true;
  }
  if (!any_timer) {
    play_sfx(w(), "snd_explosion");
    sound_timer = 2;
  }
}

void explosion::draw(gfx& g) {
  // Set to 2 at creation, the timer reaches 0 in the second draw; an explosion created after that
  // can sound again.
  if (sound_timer > 0) --sound_timer;
  const blend_mode was = g.state().blend;
  g.set_blend(blend_mode::additive);
  g.line(x - long_, y, x + long_, y, width, c_cyan, c_cyan, 0.4);
  g.line(x, y - long_, x, y + long_, width, c_cyan, c_cyan, 0.4);
  g.set_blend(was);

  if (ref != no_entity) {
    if (entity* e = w().find(ref)) e->destroy();
    ref = no_entity;
  }
  // Five draws take long_ from 10 to 1010 and width from 1 to 21; six more take width down to -3,
  // which ends it.
  if (long_ < 1000) {
    long_ += 200;
    if (width < 32) width += 4;
  } else {
    width -= 4;
    globals& gl = glob(w());
    if (gl.parts_system && gl.particle1 >= 0) {
      random_stream& rng = w().deco_random();
      for (int i = 0; i < 3; ++i) {
        gl.parts_system->burst(gl.particle1, x + rng.random_range(-10, 10),
                               y + rng.random_range(-10, 10), 3);
      }
    }
  }
  if (width <= 0.5) destroy();
}

}  // namespace vm::game
