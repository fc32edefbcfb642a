// Board geometry: cells and quarters, the sixteen beam steps, reflection, and bounce lines.
#pragma once

#include "board/beam_board.h"
#include "platform/geometry.h"
#include "platform/world.h"

namespace vm::game {

inline constexpr double cell_size = 64;

// The board's top-left corner in the scene: (202, 96) in play, (32, 96) in the editor.
point board_origin(const world& w);

// The step vector of a direction: whole numbers from -2 to 2.
int angle_modx(double d);
int angle_mody(double d);
// d - 180, plus 360 when negative.
double angle_neg(double d);
// 2r - d brought into 0 <= result < 360.
double angle_reflection(double d, double r);

// Quarter bits: 1 top-left, 2 top-right, 4 bottom-left, 8 bottom-right.
int quarter_bit(double x, double y);
// 1 when the board point lies in a solid quarter of a wall or reflecting door.
int subtile_at(const beam_board& board, double x, double y);
// The line a beam at (x, y) moving in d bounces off: 0, 45, 90, 135, 180, or -1 for none.
double get_refl_angle(const beam_board& board, double x, double y, double d);
// The bounce line from the probe sum p for direction d (steps 3 to 5 of the rule above).
double refl_line_from_probes(int p, double d);

}  // namespace vm::game
