// The editor's controls are plain plates: a tool for designers, drawn to be read, not admired.
#include "art/editor_art.h"

#include "art/shapes.h"
#include "platform/art.h"

namespace vm::art {
namespace {

constexpr colour plate_dark{14, 30, 40};
constexpr colour plate_rim{60, 200, 220};

void paint_button(image& img, int) {
  const field body = rect_f(1, 1, 63, 39, 7);
  fill(img, body, plate_dark);
  stroke(img, body, 0, 2, plate_rim);
  // A light top edge so a plate turned half round reads as pressed in.
  img.line(8, 4, 56, 4, 1.5, colour{150, 240, 250}, 0.8);
}

void paint_arrow(image& img, int frame) {
  fill(img, circle_f(24, 24, 22), plate_dark);
  stroke(img, circle_f(24, 24, 22), 0, 2, plate_rim);
  const double s = frame == 0 ? -1 : 1;
  img.fill_polygon({{24 + 10 * s, 24}, {24 - 7 * s, 12}, {24 - 7 * s, 36}}, colour{190, 250, 255});
}

void paint_check(image& img, int) {
  const field body = rect_f(0, 0, 150, 24, 4);
  fill(img, body, colour{226, 232, 236});
  stroke(img, body, 0, 1, colour{150, 160, 170});
}

}  // namespace

void register_editor_art() {
  auto& reg = art_registry::get();
  reg.add_picture({ed_button, 64, 40, 32, 20, 1, paint_button});
  reg.add_picture({ed_arrow, 48, 48, 24, 24, 2, paint_arrow});
  reg.add_picture({ed_check, 150, 24, 0, 0, 1, paint_check});
}

}  // namespace vm::art
