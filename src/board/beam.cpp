// The walk steps 16 pixels at a time and looks 4 pixels further ahead to find the cell it is
// about to enter; the element there answers the beam by its kind's rule.
#include "board/beam.h"

#include <cstdint>

#include "board/doors.h"
#include "board/emitter.h"
#include "board/geometry.h"
#include "board/lever.h"
#include "board/mine.h"
#include "board/mirror.h"
#include "board/random_mirror.h"
#include "board/receiver.h"
#include "board/switch_element.h"
#include "board/teleport.h"
#include "board/walls.h"
#include "platform/numbers.h"

namespace vm::game {
// The walk only ever stands on whole pixels: cell centres plus whole steps.
static bool centred(double x, double y) {
  return std::int64_t(x) % 64 == 32 && std::int64_t(y) % 64 == 32;
}

int beam_board::teleport_partner(int cell) const {
  const beam_cell& t = cells[std::size_t(cell)];
  int best = -1;
  for (int c = 0; c < board_cells; ++c) {
    const beam_cell& e = cells[std::size_t(c)];
    if (c == cell || e.code != t.code) continue;
    if (best < 0 || e.order > cells[std::size_t(best)].order) best = c;
  }
  return best;
}

bool add_beam_point(std::vector<ray_point>& points, double x, double y, int flag) {
  if (flag == 1 && !points.empty()) {
    const ray_point& last = points.back();
    for (std::size_t i = 1; i < points.size(); ++i) {
      const ray_point& earlier = points[i];
      const ray_point& before = points[i - 1];
      if (earlier.x == x && earlier.y == y && before.flag == 1 && before.x == last.x &&
          before.y == last.y) {
        return false;
      }
    }
  }
  points.push_back({x, y, flag});
  return true;
}

void beam_walk::add_point(double x, double y, int flag) {
  if (!add_beam_point(out_.points, x, y, flag)) {
    set_overload(overload_cause::repeated);
    return;
  }
  last_other_point_ = out_.points.size();
}

void beam_walk::set_overload(overload_cause why) {
  if (!out_.overload) out_.cause = why;
  out_.overload = true;
}

void beam_walk::teleport(int partner_cell) {
  // A jump from the same teleport in the same direction with nothing but teleports since runs
  // round for ever, and the segment test cannot see it (every segment starts at an arrival):
  // the walk ends at the arrival before, the loop drawn once.
  for (const jump& j : jumps_) {
    if (j.cell == cell && j.angle == out_.angle && j.at >= last_other_point_) {
      set_overload(overload_cause::teleport_loop);
      return;
    }
  }
  // The entry is drawn as any other point (a repeat overloads, and the jump still follows).
  if (!add_beam_point(out_.points, px, py, 1)) set_overload(overload_cause::repeated);
  jumps_.push_back({cell, out_.angle, out_.points.size()});
  if (partner_cell >= 0) {
    px = partner_cell % board_columns * 64 + 32;
    py = partner_cell / board_columns * 64 + 32;
  }
  out_.points.push_back({px, py, 0});
}

beam_rule beam_rule_of(int code) {
  switch (code) {
    case tc_emitter:
      return emitter::answer_beam;
    case tc_mirror:
      return mirror::answer_beam;
    case tc_receiver:
      return receiver::answer_beam;
    case tc_switch:
      return switch_::answer_beam;
    case tc_mine:
      return mine::answer_beam;
    case tc_adoor:
      return adoor::answer_beam;
    case tc_rdoor:
      return rdoor::answer_beam;
    case tc_rtile_4:
    case tc_rtile_3:
    case tc_rtile_2I:
    case tc_rtile_2X:
    case tc_rtile_1:
      return wall::answer_reflecting;
    case tc_atile_4:
    case tc_atile_3:
    case tc_atile_2I:
    case tc_atile_2X:
    case tc_atile_1:
      return wall::answer_absorbing;
    case tc_random:
      return random::answer_beam;
    case tc_lever:
      return lever::answer_beam;
    default:
      if (code >= tc_teleport_0 && code <= tc_teleport_4) return teleport::answer_beam;
      return nullptr;  // the glitch generator is never in the grid
  }
}

void beam_walk::run(int pass, double step_angle, std::vector<beam_checkpoint>* marks) {
  beam_walk_result& out = out_;
  for (; !out.ready && !out.overload; ++pass) {
    if (pass >= beam_max_passes) {
      set_overload(overload_cause::teleport_loop);
      break;
    }
    if (out.angle != step_angle) {
      step_angle = out.angle;
      sx = angle_modx(out.angle);
      sy = angle_mody(out.angle);
    }
    px += 16 * sx;
    py += 16 * sy;
    nx = px + 4 * sx;
    ny = py + 4 * sy;
    const int cx = int(nx) / 64, cy = int(ny) / 64;  // whole pixels: truncation is div
    if (cx < 0 || cx >= board_columns || cy < 0 || cy >= board_rows || px < 0 || py < 0) {
      out.ready = true;
      px += 96 * sx;
      py += 96 * sy;
      add_point(px, py, 1);
      break;
    }
    cell = cell_index(cx, cy);
    const beam_cell& e = board_.cells[std::size_t(cell)];
    if (e.code < 0) continue;
    out.consulted.set(std::size_t(cell));
    if (!e.up) continue;
    centred = vm::game::centred(px, py);
    if (marks && centred && e.code == tc_mirror) {
      bool first = true;
      for (const beam_checkpoint& m : *marks) first = first && m.cell != cell;
      if (first) {
        beam_checkpoint c;
        c.cell = cell;
        c.px = px;
        c.py = py;
        c.nx = nx;
        c.ny = ny;
        c.sx = sx;
        c.sy = sy;
        c.angle = out.angle;
        c.step_angle = step_angle;
        c.pass = pass;
        c.points = out.points.size();
        c.events = out.events.size();
        c.jumps = jumps_.size();
        c.last_other_point = last_other_point_;
        c.met_random = out.met_random;
        c.consulted = out.consulted;
        marks->push_back(c);
      }
    }
    if (const beam_rule rule = beam_rule_of(e.code)) rule(e, *this);
  }
}

void beam_walk::resume(const beam_checkpoint& at) {
  out_.points.resize(at.points);
  out_.events.resize(at.events);
  out_.consulted = at.consulted;
  out_.ready = out_.overload = out_.contact = false;
  out_.met_random = at.met_random;
  out_.cause = overload_cause::none;
  out_.angle = at.angle;
  jumps_.resize(at.jumps);
  last_other_point_ = at.last_other_point;
  px = at.px;
  py = at.py;
  nx = at.nx;
  ny = at.ny;
  sx = at.sx;
  sy = at.sy;
  cell = at.cell;
  centred = true;
}

void walk_beam(const beam_board& board, double emitter_x, double emitter_y, double angle,
               beam_walk_result& out, std::vector<beam_checkpoint>* marks) {
  out.points.clear();
  out.events.clear();
  out.consulted.reset();
  out.ready = out.overload = out.contact = out.met_random = false;
  out.cause = overload_cause::none;
  out.angle = angle;
  if (marks) marks->clear();
  beam_walk b(board, out);
  b.px = emitter_x;
  b.py = emitter_y;
  b.add_point(b.px + 8 * angle_modx(angle), b.py + 8 * angle_mody(angle), 1);
  b.sx = angle_modx(out.angle);
  b.sy = angle_mody(out.angle);
  b.run(0, out.angle, marks);
}

void walk_beam_from(const beam_board& board, const beam_checkpoint& at, beam_walk_result& out,
                    std::vector<beam_checkpoint>& marks) {
  // The checkpoints from this one on belong to the walk past the mirror, which changes.
  std::size_t keep = 0;
  while (keep < marks.size() && marks[keep].cell != at.cell) ++keep;
  const beam_checkpoint from = at;
  marks.resize(keep + 1);
  beam_walk b(board, out);
  b.resume(from);
  // The mirror answers with its new angle, and the walk goes on as the loop would.
  const beam_cell& e = board.cells[std::size_t(from.cell)];
  if (const beam_rule rule = beam_rule_of(e.code)) rule(e, b);
  b.run(from.pass + 1, from.step_angle, &marks);
}

}  // namespace vm::game
