// Doors: let the beam through only along their channel; the reflecting one bounces it.
#pragma once

#include "board/element.h"

namespace vm::game {

class door : public g_gameobj {
 public:
  double position = 0;      // picture frame; angle = position x 22.5
  double turning_rate = 0;  // positions a frame

  void step() override;
  // The frames of its picture, which are its positions.
  double frames() const;
  // The beam's direction, taken modulo 180, lies within 11.25 degrees of the door's angle.
  bool aligned(double beam) const { return door_aligned(beam, angle); }
  static bool door_aligned(double beam, double door_angle);

 protected:
  void set_up(const char* picture);
};

class adoor final : public door {
 public:
  void refresh() override { set_up("el_adoor"); }
  // Passes a beam along its channel and absorbs every other.
  static void answer_beam(const beam_cell& self, beam_walk& beam);
};

class rdoor final : public door {
 public:
  void refresh() override { set_up("el_rdoor"); }
  bool solid_kind() const override { return true; }
  // Passes a beam along its channel and bounces every other as a full wall would.
  static void answer_beam(const beam_cell& self, beam_walk& beam);
};

}  // namespace vm::game
