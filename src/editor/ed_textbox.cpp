// A byte box asks for its byte through the world's integer prompt; a cancel changes nothing.
#include "editor/ed_textbox.h"

#include <algorithm>
#include <cctype>

#include "editor/ed_object.h"
#include "platform/gfx.h"
#include "platform/world.h"
#include "ui/draw_kit.h"

namespace vm::editor {

namespace {

// The box is as large as the widest text a byte could need.
constexpr const char* widest = "0256";
// Smallest size of the box. draw() widens it if the font needs more, while the hit box keeps to
// these numbers plus the one pixel outline.
constexpr double box_w = 36;
constexpr double box_h = 16;

}  // namespace

void ed_textbox::create() {
  depth = -110;
  use_hit_box = true;
  hit_box = {-1, -1, box_w + 2, box_h + 2};
}

// "Byte 2" gives 2, and the default blank title gives -1. The cast is needed because isdigit is
// undefined for negative char values.
int ed_textbox::byte_index() const {
  if (my_title.empty() || !std::isdigit(static_cast<unsigned char>(my_title.back()))) return -1;
  return my_title.back() - '0';
}

ed_textbox* byte_box(const world& w, int k) {
  for (ed_textbox* b : w.each<ed_textbox>(true))
    if (b->byte_index() == k) return b;
  return nullptr;
}

void ed_textbox::press() {
  // While a prompt is pending, further presses are ignored, so a box has one question open at a
  // time.
  if (dialog < 0) dialog = w().ask_integer(my_title, my_value);
}

void ed_textbox::async(const async_event& ev) {
  if (ev.from != async_event::source::prompt || ev.id != dialog) return;
  // Cleared before the status is looked at, so that a cancelled prompt also lets the box ask
  // again.
  dialog = -1;
  if (ev.status != 1) return;
  // 300 becomes 255 and -5 becomes 0.
  my_value = int(std::clamp(ev.value, 0.0, 255.0));
  const int k = byte_index();
  if (k < 0) return;
  // The palette takes the value along with the selected element, so later copies carry it too.
  for (ed_object* o : w().each<ed_object>(true))
    if (o->selected || o->Adam) o->byte[std::size_t(k)] = my_value;
}

void ed_textbox::draw(gfx& g) {
  g.set_font(font_role::editor_small);
  const double tw = std::max(box_w, g.text_width(widest));
  const double th = std::max(box_h, g.text_height(widest));
  g.rectangle(x - 1, y - 1, x + tw + 1, y + th + 1, true, c_black, 1);
  g.rectangle(x, y, x + tw, y + th, false, c_white, 1);
  g.set_halign(halign::center);
  g.set_valign(valign::middle);
  g.set_colour(c_black);
  g.set_alpha(1);
  g.text(x + tw / 2, y + th / 2, std::to_string(my_value));
  // The title hangs from its bottom left corner, just above the box.
  g.set_halign(halign::left);
  g.set_valign(valign::bottom);
  game::text_sourronded(g, x, y - 1, my_title, c_white);
}

}  // namespace vm::editor
