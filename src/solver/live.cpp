// Every element is read in the order the level made it, so the state steps in the world's order;
// the ray steps right after the emitter that made it, as it does in the playground.
#include "solver/live.h"

#include "board/controller.h"
#include "board/doors.h"
#include "board/element.h"
#include "board/ggenerator.h"
#include "board/lever.h"
#include "board/mirror.h"
#include "board/ray.h"
#include "board/rotate_but.h"
#include "content/globals.h"
#include "platform/numbers.h"

namespace vm::solver {

using namespace vm::game;

sim_state live_state(const world& w) {
  sim_state s;
  s.grid.fill(-1);
  const globals& g = glob(w);
  std::vector<entity_id> ids;
  for (const g_gameobj* e : w.each<g_gameobj>(true)) {
    if (dynamic_cast<const ggenerator*>(e)) continue;  // its glitches are left out
    const int c = e->column(), r = e->row();
    if (c < 0 || c >= board_columns || r < 0 || r >= board_rows) continue;
    sim_element x;
    x.code = std::int8_t(e->code);
    x.cell = std::uint8_t(cell_index(c, r));
    x.tie = std::uint8_t(int(e->byte[2]) & 0xFF);
    x.exploding = truthy(e->exploding);
    x.inactive = e->inactive();
    x.depth = std::int8_t(e->depth_);
    x.depth_ch = std::int8_t(e->depth_ch);
    x.angle = e->angle;
    x.solid = std::uint8_t(e->solid_kind() ? e->mask : 0);
    if (const auto* m = dynamic_cast<const mirror*>(e)) {
      x.position = m->position;
      x.turning_rate = m->turning_rate;
    } else if (const auto* d = dynamic_cast<const door*>(e)) {
      x.position = d->position;
      x.turning_rate = d->turning_rate;
    } else if (const auto* l = dynamic_cast<const lever*>(e)) {
      x.touche = truthy(l->touche);
      x.touch_timer = std::int8_t(l->timers[lever::touch_timer]);
      x.lever_frame = std::int8_t(l->frame);
    }
    if (e->code == tc_switch) x.strength = int(e->byte[3]);
    const int index = int(s.el.size());
    if (e->code == tc_emitter && s.emitter < 0) {
      s.emitter = index;
      s.emitter_x = c * 64.0 + 32;
      s.emitter_y = r * 64.0 + 32;
    }
    s.el.push_back(x);
    ids.push_back(e->id());
  }
  // The grid as the world holds it: a cell names the element standing there, if any.
  for (int c = 0; c < board_columns; ++c) {
    for (int r = 0; r < board_rows; ++r) {
      const entity_id id = g.grid[std::size_t(c)][std::size_t(r)];
      for (std::size_t i = 0; i < ids.size(); ++i) {
        if (ids[i] == id && id > 0) s.grid[std::size_t(cell_index(c, r))] = std::int16_t(i);
      }
    }
  }
  // The receiver whose cell the exit is tied to: the last one made, as the cell index keeps it.
  for (std::size_t i = 0; i < s.el.size(); ++i) {
    if (s.el[i].code == tc_receiver) s.receiver = int(i);
  }
  s.switchs = int(g.switchs);
  for (std::size_t i = 0; i < ids.size(); ++i) {
    if (ids[i] == g.selected) s.selected = int(i);
  }
  if (const ray* r = w.first<ray>(true)) {
    s.ray_angle = r->angle;
    s.ray_contact = r->contact;
    s.load_level = r->load_level;
  }
  if (const board_controller* c = controller(w)) {
    s.active = truthy(c->active);
    s.connected = truthy(c->connected);
    s.time = int(c->time);
    s.clock_timer = c->timers[0];
  }
  for (const rotate_but* b : w.each<rotate_but>(true)) {
    s.counter[b->direction() > 0 ? 0 : 1] = b->counter;
  }
  return s;
}

}  // namespace vm::solver
