// A type button starts a fresh palette element of the next type: default bytes, frame 0.
#include "editor/g_ed_bt.h"

#include "art/editor_art.h"
#include "editor/ed_object.h"
#include "editor/ed_ops.h"
#include "editor/editor.h"
#include "platform/numbers.h"
#include "platform/world.h"

namespace vm::editor {

int step_type(int type, int step) { return int(wrap(type + step, 25)); }

void g_ed_bt::create() {
  sprite = art_registry::get().picture(art::ed_arrow);
  frame = 0;
  frame_speed = 0;
  depth = -110;
}

void ed_b_next::create() {
  g_ed_bt::create();
  frame = 1;
}

void g_ed_bt::press() {
  editor* ed = editor_of(w());
  ed_object* pal = ed ? ed->palette() : nullptr;
  if (!pal) return;
  pal->type = step_type(pal->type, type_step());
  ed->select_palette();
  pal->byte = {0, 0, 255, 0};
  ed_transfer_bitfield(*pal);
  pal->frame = 0;
  pal->sprite = type_picture(pal->type);
}

}  // namespace vm::editor
