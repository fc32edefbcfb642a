// Sinking and rising take five frames of 10; a sunk element is drawn half size over its hole.
#include "board/element.h"

#include "board/geometry.h"
#include "content/globals.h"
#include "content/helpers.h"
#include "platform/gfx.h"
#include "platform/numbers.h"
#include "platform/world.h"

namespace vm::game {

// Keeps the state that sinking, drawing and the beam's snapshot share: depth_, its step depth_ch
// and bit 2 of byte[1]. start_moving() sets the step, step() applies it and flips the bit on
// arrival, and fully_up() is false all the way between. board_view() copies the outcome for the
// beam through the grid, whose entries removed() clears.
void g_gameobj::create() {
  byte = {0, 0, 0, 0};
  frame_speed = 0;
  depth_ = 0;
  depth_ch = 0;
  depth = 100;
  angle = 0;
  exploding = 0;
}

bool g_gameobj::inactive() const { return bit_get(byte[1], 2) == 1; }

int g_gameobj::column() const { return int(idiv(x - board_origin(w()).x, cell_size)); }
int g_gameobj::row() const { return int(idiv(y - board_origin(w()).y, cell_size)); }
double g_gameobj::board_x() const { return column() * cell_size + 32; }
double g_gameobj::board_y() const { return row() * cell_size + 32; }

void g_gameobj::step() {
  if (depth_ch == 0) return;
  // The bit keeps its old value during the move and so gives the direction: an active element goes
  // 50, 40, 30, 20, 10, 0 and turns inactive only at 0.
  if (inactive())
    depth_ += depth_ch;
  else
    depth_ -= depth_ch;
  if (depth_ <= 0 || depth_ >= depth_up) {
    depth_ = depth_ <= 0 ? 0 : depth_up;
    depth_ch = 0;
    byte[1] = bit_toggle(byte[1], 2);
  }
}

void g_gameobj::removed() {
  const int cx = column(), cy = row();
  // The cell is cleared only while it still holds this element's id, so another element entered
  // there since stays findable.
  if (cx >= 0 && cx < board_columns && cy >= 0 && cy < board_rows &&
      glob(w()).grid[std::size_t(cx)][std::size_t(cy)] == id()) {
    glob(w()).grid[std::size_t(cx)][std::size_t(cy)] = 0;
  }
}

void g_gameobj::draw(gfx& g) {
  const double turn = turns_picture() ? angle : 0;
  if (depth_ == depth_up) {
    g.sprite(sprite, frame, x, y, 1, 1, turn, tint, alpha);
    draw_extra(g, 1, true);
    return;
  }
  g.sprite(art_registry::get().picture("board_hole"), 0, x, y);
  // At depth_ 20 the scale is 0.7, and the tinted picture is 0.7 opaque over a black copy, so
  // sinking darkens it.
  const double s = 0.5 + depth_ / 100;
  g.sprite(sprite, frame, x, y, s, s, turn, c_black, 1);
  g.sprite(sprite, frame, x, y, s, s, turn, tint, 1 - (depth_up - depth_) / 100);
  draw_extra(g, s, false);
}

g_gameobj* element_at(const world& w, int column, int row) {
  if (column < 0 || column >= board_columns || row < 0 || row >= board_rows) return nullptr;
  const entity_id id = glob(w).grid[std::size_t(column)][std::size_t(row)];
  if (id <= 0) return nullptr;
  // The grid only ever holds elements (gamegrid enters nothing else), so no check of the
  // kind is needed; a removed element is no longer found at all.
  return static_cast<g_gameobj*>(w.find(id));
}

beam_board board_view(const world& w) {
  beam_board b;
  for (int c = 0; c < board_columns; ++c) {
    for (int r = 0; r < board_rows; ++r) {
      const entity_id id = glob(w).grid[std::size_t(c)][std::size_t(r)];
      if (id <= 0) continue;
      const auto* e = static_cast<const g_gameobj*>(w.find(id));
      if (!e) continue;
      beam_cell& cell = b.at(c, r);
      cell.code = std::int8_t(e->code);
      cell.up = e->fully_up();
      // Both door kinds set mask to 15, so an adoor's has to be dropped here, or the bounce probes
      // would meet it as a wall.
      cell.solid = std::uint8_t(e->solid_kind() ? e->mask : 0);
      cell.angle = e->angle;
      cell.order = e->id();
    }
  }
  return b;
}

}  // namespace vm::game
