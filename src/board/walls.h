// The ten wall kinds: reflecting and absorbing, in five shapes of quarter cells.
#pragma once

#include "board/element.h"

namespace vm::game {

enum class wall_shape { full, three_quarter, half, diagonal, quarter };

// The solid quarters of a shape in an orientation (0 to 3); 0 for any other orientation.
int wall_mask(wall_shape shape, double orientation);

class wall : public g_gameobj {
 public:
  virtual wall_shape shape() const = 0;
  virtual bool absorbing() const = 0;
  bool solid_kind() const override { return true; }
  void refresh() override;
  // A reflecting wall bounces the beam off the line its quarters make; straight back is an
  // overload. An absorbing one stops the beam where it would bounce.
  static void answer_reflecting(const beam_cell& self, beam_walk& beam);
  static void answer_absorbing(const beam_cell& self, beam_walk& beam);
};

template <wall_shape S, bool Absorbing>
class wall_kind final : public wall {
 public:
  wall_shape shape() const override { return S; }
  bool absorbing() const override { return Absorbing; }
};

using rtile_4 = wall_kind<wall_shape::full, false>;
using rtile_3 = wall_kind<wall_shape::three_quarter, false>;
using rtile_2I = wall_kind<wall_shape::half, false>;
using rtile_2X = wall_kind<wall_shape::diagonal, false>;
using rtile_1 = wall_kind<wall_shape::quarter, false>;
using atile_4 = wall_kind<wall_shape::full, true>;
using atile_3 = wall_kind<wall_shape::three_quarter, true>;
using atile_2I = wall_kind<wall_shape::half, true>;
using atile_2X = wall_kind<wall_shape::diagonal, true>;
using atile_1 = wall_kind<wall_shape::quarter, true>;

}  // namespace vm::game
