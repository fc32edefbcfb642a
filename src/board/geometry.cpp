// Walls are made of quarter cells; the four diagonal probes decide which line the beam meets.
#include "board/geometry.h"

#include "platform/numbers.h"

namespace vm::game {
namespace {

// Turns a beam direction into a pixel step, and the solid quarters around a point into the line it
// bounces off. Directions are indexed in steps of 22.5 degrees with y growing downward, so 90
// gives (0, -2). get_refl_angle() probes the board, and angle_reflection() mirrors the direction
// in the line found.
constexpr int step_x[16] = {2, 2, 2, 1, 0, -1, -2, -2, -2, -2, -2, -1, 0, 1, 2, 2};
constexpr int step_y[16] = {0, -1, -2, -2, -2, -2, -2, -1, 0, 1, 2, 2, 2, 2, 2, 1};
constexpr double line_of[16] = {-1, 45,  135, 180, 135, 90,  45, 45,
                                45, 135, 90,  135, 0,   135, 45, -1};

int step_index(double d) { return int(wrap(d, 360) / 22.5); }

}  // namespace

point board_origin(const world& w) {
  if (w.scene_name() == "editor") return {32, 96};
  return {202, 96};
}

int angle_modx(double d) { return step_x[step_index(d)]; }
int angle_mody(double d) { return step_y[step_index(d)]; }

double angle_neg(double d) {
  const double n = d - 180;
  return n < 0 ? n + 360 : n;
}

double angle_reflection(double d, double r) {
  // Kept from 0 to below 360 so that callers can compare it with angle_neg(): direction 0 off a
  // line at 90 gives 180, straight back.
  double out = 2 * r - d;
  while (out < 0) out += 360;
  while (out >= 360) out -= 360;
  return out;
}

int quarter_bit(double x, double y) {
  const bool right = imod(x, 64) > 32;
  const bool bottom = imod(y, 64) > 32;
  // Top left is 1, top right 2, bottom left 4, bottom right 8; an offset of exactly 32 counts as
  // left or top.
  return (bottom ? 4 : 1) << (right ? 1 : 0);
}

int subtile_at(const beam_board& board, double x, double y) {
  const int cx = int(idiv(x, 64));
  const int cy = int(idiv(y, 64));
  if (cx < 0 || cx >= board_columns || cy < 0 || cy >= board_rows) return 0;
  return (board.at(cx, cy).solid & quarter_bit(x, y)) ? 1 : 0;
}

double refl_line_from_probes(int p, double d) {
  // Along an axis a full side decides: 7 becomes 3, a level line, where the table alone would give
  // 45. A lone corner gives -1, no bounce.
  if (d == 90 || d == 270) {
    if ((p & 3) == 3) p = 3;
    if ((p & 12) == 12) p = 12;
    if (p != 3 && p != 12) return -1;
  } else if (d == 0 || d == 180) {
    if ((p & 5) == 5) p = 5;
    if ((p & 10) == 10) p = 10;
    if (p != 5 && p != 10) return -1;
  }
  return line_of[p & 15];
}

double get_refl_angle(const beam_board& board, double x, double y, double d) {
  // The look-ahead point must be solid, but the four probes surround the current position.
  if (!subtile_at(board, x + angle_modx(d), y + angle_mody(d))) return -1;
  int p = 0;
  if (subtile_at(board, x - 2, y - 2)) p += 1;
  if (subtile_at(board, x + 2, y - 2)) p += 2;
  if (subtile_at(board, x - 2, y + 2)) p += 4;
  if (subtile_at(board, x + 2, y + 2)) p += 8;
  return refl_line_from_probes(p, d);
}

}  // namespace vm::game
