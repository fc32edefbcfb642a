// The editor's operations on its elements: flag rules, turning, the byte boxes, loading levels.
#pragma once

#include <string>

#include "editor/ed_object.h"
#include "platform/world.h"

namespace vm::editor {

// Forces byte 1 to what the element's type allows, enables the flag check boxes that type may
// change, refreshes the element into the byte boxes and shows its bits in the check boxes.
void ed_transfer_bitfield(ed_object& e);
// Which of bits 0, 1 and 2 of byte 1 a type may choose for itself.
struct flag_rule {
  bool open[3] = {false, false, false};
};
flag_rule flag_rule_of(int type);
// Byte 1 as a type forces it.
int forced_flags(int type, int byte1);

// Turns byte 0 one step (+1 or -1): by quarter turns while the element turns by itself,
// otherwise through its picture's frames.
void ed_rotate_object(ed_object& e, int step);
// The number of frames of a type's picture.
int type_frames(int type);
// The picture of a type.
picture_id type_picture(int type);

// Enables or disables the flag check box of that byte and bit.
void ed_bit_activation_sw(world& w, int byte, int bit, bool state);
// Copies the element's four bytes into the byte boxes.
void refresh_into_boxes(world& w, const ed_object& e);
// The palette takes the values the byte boxes show.
void boxes_into_palette(world& w);

// Sets the edited level and builds its board from levels.dat (empty when missing).
void ed_load_level(world& w, int n);
// Clears the board (the palette stays) and makes an element for every record of the string.
void ed_parse_level(world& w, const std::string& level_string);

}  // namespace vm::editor
