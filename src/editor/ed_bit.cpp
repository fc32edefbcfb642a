// Auto-turn forward and backward exclude each other; a disabled box ignores presses.
#include "editor/ed_bit.h"

#include "art/editor_art.h"
#include "editor/ed_object.h"
#include "editor/ed_ops.h"
#include "editor/editor.h"
#include "platform/gfx.h"
#include "platform/world.h"

namespace vm::editor {

namespace {

// Draws a flag check box and carries its presses to the objects being edited. A press flips the
// box's value, clears its opposite where two exclude each other, then writes the boxes' bits into
// the editor's selection and palette object. The boxes' values, not the objects' bytes, decide the
// outcome.
constexpr colour grey{150, 150, 150};
constexpr colour blue{30, 60, 230};

void write_bit(ed_object& e, int byte, int bit, int value) {
  int& b = e.byte[std::size_t(byte)];
  // With bit 2 the mask is 4: a byte of 1 becomes 5 when set, and 5 becomes 1 when cleared.
  b = value ? (b | (1 << bit)) : (b & ~(1 << bit));
}

}  // namespace

void ed_bit::create() {
  sprite = art_registry::get().picture(art::ed_check);
  frame_speed = 0;
  depth = -110;
}

void ed_bit::press() {
  if (!active) return;
  value = value ? 0 : 1;
  // 1 - bit pairs bit 0 with bit 1; bit 2 has no opposite.
  if (value && byte == 1 && bit < 2) {
    for (ed_bit* other : w().each<ed_bit>())
      if (other->byte == 1 && other->bit == 1 - bit) other->value = 0;
  }
  editor* ed = editor_of(w());
  if (!ed) return;
  ed_object* sel = ed->selection();
  ed_object* pal = ed->palette();
  // Goes over the boxes rather than writing this one alone, because the opposite box may just have
  // been cleared and its bit must reach the objects too.
  for (const ed_bit* b : w().each<ed_bit>()) {
    if (sel) write_bit(*sel, b->byte, b->bit, b->value);
    if (pal && pal != sel) write_bit(*pal, b->byte, b->bit, b->value);
  }
  if (sel) refresh_into_boxes(w(), *sel);
}

void ed_bit::draw(gfx& g) {
  draw_self(g);
  const picture_def* p = gfx::picture_info(sprite);
  const double right = x + (p ? p->width : 150) - 2;
  const double bx = right - 20, by = y + 2;
  const colour edge = active ? c_black : grey;
  g.rectangle(bx, by, bx + 20, by + 19, false, c_white, 1);
  g.rectangle(bx, by, bx + 20, by + 19, true, edge, 1);
  if (value) {
    const colour mark = active ? blue : grey;
    g.line(bx, by, bx + 20, by + 19, 3, mark, mark, 1);
    g.line(bx + 20, by, bx, by + 19, 3, mark, mark, 1);
  }
  g.set_font(font_role::editor_small);
  g.set_halign(halign::left);
  g.set_valign(valign::top);
  g.set_colour(edge);
  g.set_alpha(1);
  g.text(x + 4, y + 4, title);
}

}  // namespace vm::editor
