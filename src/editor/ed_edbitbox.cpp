// The flag box covers the byte boxes and the command bar; the palette and board stay usable.
#include "editor/ed_edbitbox.h"

#include "editor/ed_bit.h"
#include "editor/ed_commands.h"
#include "editor/ed_object.h"
#include "editor/ed_ops.h"
#include "editor/editor.h"
#include "platform/gfx.h"
#include "platform/world.h"

namespace vm::editor {

// Builds the flag box and its tools, which work on the editor's selection. Opening it suspends the
// region beneath, makes the check boxes, hands the selection to ed_transfer_bitfield and then adds
// the buttons. Rotation acts at once, while the link button only arms itself and is found again
// through armed_tie.
ed_b_tie* armed_tie(const world& w) {
  for (ed_b_tie* t : w.each<ed_b_tie>())
    if (t->armed) return t;
  return nullptr;
}

void rotate_selection(world& w, int step) {
  editor* ed = editor_of(w);
  if (!ed) return;
  ed_object* sel = ed->selection();
  ed_object* pal = ed->palette();
  if (sel) ed_rotate_object(*sel, step);
  // An object that is both palette and selection is turned once; without the test a step of 1
  // would turn it twice.
  if (pal && pal != sel) ed_rotate_object(*pal, step);
}

void ed_edbitbox::create() {
  depth = -100;
  world& wd = w();
  // Comes before the check boxes and buttons are made, since they stand inside this same region.
  wd.suspend_region({300, 0, 1024, 92});
  const char* titles[3] = {"Giro auto +", "Giro auto -", "Inactivo"};
  for (int bit = 0; bit < 3; ++bit) {
    // The bit also picks the row: y is 8, 38 and 68.
    ed_bit* b = wd.create<ed_bit>(300, 8 + 30 * bit);
    b->byte = 1;
    b->bit = bit;
    b->title = titles[bit];
  }
  if (editor* ed = editor_of(wd))
    if (ed_object* s = ed->selection()) ed_transfer_bitfield(*s);
  wd.create<ed_b_tie>(766, 48);
  wd.create<ed_b_rot_av>(838, 48);
  wd.create<ed_b_rot_re>(910, 48);
  wd.create<ed_b_bck>(982, 48);
}

void ed_edbitbox::draw(gfx& g) {
  g.rectangle(x, y, x + 736, y + 96, false, c_white, 1);
  g.rectangle(x, y, x + 736, y + 96, true, c_black, 1);
}

void ed_b_tie::create() {
  g_ed_bt_text::create();
  title = "LINK";
}

void ed_b_tie::act() {
  const editor* ed = editor_of(w());
  const ed_object* s = ed ? ed->selection() : nullptr;
  // With no selection, or one whose Adam is set, the press leaves armed as it was.
  if (s && !s->Adam) armed = true;
}

void ed_b_tie::draw(gfx& g) {
  if (!armed) {
    g_ed_bt_text::draw(g);
    return;
  }
  g.sprite(sprite, 0, x, y, 1, 1, 180);
  draw_title(g);
  // Drawn after the title, so that the blue tint lies over the text as well.
  g.sprite(sprite, 0, x, y, 1, 1, 180, colour{0, 0, 255}, 0.5);
}

void ed_b_rot_av::create() {
  g_ed_bt_text::create();
  title = "ROT+";
}

void ed_b_rot_av::act() { rotate_selection(w(), 1); }

void ed_b_rot_re::create() {
  g_ed_bt_text::create();
  title = "ROT-";
}

void ed_b_rot_re::act() { rotate_selection(w(), -1); }

}  // namespace vm::editor
