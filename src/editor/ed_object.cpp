// Editor elements are dragged cell to cell, dropped only on free cells and deleted off the board.
#include "editor/ed_object.h"

#include <cmath>

#include "content/level_codec.h"
#include "editor/ed_edbitbox.h"
#include "editor/ed_levelbox.h"
#include "editor/ed_ops.h"
#include "editor/editor.h"
#include "platform/art.h"
#include "platform/gfx.h"
#include "platform/numbers.h"
#include "platform/world.h"

namespace vm::editor {

namespace {

bool is_teleport(int type) { return type >= 19 && type <= 23; }
// Mirrors and doors spin their picture; every other type turns it by quarters.
bool spins(int type) { return type == 1 || type == 5 || type == 6; }

// Whether an element other than `self` stands at the point.
bool taken(const world& w, const ed_object& self, double x, double y) {
  // Suspended elements count too. Exact comparison works because elements on the board sit on
  // computed cell centres. The palette is passed over.
  for (const ed_object* o : w.each<ed_object>(true))
    if (o != &self && !o->Adam && o->x == x && o->y == y) return true;
  return false;
}

// The cell a press names, as a link byte.
int cell_link(double px, double py) {
  // A press at (200, 300) gives column 168 / 64 = 2 and row 204 / 64 = 3. editor::draw_gui reads
  // the link back with the column in the low four bits and the row in the next four.
  return game::tie_of(int(idiv(px - 32, 64)), int(idiv(py - 96, 64)));
}

}  // namespace

void ed_object::create() {
  depth = 100;
  frame_speed = 0;
  sprite = type_picture(type);
}

int ed_object::column() const { return int(idiv(x - 32, 64)); }
int ed_object::row() const { return int(idiv(y - 96, 64)); }

void ed_object::step() {
  if (selected && !Adam) {
    const pointer_state& p = w().pointer();
    // Letting go of the pointer ends a refusal, so the next press can drag again.
    if (!p.held) press_refused_ = false;
    if (p.held && p.y >= 96 && !press_refused_) {
      if (on_board(p.x, p.y)) {
        // Snaps the pointer to the centre of its cell: (200, 300) gives 64 * 3 = 192 and 64 * 4 +
        // 64 = 320, the centre of column 2, row 3. When that cell is taken, the element waits in
        // the last place it had.
        const double cx = 64 * idiv(p.x + 32, 64);
        const double cy = 64 * idiv(p.y - 32, 64) + 64;
        if (!taken(w(), *this, cx, cy)) {
          x = cx;
          y = cy;
        }
      } else {
        // Off the board the element follows the pointer unsnapped, which leaves its centre outside
        // on_board, and that is what global_release tests to delete it.
        x = p.x;
        y = p.y;
      }
    }
  }

  // The picture follows the type and bytes every frame.
  sprite = type_picture(type);
  const int frames = type_frames(type);
  const bool forward = (byte[1] & 1) != 0;
  const bool backward = (byte[1] & 2) != 0;
  // Teleports share one picture and differ by frame: type 21 shows frame 2. Their byte 0 is held
  // at 0, so the angle below is 0 as well.
  if (is_teleport(type)) {
    byte[0] = 0;
    frame = type - 19;
    frame_speed = 0;
  } else {
    // Bit 0 wins when both turning bits are set. With neither, the picture stands still on the
    // frame byte 0 names.
    frame_speed = forward ? 0.5 : backward ? -0.5 : 0;
    if (frame_speed == 0) frame = wrap(byte[0], frames);
  }
  // Here byte 0 counts quarter turns, so 2 gives 180 degrees. A larger value, such as 200 typed
  // into the byte box, is reset to 0 in the element itself.
  if (!spins(type) && (forward || backward)) {
    if (byte[0] > 3) byte[0] = 0;
    angle = 90.0 * byte[0];
  } else {
    angle = 0;
  }
}

void ed_object::press() {
  editor* ed = editor_of(w());
  if (!ed) return;
  if (Adam) {
    copy_from_palette();
    return;
  }
  if (w().exists<ed_levelbox>()) return;
  if (selected) {
    // Pressing the selected element itself with the link tool armed removes its link.
    if (ed_b_tie* tie = armed_tie(w())) {
      byte[2] = game::no_tie;
      tie->armed = false;
    }
    return;
  }
  select_on_board(w().pointer().x, w().pointer().y);
}

// The copy starts on the palette, above the board. It is selected at once, so step() drags it
// while the pointer is held; let go before reaching the board, it is deleted by global_release.
void ed_object::copy_from_palette() {
  editor* ed = editor_of(w());
  ed_object* copy = w().create<ed_object>(x, y);
  copy->type = type;
  copy->byte = byte;
  copy->frame = frame;
  copy->angle = angle;
  copy->sprite = sprite;
  copy->Adam = 0;
  copy->selected = 1;
  if (ed_object* before = ed->selection(); before && before != this) before->selected = 0;
  ed->selected_item = copy->id();
}

void ed_object::select_on_board(double px, double py) {
  editor* ed = editor_of(w());
  ed_object* before = ed->selection();
  // The link goes to the element selected until now, so it must be written before the selection
  // moves to this one.
  if (ed_b_tie* tie = armed_tie(w()); tie && before && !before->Adam) {
    before->byte[2] = cell_link(px, py);
    tie->armed = false;
  }
  if (before) before->selected = 0;
  refresh_into_boxes(w(), *this);
  boxes_into_palette(w());
  selected = 1;
  ed->selected_item = id();
  // This may change byte 1, so the palette takes the bytes only afterwards. From then on, new
  // copies repeat the element selected last.
  ed_transfer_bitfield(*this);
  if (ed_object* pal = ed->palette()) {
    pal->frame = frame;
    pal->byte = byte;
    pal->type = type;
  }
}

void ed_object::global_press() {
  if (!selected || Adam) return;
  editor* ed = editor_of(w());
  if (!ed || w().exists<ed_levelbox>()) return;
  const pointer_state& p = w().pointer();
  // A press on the element itself is left to press(), and one in the top bar keeps the selection,
  // so that its boxes can still edit it.
  if (std::abs(p.x - x) <= 32 && std::abs(p.y - y) <= 32) return;
  if (p.y <= 96) return;
  if (ed_b_tie* tie = armed_tie(w())) {
    // Outside the board a link byte would name no cell: the press waits for one that does.
    if (!on_board(p.x, p.y)) {
      // Without this mark step() would drag the element to the pointer, and letting go there would
      // delete it.
      press_refused_ = true;
      return;
    }
    byte[2] = cell_link(p.x, p.y);
    tie->armed = false;
  }
  ed->select_palette();
  if (ed_object* pal = ed->palette()) pal->byte[2] = game::no_tie;
}

void ed_object::global_release() {
  press_refused_ = false;
  if (!selected || Adam || on_board(x, y)) return;
  if (editor* ed = editor_of(w()))
    if (ed_object* pal = ed->palette()) refresh_into_boxes(w(), *pal);
  destroy();
}

// Hands the selection back to the palette, so selected_item does not keep the id of an element
// that is gone. Removing an unselected element changes nothing.
void ed_object::removed() {
  editor* ed = editor_of(w());
  if (!ed || Adam || ed->selected_item != id()) return;
  ed->selected_item = ed->palette_item;
  if (ed_object* pal = ed->palette()) ed_transfer_bitfield(*pal);
}

void ed_object::draw_look(gfx& g, double scale, colour t, double a) const {
  g.sprite(sprite, frame, x, y, scale, scale, angle, t, a);
  if (type != 3) return;
  // The switch's symbol goes from cyan at strength 0 to red at 255.
  const picture_id symbol = art_registry::get().picture("el_switch_symbol");
  const colour strength{std::uint8_t(byte[3]), std::uint8_t(255 - byte[3]),
                        std::uint8_t(255 - byte[3])};
  // The dark pass of draw() asks for black, which must replace the strength colour or the symbol
  // would be drawn bright again.
  g.sprite(symbol, 0, x, y, scale, scale, 0, t == c_black ? c_black : strength, a);
}

void ed_object::draw(gfx& g) {
  // Bit 2 of byte 1 shows the element at half size over a hole, darkened by a faint black copy.
  if ((byte[1] & 4) == 0) {
    draw_look(g, 1, c_white, 1);
    return;
  }
  g.sprite(art_registry::get().picture("board_hole"), 0, x, y);
  draw_look(g, 0.5, c_white, 1);
  draw_look(g, 0.5, c_black, 0.2);
}

}  // namespace vm::editor
