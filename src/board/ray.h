// The beam: traced afresh from the emitter every frame, drawn as a glowing line.
#pragma once

#include <vector>

#include "platform/entity.h"

namespace vm::game {

struct ray_point {
  double x = 0;
  double y = 0;
  int flag = 1;  // 1 reached by a drawn segment, 0 the arrival of a teleport jump
  bool operator==(const ray_point&) const = default;
};

class ray final : public entity {
 public:
  // The direction of the beam in degrees (the entity's own angle is not drawn).
  std::vector<ray_point> ray_coords;
  bool ready = false;
  bool overload = false;
  bool contact = false;
  double load_level = 0;
  entity_id controller_id = no_entity;  // the controller found by the last trace

  // A trace that passes this many steps is caught in a loop the point test cannot see
  // (teleports alone) and counts as an overload.
  static constexpr int max_passes = 2048;

  void create() override;
  void step() override;
  void draw(gfx& g) override;

  // One whole trace, with its effects on the board and the meter.
  void trace();
  // Appends a point unless it would draw a segment a second time (then: overload).
  void add_ray_point(double x, double y, int flag);

 private:
  void update_meter(bool met_random);
};

}  // namespace vm::game
