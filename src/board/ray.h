// The beam: walked afresh from the emitter every frame, drawn as a glowing line.
#pragma once

#include <cstddef>
#include <vector>

#include "board/beam.h"
#include "platform/entity.h"

namespace vm::game {

// The overload meter after one walk: raised by an overloaded frame (three times as much on a
// mine), capped at 255, then lowered by a clear frame without contact; it moves only while the
// attempt is live. `raised` is the value before the cap, which the overload sound's pitch follows.
struct meter_change {
  double raised = 0;
  double after = 0;
};
meter_change meter_after_walk(double load_level, const beam_walk_result& walk, bool active);

// The most points of the beam drawn in a frame; the walk itself is never cut.
inline constexpr std::size_t most_drawn_beam_points = 512;

class ray final : public entity {
 public:
  // The direction of the beam in degrees (the entity's own angle is not drawn).
  std::vector<ray_point> ray_coords;
  bool ready = false;
  bool overload = false;
  bool contact = false;
  double load_level = 0;
  entity_id controller_id = no_entity;  // the controller found by the last trace
  beam_walk_result last_walk;           // this frame's walk, with what it met
  meter_change last_meter;              // what this frame's walk did to the meter

  void create() override;
  void step() override;
  void draw(gfx& g) override;

  // One whole trace: the walk over the board as it stands, the meter, then what the walk met
  // handed to the controller.
  void trace();
  // Appends a point unless it would draw a segment a second time (then: overload).
  void add_ray_point(double x, double y, int flag);
  // The meter is the ray's own: nitro asks it to drain, never below empty. True when the
  // drain went past empty.
  bool drain(double amount);
};

}  // namespace vm::game
