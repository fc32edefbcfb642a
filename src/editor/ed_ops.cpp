// The flag rules by type, turning, and the byte boxes mirrored to and from the elements.
#include "editor/ed_ops.h"

#include <string>

#include "content/content_files.h"
#include "content/globals.h"
#include "content/level_codec.h"
#include "editor/ed_bit.h"
#include "editor/ed_textbox.h"
#include "editor/editor.h"
#include "platform/art.h"
#include "platform/gfx.h"
#include "platform/numbers.h"

namespace vm::editor {

namespace {

// Indexed by type code, so the order must not change. The five teleport types, 19 to 23, repeat
// one name, and ed_object::step picks the frame that tells them apart.
const char* const type_names[game::element_type_count] = {
    "el_emitter",  "el_mirror",   "el_receiver", "el_switch",   "el_mine",
    "el_adoor",    "el_rdoor",    "el_rtile_4",  "el_rtile_3",  "el_rtile_2I",
    "el_rtile_2X", "el_rtile_1",  "el_atile_4",  "el_atile_3",  "el_atile_2I",
    "el_atile_2X", "el_atile_1",  "el_random",   "el_lever",    "el_teleport",
    "el_teleport", "el_teleport", "el_teleport", "el_teleport", "el_ggenerator"};

// Types whose byte 0 is a quarter turn: they always turn by themselves.
bool always_turns(int type) {
  return type == 2 || type == 3 || type == 4 || type == 17 || (type >= 19 && type <= 23);
}
bool never_turns(int type) { return (type >= 7 && type <= 16) || type == 18; }

}  // namespace

picture_id type_picture(int type) {
  if (type < 0 || type >= game::element_type_count) return no_picture;
  return art_registry::get().picture(type_names[type]);
}

// A type without a picture counts as one frame, which keeps the range passed to wrap() from being
// zero.
int type_frames(int type) {
  const picture_def* p = gfx::picture_info(type_picture(type));
  return p ? p->frames : 1;
}

// Types 1, 5, 6 and 24 may choose all three bits, type 0 none, and the rest only bit 2. This must
// agree with forced_flags, or a check box would offer a bit that is then overwritten.
flag_rule flag_rule_of(int type) {
  if (type == 0) return {};
  if (always_turns(type) || never_turns(type)) return {{false, false, true}};
  return {{true, true, true}};
}

// Type 0 turns 6 into 1, a type that always turns makes 5 of it, and one that never turns makes 4.
// Bits above the third pass through unchanged.
int forced_flags(int type, int byte1) {
  if (type == 0) return (byte1 | 1) & ~6;
  if (always_turns(type)) return (byte1 | 1) & ~2;
  if (never_turns(type)) return byte1 & ~3;
  return byte1;
}

void ed_bit_activation_sw(world& w, int byte, int bit, bool state) {
  for (ed_bit* b : w.each<ed_bit>(true))
    if (b->byte == byte && b->bit == bit) b->active = state ? 1 : 0;
}

void refresh_into_boxes(world& w, const ed_object& e) {
  for (int k = 0; k < 4; ++k)
    if (ed_textbox* box = byte_box(w, k)) box->my_value = e.byte[std::size_t(k)];
}

// Bytes whose box does not exist keep the palette's own value.
void boxes_into_palette(world& w) {
  const editor* ed = editor_of(w);
  ed_object* pal = ed ? ed->palette() : nullptr;
  if (!pal) return;
  for (int k = 0; k < 4; ++k)
    if (const ed_textbox* box = byte_box(w, k)) pal->byte[std::size_t(k)] = box->my_value;
}

void ed_transfer_bitfield(ed_object& e) {
  world& w = e.w();
  // Byte 1 is forced first, so that the byte boxes and check boxes filled below show the corrected
  // value.
  e.byte[1] = forced_flags(e.type, e.byte[1]);
  const flag_rule rule = flag_rule_of(e.type);
  for (int bit = 0; bit < 3; ++bit) ed_bit_activation_sw(w, 1, bit, rule.open[bit]);
  refresh_into_boxes(w, e);
  // Each check box shows its own bit: with byte 1 at 5, the boxes for bits 0 and 2 are on and the
  // one for bit 1 is off.
  for (ed_bit* b : w.each<ed_bit>(true)) b->value = (e.byte[std::size_t(b->byte)] >> b->bit) & 1;
}

void ed_rotate_object(ed_object& e, int step) {
  const int turned = e.byte[0] + step;
  // With either turning bit set there are four positions, so a step of +1 from 3 gives 0 and one
  // of -1 from 0 gives 3.
  if ((e.byte[1] & 3) != 0) {
    e.byte[0] = int(wrap(turned, 4));
    return;
  }
  e.byte[0] = int(wrap(turned, type_frames(e.type)));
  e.frame = e.byte[0];
}

void ed_load_level(world& w, int n) {
  game::glob(w).level = n;
  ed_parse_level(w, game::level_string(w.places, n));
}

void ed_parse_level(world& w, const std::string& level_string) {
  // If the selected element is among those destroyed, ed_object::removed returns the selection to
  // the palette.
  for (ed_object* o : w.each<ed_object>(true))
    if (!o->Adam) o->destroy();
  for (const game::element_record& r : game::read_level(level_string).records) {
    ed_object* o = w.create<ed_object>(cell_centre_x(r.column), cell_centre_y(r.row));
    o->type = r.code;
    // Bytes are taken as the string has them; forced_flags is applied to an element only when it
    // passes through ed_transfer_bitfield, as on selection.
    for (std::size_t b = 0; b < 4; ++b) o->byte[b] = r.bytes[b];
    o->sprite = type_picture(o->type);
  }
}

}  // namespace vm::editor
