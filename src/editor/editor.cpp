// The editor opens on the last level of levels.dat; its Escape and back keys end the application.
#include "editor/editor.h"

#include "content/content_files.h"
#include "content/globals.h"
#include "editor/ed_commands.h"
#include "editor/ed_object.h"
#include "editor/ed_ops.h"
#include "editor/ed_textbox.h"
#include "editor/ed_verdict.h"
#include "editor/g_ed_bt.h"
#include "editor/level.h"
#include "platform/input.h"
#include "progress/trial.h"

namespace vm::editor {

namespace {

// These must agree with on_board and the cell centres: 15 columns of 64 make 960, ending at x =
// 992, and 9 rows make 576, ending at y = 672.
constexpr double board_left = 32;
constexpr double board_top = 96;
constexpr int board_w = 960;
constexpr int board_h = 576;

void grid_lines(gfx& g, double left, double top) {
  for (int j = 0; j <= 9; ++j)
    g.line(left, top + 64 * j, left + board_w - 1, top + 64 * j, 1, c_white, c_white, 1);
  for (int i = 0; i <= 15; ++i)
    g.line(left + 64 * i, top, left + 64 * i, top + board_h - 1, 1, c_white, c_white, 1);
}

}  // namespace

editor* editor_of(const world& w) { return w.first<editor>(true); }

int edited_level(const world& w) { return int(game::glob(w).level); }

void start_editor_scene(world& w) {
  // Back from a trial: what it changed in memory goes back as it was.
  game::end_trial(w);
  w.create<editor>(0, 0);
}

// Elements are held by id and looked up on each use, so callers must be ready for null.
ed_object* editor::palette() const { return w().get<ed_object>(palette_item); }
ed_object* editor::selection() const { return w().get<ed_object>(selected_item); }

// Only selected_item marks the palette as selected. Its own flag is left alone, since dragging and
// global presses skip the palette anyway.
void editor::select_palette() {
  if (ed_object* s = selection(); s && !s->Adam) s->selected = 0;
  selected_item = palette_item;
  if (ed_object* pal = palette()) ed_transfer_bitfield(*pal);
}

void editor::create() {
  // Greater depths lie further back, so the board is drawn behind its elements, which have depth
  // 100.
  depth = 1000;
  world& wd = w();
  bytes_per_obj = game::levels_bytes(wd.places);
  level_number = game::levels_highest(wd.places);
  ed_load_level(wd, level_number);

  ed_object* pal = wd.create<ed_object>(144, 48);
  pal->Adam = 1;
  palette_item = pal->id();
  wd.create<ed_b_prev>(56, 48);
  wd.create<ed_b_next>(232, 48);
  selected_item = palette_item;
  // The byte boxes do not exist yet, so this only settles the palette's flags; the refresh after
  // their creation fills them in.
  ed_transfer_bitfield(*pal);

  wd.create<level>(1023, 767);
  wd.create<ed_verdict>(1023, 767);
  render_board(wd.g());

  const double places[4][2] = {{360, 16}, {360, 70}, {432, 16}, {432, 70}};
  for (int k = 0; k < 4; ++k) {
    ed_textbox* box = wd.create<ed_textbox>(places[k][0], places[k][1]);
    // The final digit is what ties the box to its byte, through ed_textbox::byte_index.
    box->my_title = "Byte " + std::to_string(k);
  }
  refresh_into_boxes(wd, *pal);

  wd.create<ed_b_edit>(766, 48);
  wd.create<ed_b_level>(838, 48);
  wd.create<ed_b_test>(910, 48);
}

void editor::render_board(gfx& g) {
  // Called on every draw, so a canvas that no longer exists is made again. If creation fails,
  // draw() still shows the grid lines.
  if (g.canvas_exists(board)) return;
  board = g.canvas_create(board_w, board_h);
  if (board == no_canvas) return;
  g.canvas_target(board);
  g.canvas_clear(c_black, 1);
  grid_lines(g, 0, 0);
  g.canvas_reset();
}

void editor::draw(gfx& g) {
  render_board(g);
  if (g.canvas_exists(board)) g.canvas_draw(board, board_left, board_top);
  grid_lines(g, board_left, board_top);
}

void editor::draw_gui(gfx& g) {
  // The selection marker goes over everything the scene drew.
  const ed_object* s = selection();
  if (!s || s->suspended()) return;
  g.rectangle(s->x - 32, s->y - 32, s->x + 32, s->y + 32, true, c_red, 1);
  // The palette shows no link, and 255 means the element has none.
  if (s->Adam || s->byte[2] == 255) return;
  // Link 50 is column 50 & 15 = 2 and row 50 >> 4 = 3, so the marked cell has its top left corner
  // at (160, 288).
  const double cx = (s->byte[2] & 15) * 64 + 32;
  const double cy = ((s->byte[2] >> 4) & 15) * 64 + 96;
  g.rectangle(cx, cy, cx + 64, cy + 64, false, c_cyan, 0.3);
  g.rectangle(cx, cy, cx + 64, cy + 64, true, c_cyan, 1);
}

void editor::key(int code) {
  if (code == key_escape || code == key_back) w().svc().sys->end_game();
}

void editor::removed() {
  if (board != no_canvas) w().g().canvas_free(board);
}

}  // namespace vm::editor
