// The small shared operations on numbers, bit maps, texts and angles that every screen uses.
#pragma once

#include <string>

#include "platform/entity.h"
#include "platform/gfx.h"
#include "platform/kv_map.h"

namespace vm {
class world;
}

namespace vm::game {

// Upper-case hexadecimal, two digits a byte, most significant first ("01", "0F", "0100");
// anything that counts as false gives "00".
std::string dec_to_hex(double n);
// Reads hexadecimal of any case; the empty text is 0 and any other character makes it -1.
double hex_to_dec(const std::string& s);
// Bit p of n; for negative n the inverse of bit p of -n.
double bit_get(double n, double p);
double bit_set(double n, double p, double on);
double bit_toggle(double n, double p);
// Set bits of n, 0 for n <= 0.
double active_bit_counter(double n);
// Fills s from the left with repeats of pad to exactly len characters, then keeps the
// first len characters.
std::string string_lpad(const std::string& s, int len, const std::string& pad);
// Adds 1 to the number under key (missing counts as 0) and returns the new value.
double map_inc_value(kv_map& map, const std::string& key);
// Puts c in place of spaces so that no line is wider than width in the current font.
std::string string_width_wrap(const gfx& g, const std::string& text, double width, char c);
// a - b in degrees, brought into -180 <= d < 180.
double angle_diff(double a, double b);
// Removes the entity when it exists; a negative id does nothing.
void destroy_if_exists(world& w, entity_id id);

}  // namespace vm::game
