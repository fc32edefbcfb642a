// A switch's symbol shows its strength: red while strong, a cyan glow once worn out.
#include "board/switch_element.h"

#include <algorithm>

#include "content/globals.h"
#include "platform/gfx.h"

namespace vm::game {

void switch_::answer_beam(const beam_cell&, beam_walk& b) {
  if (!b.centred) return;
  b.add_point(b.px, b.py, 1);
  b.set_ready();
  b.event(beam_event_kind::switch_hit);
}

void switch_::refresh() { sprite = art_registry::get().picture("el_switch"); }

void switch_::removed() {
  g_gameobj::removed();
  glob(w()).score += 30;
}

void switch_::draw_extra(gfx& g, double scale, bool up) {
  const picture_id symbol = art_registry::get().picture("el_switch_symbol");
  const double strength = std::clamp(byte[3], 0.0, 255.0);
  const colour t{std::uint8_t(strength), std::uint8_t(255 - strength),
                 std::uint8_t(255 - strength)};
  if (up) {
    g.sprite(symbol, 0, x, y, 1, 1, 0, t, 1);
    g.sprite(symbol, 0, x, y, 1, 1, 0, c_red, strength / 255);
    const blend_mode was = g.state().blend;
    g.set_blend(blend_mode::additive);
    g.sprite(symbol, 1, x, y, 1, 1, 0, c_white, 1 - strength / 255);
    g.set_blend(was);
  } else {
    g.sprite(symbol, 0, x, y, scale, scale, 0, t, 1);
    g.sprite(symbol, 0, x, y, scale, scale, 0, c_black, 0.2);
  }
}

}  // namespace vm::game
