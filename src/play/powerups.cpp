// The time and nitro effects run under any panel; the nanobots wait for the pause panel to go.
#include "play/powerups.h"

#include "content/globals.h"
#include "content/sound.h"
#include "platform/gfx.h"
#include "platform/world.h"
#include "play/game_gui.h"
#include "progress/achievements.h"
#include "progress/inventory.h"

namespace vm::game {

// Decides whether a power-up may be used and carries out its use. execute_powerup takes one from
// the inventory, leaves a flash with the item's icon at the caller's position and hands the item
// to the controller, if there is one, to start the effect. The flash then runs by itself, fading a
// step with each draw until it destroys itself.
bool powerup_usable(int number, const game_gui& ctrl, double meter, double seconds) {
  switch (number) {
    case powerup_time:
      // Landing exactly on the limit is allowed: with 120 seconds to add, a clock at 120 passes
      // and one at 121 does not.
      return !(ctrl.time + seconds > powerup_clock_most || ctrl.power_up_time > 0);
    case powerup_nitro:
      return !(meter < 8 || ctrl.power_up_nitro > 0);
    case powerup_nanobots:
      return !(glob(ctrl.w()).switchs == 0 || ctrl.power_up_nanobots > 0);
    default:
      return false;
  }
}

void execute_powerup(entity& from, const std::string& item) {
  globals& g = glob(from.w());
  g.inventory.set(item, g.inventory.number(item, 0) - 1);
  save_inventory(from.w());
  achievement_do(from.w(), 12);
  std::string icon;
  for (const good& row : goods()) {
    if (row.item == item) icon = row.icon;
  }
  gp_powup_deployed* flash = from.w().create<gp_powup_deployed>(from.x, from.y);
  flash->icon = art_registry::get().picture(icon);
  if (game_gui* ctrl = the_game_gui(from.w())) ctrl->start_power_up(item);
}

void gp_powup_deployed::create() {
  depth = -1100;
  alpha_ = 0.5;
}

void gp_powup_deployed::draw(gfx& g) {
  const blend_mode was = g.state().blend;
  g.set_blend(blend_mode::additive);
  // The scale grows as alpha falls: 7 at the starting 0.5, 13 at 0.25.
  const double s = 1 + 3 / alpha_;
  g.sprite(icon, 0, x, y, s, s, 0, c_white, alpha_);
  g.set_blend(was);
  alpha_ -= 0.025;
  if (alpha_ <= 1e-9) destroy();  // twenty frames, whatever the rounding of the steps
}

}  // namespace vm::game
