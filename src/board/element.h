// What every board element shares: its record, sinking and rising, its cell and its look.
#pragma once

#include <array>

#include "board/beam.h"
#include "content/level_codec.h"
#include "platform/entity.h"
#include "platform/world.h"

namespace vm::game {

// The type codes of the level string (stored as code + 1).
enum type_code : int {
  tc_emitter = 0,
  tc_mirror = 1,
  tc_receiver = 2,
  tc_switch = 3,
  tc_mine = 4,
  tc_adoor = 5,
  tc_rdoor = 6,
  tc_rtile_4 = 7,
  tc_rtile_3 = 8,
  tc_rtile_2I = 9,
  tc_rtile_2X = 10,
  tc_rtile_1 = 11,
  tc_atile_4 = 12,
  tc_atile_3 = 13,
  tc_atile_2I = 14,
  tc_atile_2X = 15,
  tc_atile_1 = 16,
  tc_random = 17,
  tc_lever = 18,
  tc_teleport_0 = 19,
  tc_teleport_4 = 23,
  tc_ggenerator = 24,
};

inline constexpr double depth_up = 50;

class g_gameobj : public entity {
 public:
  int code = 0;
  std::array<double, 4> byte{};
  double depth_ = 0;    // 50 up, 0 sunk
  double depth_ch = 0;  // sink or rise step a frame
  double exploding = 0;
  int mask = 0;  // solid quarters

  void create() override;
  void step() override;
  void removed() override;
  void draw(gfx& g) override;

  // The kind's set-up from its record, run once by the loader.
  virtual void refresh() {}
  // Walls and the reflecting door are solid where their mask says.
  virtual bool solid_kind() const { return false; }
  // Emitters and receivers turn their picture by their facing; the others draw unturned.
  virtual bool turns_picture() const { return false; }
  // Picture drawn under the common look (the switch adds its symbol over it).
  virtual void draw_extra(gfx& g, double scale, bool up) {
    (void)g;
    (void)scale;
    (void)up;
  }

  bool inactive() const;  // bit 2 of byte[1]: sunk into the board
  // Starts sinking when up, rising when sunk; a second start on the way changes nothing.
  void start_moving() { depth_ch = 10; }
  // Up, active and still: the beam acts on it and it can be selected.
  bool fully_up() const { return !inactive() && depth_ == depth_up; }
  int column() const;
  int row() const;
  // The tied cell's column and row (15, 15 for none).
  int tie_column() const { return int(byte[2]) & 15; }
  int tie_row() const { return (int(byte[2]) >> 4) & 15; }
  // Board coordinates of the cell centre.
  double board_x() const;
  double board_y() const;
};

// The element in a cell of the world's `grid`, or null.
g_gameobj* element_at(const world& w, int column, int row);
// The board as the beam sees it now, from the world's `grid`.
beam_board board_view(const world& w);

}  // namespace vm::game
