// Text buttons look pressed (their plate turned half round) while the pointer is held on them.
#include "editor/g_ed_bt_text.h"

#include <cmath>

#include "art/editor_art.h"
#include "platform/gfx.h"
#include "platform/world.h"
#include "ui/draw_kit.h"

namespace vm::editor {

void g_ed_bt_text::create() {
  sprite = art_registry::get().picture(art::ed_button);
  frame_speed = 0;
  depth = -110;
}

void g_ed_bt_text::press() { act(); }

bool g_ed_bt_text::held_on() const {
  const pointer_state& p = w().pointer();
  return p.held && std::abs(p.x - x) <= 32 && std::abs(p.y - y) <= 32;
}

void g_ed_bt_text::draw(gfx& g) {
  g.sprite(sprite, 0, x, y, 1, 1, held_on() ? 180 : 0);
  draw_title(g);
}

void g_ed_bt_text::draw_title(gfx& g) const {
  g.set_font(font_role::editor_small);
  g.set_halign(halign::center);
  g.set_valign(valign::middle);
  game::text_sourronded(g, x, y, title, c_white);
}

}  // namespace vm::editor
