// The curtain that opens on the board at the start of an attempt and closes over it at the end.
#pragma once

#include <array>
#include <string>

#include "platform/entity.h"
#include "platform/gfx.h"

namespace vm::game {

// The curtain lies in front of the board and the HUD; its gears just in front of it.
inline constexpr double depth_curtain = -500;
inline constexpr double depth_curtain_gear = -501;

class courtain final : public entity {
 public:
  double direction_ = 0;  // set right after creation: 1 opens, -1 closes; 0 waits
  double offset = 0;      // px of each half from the centre
  // px a frame that offset moves; speeds up to 40. (`step` itself is the frame handler.)
  double step_ = 10;
  double init = 0;  // 1 once the gears exist and the sound has played
  // The scene a closing curtain opens; empty: the menu, or the editor a designer's trial came from.
  std::string next_scene;

  void create() override;
  void step() override;
  void draw(gfx& g) override;
  void removed() override;

 private:
  void start_moving();
  void place_gears();
  void opened();
  std::array<entity_id, 6> gears_{no_entity, no_entity, no_entity, no_entity, no_entity, no_entity};
};

// Makes a curtain that opens (direction 1) or closes (direction -1).
courtain* create_courtain(world& w, double direction);

}  // namespace vm::game
