// The live background: cells behind the board that swell and turn red as the clock runs out.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/entity.h"
#include "platform/gfx.h"

namespace vm::game {

// The cells are painted together into a canvas of the view's size, over the black the frame
// starts from, and the canvas is what each frame draws: scaling and tinting fifty cells costs
// a software renderer more than the rest of the frame. The canvas is painted again when the
// tint, the cells' look, the view or the set of cells changes, and with each breath step: the
// cells swell every frame, the picture follows them every `breath_frames` frames. On a frame
// nobody will see, the cells' looks are noted but not painted: the next frame that is seen
// paints what was noted, so its picture is the one a run painting every step shows. Over the
// cells goes the controller's still HUD (the frame, the top bar's numbers, the score), painted
// again when it changes, over the cells as they were noted: a seen frame is then one copy of
// the canvas and the pieces that move.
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

  // Whether this frame's picture of the background holds the controller's still HUD, which
  // the controller then leaves out of its own drawing.
  bool holds_still_hud() const;

 private:
  struct painting {
    colour tint;
    int frame = 0;
    double view_x = 0, view_y = 0, view_w = 0, view_h = 0;
    std::size_t cells = 0;
    std::int64_t breath = -1;
    bool operator==(const painting&) const = default;
  };
  struct cell_look {
    picture_id sprite;
    double x, y, size_w, size_h;
  };
  canvas_id canvas_ = no_canvas;
  painting painted_;  // what the canvas holds, or is to hold once `stale_` is painted
  std::vector<cell_look> looks_;
  bool stale_ = false;
  std::uint64_t hud_look_ = 0;   // the still HUD's look as the canvas holds it
  std::int64_t hud_frame_ = -1;  // the last frame whose picture held the still HUD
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
  // Draws a cell as it looked once.
  static void paint(gfx& g, picture_id sprite, double x, double y, double size_w, double size_h,
                    int picture_frame, colour tint);

  // The look of the level within its robot: three that follow one another.
  static int picture_frame(double level_selected_rel);
};

}  // namespace vm::game
