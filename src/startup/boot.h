// The start-up: the boot scene's `init` entity and everything it sets up once per run.
#pragma once

#include "platform/entity.h"
#include "platform/world.h"

namespace vm::game {

// How this world's run starts, from the command line.
struct startup_options {
  int start_level = -1;  // straight into play on this global level, skipping splash and menu
  bool editor = false;   // the development mode: straight into the level editor
};
startup_options& start_options(world& w);
// What the boot leaves for the layers above.
struct boot_results {
  // The heartbeat trace's shift to the right for the wide layout; 0 until the boot sets it.
  double heartbeat_shift = 0;
};
boot_results& boot_state(world& w);
// Selects a global level with the pack, robot and level of the first pack that names it;
// false (and nothing selected but the level) when no pack does.
bool select_global_level(world& w, int level);

// The body of the start-up: settings, globals, inventory, goods, progress store, message
// table, every pack opened, the screenshot key.
void define_globals(world& w);
// The online services' addresses: the build's, or the settings file's "SERVICES" overrides.
void read_service_addresses(world& w);
// The display margin for a display of W x H device pixels: 0 for 4:3 up to 171 for 16:9.
double display_margin(double W, double H);
// Fits every scene to the display.
void configure_view(world& w);
// The particle system's three kinds.
void set_particles(world& w);

class init final : public entity {
 public:
  void create() override;
  void draw(gfx& g) override;
};

}  // namespace vm::game
