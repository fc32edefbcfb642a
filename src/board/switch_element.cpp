// A switch's symbol shows its strength: red while strong, a cyan glow once worn out; a ring round
// it empties as it wears, so the strength is told by more than the hue.
#include "board/switch_element.h"

#include <algorithm>
#include <cmath>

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

namespace {

// A band of the ring between two radii, from the top turning clockwise through `sweep` degrees.
void ring_band(gfx& g, double x, double y, double r0, double r1, double sweep, colour c,
               double alpha) {
  if (sweep <= 0) return;
  const int pieces = 1 + int(sweep / 7.5);
  g.primitive_begin(primitive_kind::triangle_strip);
  for (int i = 0; i <= pieces; ++i) {
    const double a = deg_to_rad(90 - sweep * i / pieces);
    g.vertex(x + r1 * std::cos(a), y - r1 * std::sin(a), c, alpha);
    g.vertex(x + r0 * std::cos(a), y - r0 * std::sin(a), c, alpha);
  }
  g.primitive_end();
}

}  // namespace

void switch_::draw_strength_ring(gfx& g, double scale) const {
  // Full at the strongest a switch is made (255), as the symbol's hue is.
  const double left = std::clamp(byte[3], 0.0, 255.0) / 255;
  ring_band(g, x, y, 21.5 * scale, 24.5 * scale, 360, colour{20, 28, 36}, 0.9);
  ring_band(g, x, y, 21.5 * scale, 24.5 * scale, 360 * left, colour{225, 245, 255}, 1);
}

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
    draw_strength_ring(g, 1);
  } else {
    g.sprite(symbol, 0, x, y, scale, scale, 0, t, 1);
    g.sprite(symbol, 0, x, y, scale, scale, 0, c_black, 0.2);
    draw_strength_ring(g, scale);
  }
}

}  // namespace vm::game
