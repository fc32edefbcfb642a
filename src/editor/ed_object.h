// An element on the editor's board, or the palette element new elements are copied from.
#pragma once

#include <array>

#include "platform/entity.h"

namespace vm::editor {

// Centre of the editor cell (column, row); the board's top-left corner is (32, 96).
inline constexpr double cell_centre_x(int column) { return 64 + 64 * column; }
inline constexpr double cell_centre_y(int row) { return 128 + 64 * row; }
// Whether a scene point lies on the editor's 15 by 9 board.
inline constexpr bool on_board(double x, double y) {
  return x >= 32 && x < 992 && y >= 96 && y < 672;
}

class ed_object final : public entity {
 public:
  int type = 0;  // type code 0 to 24; the level string stores it plus 1
  std::array<int, 4> byte{0, 0, 255, 0};
  int selected = 0;  // 1 for the board element being edited
  int Adam = 0;      // 1 only for the palette element

  void create() override;
  void step() override;
  void press() override;
  void global_press() override;
  void global_release() override;
  void draw(gfx& g) override;
  void removed() override;

  // Column and row of a board element's cell.
  int column() const;
  int row() const;

 private:
  // A press the armed link tool refused: the element stays put until the pointer is let go.
  bool press_refused_ = false;

  void copy_from_palette();
  void select_on_board(double px, double py);
  void draw_look(gfx& g, double scale, colour tint, double a) const;
};

}  // namespace vm::editor
