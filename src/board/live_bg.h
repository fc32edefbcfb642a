// The live background: cells behind the board that swell and turn red as the clock runs out.
#pragma once

#include <cstdint>

#include "platform/entity.h"
#include "platform/gfx.h"

namespace vm::game {

// The cells are painted together into a canvas of the view's size, over the black the frame
// starts from, and the canvas is what each frame draws: scaling and tinting fifty cells costs
// a software renderer more than the rest of the frame. The canvas is painted again when the
// tint, the cells' look, the view or the set of cells changes, and with each breath step: the
// cells swell every frame, the picture follows them every `breath_frames` frames.
class live_bg final : public entity {
 public:
  static constexpr int breath_frames = 4;

  double beat_speed = 100;  // frames per unit of swelling; larger is slower
  colour color = c_cyan;    // the tint of every background cell
  double gb = 255;          // the green and blue share of the tint
  double r = 0;             // the red share

  void create() override;
  void step() override;
  void draw(gfx& g) override;
  void removed() override;

 private:
  struct painting {
    colour tint;
    int frame = 0;
    double view_x = 0, view_y = 0, view_w = 0, view_h = 0;
    std::size_t cells = 0;
    std::int64_t breath = -1;
    bool operator==(const painting&) const = default;
  };
  canvas_id canvas_ = no_canvas;
  painting painted_;
};

class backg_cell final : public entity {
 public:
  double size_w = 1;  // stretch factors, 1 to 1.12
  double size_h = 1;
  double g_w = 0;  // -1, 0 or 1: the current change of each factor
  double g_h = 0;
  entity_id bg = no_entity;  // the background that sets the tint and the pace

  void create() override;
  void step() override;
  // The background draws its cells into its canvas; a cell draws nothing of its own.
  void draw(gfx&) override {}
  // Draws the cell as it looks now.
  void paint(gfx& g, int picture_frame, colour tint) const;

  // The look of the level within its robot: three that follow one another.
  static int picture_frame(double level_selected_rel);
};

}  // namespace vm::game
