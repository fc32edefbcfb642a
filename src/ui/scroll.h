// The scroll view: finger drags over a rectangle become two offsets, with a glide after letting go.
#pragma once

#include "platform/entity.h"
#include "platform/gfx.h"

namespace vm::game {

// Invisible: its owner draws its own content shifted by the offsets and clipped to the
// viewport, and reads a pointer at scene (px, py) as content point
// (px - x + x_offset, py - y + y_offset). Its position is the viewport's top-left corner.
// The owner sets `width`, `height`, the maximum of its axis and `ctrl` right after creating
// it, and removes it when it goes (the bar goes with it). Drags are measured in the
// display's own pixels; where a platform has none, they are scene pixels.
class scroll final : public entity {
 public:
  double width = 0;  // the viewport; initially from the position to the display's far edges
  double height = 0;
  double x_offset = 0;  // the content point shown at the viewport's top-left corner
  double y_offset = 0;
  double max_x_scroll = 0;  // 0 fixes the axis
  double max_y_scroll = 0;
  double scroll = 0;  // 1 while a drag is in progress
  double prevx = 0;   // raw pointer position at the previous drag frame
  double prevy = 0;
  double momentum = 0;  // glide speeds, whole pixels a frame
  double momentum2 = 0;
  double scrolldir = 0;  // 0 lowers the offset (the finger last moved right or down), 1 raises it
  double scrolldir2 = 0;
  double usemomentum = 1;
  double ctrl = 0;  // 1 gives the view a scroll bar
  entity_id my_ctrl = no_entity;

  void create() override;
  void step() override;
  void removed() override;

  // Inside the viewport, edges included.
  bool in_view(double px, double py) const;
};

// The scroll bar: a track with a thumb beside the viewport, whose length is the viewport's
// share of the content; dragging along it scrolls the view in proportion. Placed by its
// view at the viewport's corner every frame.
class scroll_ctrl final : public entity {
 public:
  entity_id scroll = no_entity;  // the view it serves
  double pressed = 0;            // 1 while the thumb is held
  double x_orig = 0;  // pointer (scene pixels) at the grab, or its latest x or y along a bar
  double y_orig = 0;
  double x_off = 0;  // the view's offsets at the grab
  double y_off = 0;
  double width = 0;  // thumb lengths, from the last drawing; 0 without that bar
  double height = 0;

  void step() override;
  void draw(gfx& g) override;
};

}  // namespace vm::game
