// The heart monitor along the bottom of the HUD: pulses that quicken as the clock runs down.
#pragma once

#include "platform/entity.h"
#include "platform/gfx.h"
#include "platform/path.h"
#include "platform/ribbon.h"
#include "platform/world.h"

namespace vm::game {

// The pulses run just behind the HUD frame (the controller, at depth -10, draws it), which
// shows them through its heartbeat slot only.
inline constexpr double depth_heartbeat = -9;
// The flat stretches of the heartbeat trace.
inline constexpr double heartbeat_baseline = 742;

// The world's trace the pulses follow, in scene coordinates: the narrow layout's trace moved
// right by the shift the boot set.
const path& heartbeat_path(world& w);

class guiheart final : public entity {
 public:
  double cycles = 0;   // frames since the last pulse
  double my_time = 0;  // the controller's time, followed until the beam connects

  void step() override;
  void draw(gfx& g) override { (void)g; }
};

// One pulse running along the heartbeat trace with a green ribbon behind it.
class heartbeat final : public entity {
 public:
  double b_speed = 7;     // px a frame on the flat stretches; twice that over the spikes
  double trail = 16;      // frames the trail still lives once the trace has ended
  double path_ended = 0;  // 1 once the end of the trace is reached

  void create() override;
  void path_end() override;
  void draw(gfx& g) override;
  void removed() override;

  const ribbon_trail& ribbon() const { return ribbon_; }

 private:
  ribbon_trail ribbon_{16};
};

}  // namespace vm::game
