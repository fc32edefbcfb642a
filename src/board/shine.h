// The winning shine: a white glint that runs along the beam, jumping across teleports.
#pragma once

#include <cstddef>
#include <vector>

#include "platform/entity.h"
#include "platform/path.h"

namespace vm::game {

struct ray_point;

class shine final : public entity {
 public:
  std::vector<path> paths;  // one per stretch of drawn beam, in scene coordinates
  std::size_t current = 0;  // the path being run

  static constexpr double speed = 32;

  void create() override;
  void path_end() override;
  void draw(gfx& g) override;
};

// The beam's points (board coordinates) as the shine's paths: a teleport arrival starts
// a new one.
std::vector<path> shine_paths(const std::vector<ray_point>& points, point origin);

}  // namespace vm::game
