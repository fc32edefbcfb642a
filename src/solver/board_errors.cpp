// A board's errors are found before any search: the records, the parts every level needs, and a
// beam that could run round through teleports alone for ever.
#include "solver/board_errors.h"

#include <algorithm>
#include <array>
#include <map>
#include <unordered_set>

#include "board/beam.h"
#include "board/element.h"
#include "board/geometry.h"
#include "solver/sim.h"

namespace vm::solver {
namespace {

using namespace vm::game;

// Where the beam could ever run, on a board where every mirror and random mirror may stand at
// any line, a door that turns may stand at any angle, and an element that can go (a switch, a
// sunk element, anything tied to a lever or to the receiver) may be there or gone: the teleports
// it could enter, and in which direction.
std::vector<std::pair<int, int>> reachable_teleport_entries(const sim_state& s) {
  // The board with everything there, for the walls' quarters and the teleports' partners.
  beam_board full;
  for (int c = 0; c < board_cells; ++c) {
    const int i = s.grid[std::size_t(c)];
    if (i < 0) continue;
    const sim_element& e = s.el[std::size_t(i)];
    beam_cell& cell = full.cells[std::size_t(c)];
    cell.code = e.code;
    cell.up = true;
    cell.solid = e.solid;
    cell.angle = e.angle;
    cell.order = i;
  }
  int receiver_tie = -1;
  if (s.receiver >= 0) {
    const sim_element& r = s.el[std::size_t(s.receiver)];
    receiver_tie = tie_of(r.column(), r.row());
  }
  auto tied_to_lever = [&](const sim_element& e) {
    if (e.tie == no_tie) return false;
    // A tie byte names a cell as column + 16 × row; one off the board ties to nothing.
    const int column = e.tie & 15, row = (e.tie >> 4) & 15;
    if (column >= board_columns || row >= board_rows) return false;
    const int at = s.grid[std::size_t(cell_index(column, row))];
    return at >= 0 && s.el[std::size_t(at)].code == tc_lever;
  };
  std::vector<std::pair<int, int>> entries;
  if (s.emitter < 0) return entries;
  auto key = [](double x, double y, double a) {
    return (std::int64_t(x + 4096) << 24) | (std::int64_t(y + 4096) << 8) | std::int64_t(a / 22.5);
  };
  struct beam_state {
    double x, y, angle;
  };
  std::vector<beam_state> todo{{s.emitter_x, s.emitter_y, s.ray_angle}};
  std::unordered_set<std::int64_t> visited;
  beam_walk_result scratch;
  auto visit = [&](const beam_state& b) {
    const std::int64_t k = key(b.x, b.y, b.angle);
    if (visited.insert(k).second) todo.push_back(b);
  };
  visited.insert(key(s.emitter_x, s.emitter_y, s.ray_angle));
  while (!todo.empty()) {
    const beam_state b = todo.back();
    todo.pop_back();
    const int sx = angle_modx(b.angle), sy = angle_mody(b.angle);
    const double px = b.x + 16 * sx, py = b.y + 16 * sy;
    const double nx = px + 4 * sx, ny = py + 4 * sy;
    const int cx = int(nx) / 64, cy = int(ny) / 64;
    if (cx < 0 || cx >= board_columns || cy < 0 || cy >= board_rows || px < 0 || py < 0) continue;
    const int c = cell_index(cx, cy);
    const int i = s.grid[std::size_t(c)];
    if (i < 0) {
      visit({px, py, b.angle});
      continue;
    }
    const sim_element& e = s.el[std::size_t(i)];
    const bool can_go = e.inactive || e.code == tc_switch || tied_to_lever(e) ||
                        (e.tie != no_tie && e.tie == receiver_tie);
    const bool can_stand = !e.inactive || tied_to_lever(e);
    if (can_go) visit({px, py, b.angle});
    if (!can_stand) continue;
    std::vector<double> angles{e.angle};
    const bool any_line = e.code == tc_mirror || e.code == tc_random ||
                          ((e.code == tc_adoor || e.code == tc_rdoor) && e.turning_rate != 0);
    if (any_line) {
      angles.clear();
      for (int k = 0; k < 16; ++k) angles.push_back(k * 11.25);
    }
    const bool centred = std::int64_t(px) % 64 == 32 && std::int64_t(py) % 64 == 32;
    if (e.code >= tc_teleport_0 && e.code <= tc_teleport_4 && centred) {
      entries.emplace_back(c, int(b.angle / 22.5));
    }
    const beam_rule rule = beam_rule_of(e.code);
    if (!rule) {
      visit({px, py, b.angle});
      continue;
    }
    for (const double a : angles) {
      beam_cell self = full.cells[std::size_t(c)];
      self.angle = a;
      scratch.points.clear();
      scratch.events.clear();
      scratch.ready = scratch.overload = scratch.contact = false;
      scratch.angle = b.angle;
      beam_walk w(full, scratch);
      w.px = px;
      w.py = py;
      w.nx = nx;
      w.ny = ny;
      w.sx = sx;
      w.sy = sy;
      w.cell = c;
      w.centred = centred;
      rule(self, w);
      if (scratch.ready || scratch.overload) continue;
      visit({w.px, w.py, scratch.angle});
    }
  }
  return entries;
}

// A beam that could enter a teleport and then run round through teleports alone for ever, on
// the board as it starts, is a board error.
void find_teleport_loops(const std::vector<element_record>& records, board_report& out) {
  const sim_state s = start_state(records, {});
  beam_board b;
  for (int c = 0; c < board_cells; ++c) {
    const int i = s.grid[std::size_t(c)];
    if (i < 0) continue;
    const sim_element& e = s.el[std::size_t(i)];
    beam_cell& cell = b.cells[std::size_t(c)];
    cell.code = e.code;
    cell.up = e.fully_up();
    cell.solid = e.solid;
    cell.angle = e.angle;
    cell.order = i;
  }
  beam_walk_result w;
  for (const auto& [c, k] : reachable_teleport_entries(s)) {
    const int partner = b.teleport_partner(c);
    if (partner < 0) continue;
    walk_beam(b, partner % board_columns * 64 + 32, partner / board_columns * 64 + 32, 22.5 * k, w);
    if (w.cause != overload_cause::teleport_loop) continue;
    out.errors.push_back(
        "a beam entering the teleport at " + cell_name(c % board_columns, c / board_columns) +
        " at " + std::to_string(int(22.5 * k)) + " degrees runs round through teleports for ever");
    return;
  }
}

}  // namespace

std::string cell_name(int column, int row) {
  return "(" + std::to_string(column) + "," + std::to_string(row) + ")";
}

board_report read_board(const std::string& level) {
  board_report out;
  if (level.empty()) {
    out.errors.push_back("no level string");
    return out;
  }
  const std::size_t tail = level.size() % 14;
  if (tail != 0) {
    out.errors.push_back(std::to_string(tail) + " characters after the last whole record");
  }
  // A short last record is an error above; only whole records make the board searched.
  const parsed_level parsed = read_level(level.substr(0, level.size() - tail));
  for (const record_problem& p : parsed.problems) {
    const std::string name = "record " + std::to_string(p.record) + " (" + p.text + ")";
    switch (p.fault) {
      case record_fault::not_hex:
        out.errors.push_back(name + " is not hexadecimal");
        break;
      case record_fault::outside_board:
        out.errors.push_back(name + " is outside the board");
        break;
      case record_fault::no_type:
        out.errors.push_back(name + " has no element type");
        break;
    }
  }
  out.records = parsed.records;

  int emitters = 0, receivers = 0;
  std::array<int, 5> teleports{};
  std::map<int, int> in_cell;
  const element_record* receiver = nullptr;
  for (const element_record& r : out.records) {
    const std::string at = cell_name(r.column, r.row);
    if (r.code == tc_emitter || r.code == tc_receiver) {
      (r.code == tc_emitter ? emitters : receivers) += 1;
      if (r.code == tc_receiver) receiver = &r;
      if (r.bytes[0] > 3) {
        out.errors.push_back(std::string(r.code == tc_emitter ? "emitter" : "receiver") + " at " +
                             at + " faces " + std::to_string(r.bytes[0]) + " (0 to 3)");
      }
    }
    if (r.code >= tc_teleport_0 && r.code <= tc_teleport_4) {
      teleports[std::size_t(r.code - tc_teleport_0)] += 1;
    }
    if (r.code == tc_mirror) {
      if (r.bytes[0] == 0)
        out.warnings.push_back("mirror at " + at + " starts at a random position");
      if (r.bytes[0] > 31) out.errors.push_back("mirror at " + at + " starts past position 31");
    }
    if (r.code != tc_ggenerator && ++in_cell[cell_index(r.column, r.row)] == 2) {
      out.errors.push_back("two elements in cell " + at);
    }
  }
  if (emitters != 1) out.errors.push_back(std::to_string(emitters) + " emitters (one needed)");
  if (receivers != 1) out.errors.push_back(std::to_string(receivers) + " receivers (one needed)");
  for (std::size_t c = 0; c < teleports.size(); ++c) {
    if (teleports[c] != 0 && teleports[c] != 2) {
      out.errors.push_back("teleport colour " + std::to_string(c) + ": " +
                           std::to_string(teleports[c]) + " teleports (a pair needed)");
    }
  }
  for (const element_record& r : out.records) {
    if (r.bytes[2] == no_tie) continue;
    const int tc = r.tie_column(), tr = r.tie_row();
    const bool to_receiver = receiver && receiver->column == tc && receiver->row == tr;
    const bool to_lever =
        std::any_of(out.records.begin(), out.records.end(), [&](const element_record& o) {
          return o.code == tc_lever && o.column == tc && o.row == tr;
        });
    if (!to_receiver && !to_lever) {
      out.warnings.push_back("element at " + cell_name(r.column, r.row) + " is tied to " +
                             cell_name(tc, tr) + ", where there is no lever or receiver");
    }
  }
  // Named even beside the other errors: a loop is what the game would run into.
  if (emitters == 1) find_teleport_loops(out.records, out);
  return out;
}

}  // namespace vm::solver
