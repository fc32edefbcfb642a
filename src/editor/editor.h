// The level editor's scene: its set-up, the board canvas and grid, the selection marker.
#pragma once

#include <string>

#include "platform/entity.h"
#include "platform/gfx.h"
#include "platform/world.h"

namespace vm::editor {

class ed_object;

class editor final : public entity {
 public:
  int bytes_per_obj = 4;  // the "bytes" of levels.dat, written back unchanged
  int level_number = 0;   // the highest level number of levels.dat
  entity_id palette_item = no_entity;
  entity_id selected_item = no_entity;  // the palette whenever no board element is selected
  canvas_id board = no_canvas;
  // Why the last write of levels.dat failed; empty after one that worked.
  std::string write_failure;
  // The last level number entered for LOAD.
  int last_load = 0;

  void create() override;
  void draw(gfx& g) override;
  void draw_gui(gfx& g) override;
  void key(int code) override;
  void removed() override;

  ed_object* palette() const;
  ed_object* selection() const;
  // Deselects the board element being edited and makes the palette the selection.
  void select_palette();

 private:
  void render_board(gfx& g);
};

// The scene's editor entity; null outside the editor.
editor* editor_of(const world& w);
// The edited level: the game's global `level`.
int edited_level(const world& w);

// The editor scene's start: the trial run of a TEST is over, and the editor is set up.
void start_editor_scene(world& w);

}  // namespace vm::editor
