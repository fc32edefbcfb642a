// Each frame runs in the playground's order: the timers, the player's input, the controller's
// watch for the end, the rotate buttons, then every element in the order the level made them,
// the ray stepping right after the emitter that made it; explosions remove their elements when
// first drawn, at the end of the frame.
#include "solver/sim.h"

#include <algorithm>
#include <cstring>

#include "board/element.h"
#include "board/mirror.h"
#include "board/ray.h"
#include "board/rotate_but.h"
#include "board/walls.h"
#include "content/helpers.h"
#include "platform/numbers.h"

namespace vm::solver {
namespace {

using namespace vm::game;

constexpr int door_positions = 8;
constexpr int mirror_positions = game::mirror_positions;

bool is_wall(int code) { return code >= tc_rtile_4 && code <= tc_atile_1; }

int wall_mask_of(int code, int orientation) {
  static constexpr wall_shape shapes[5] = {wall_shape::full, wall_shape::three_quarter,
                                           wall_shape::half, wall_shape::diagonal,
                                           wall_shape::quarter};
  const int k = code >= tc_atile_4 ? code - tc_atile_4 : code - tc_rtile_4;
  return wall_mask(shapes[k], orientation);
}

bool is_door(int code) { return code == tc_adoor || code == tc_rdoor; }

// The same element, up or down and solid as before, at most turned.
bool same_but_angle(const beam_cell& a, const beam_cell& b) {
  return a.code == b.code && a.up == b.up && a.solid == b.solid && a.order == b.order;
}

// A mirror or a door turning by itself for `frames` frames at once (away from any contact).
void spin(sim_element& e, int frames) {
  const bool mirror = e.code == tc_mirror;
  e.position = wrap_position(e.position + e.turning_rate * frames,
                             mirror ? mirror_positions : door_positions);
  e.angle = e.position * (mirror ? 11.25 : 22.5);
}

// A mirror's or a door's own turning, and its freeze once the beam has reached the receiver.
void turn_by_itself(sim_element& e, bool contact) {
  const bool mirror = e.code == tc_mirror;
  const double count = mirror ? mirror_positions : door_positions;
  const double step = mirror ? 11.25 : 22.5;
  // A still mirror's position is brought into range; a still door keeps its own, even past
  // its frames, as the game's door does.
  if (e.turning_rate != 0 || (mirror && (e.position < 0 || e.position >= count)))
    e.position = wrap_position(e.position + e.turning_rate, count);
  if (contact) {
    e.position = idiv(e.angle, step);
    e.turning_rate = 0;
  } else {
    e.angle = e.position * step;
  }
}

}  // namespace

sim_state start_state(const std::vector<element_record>& records, const opening& o) {
  sim_state s;
  s.grid.fill(-1);
  for (const element_record& r : records) {
    if (r.code == tc_ggenerator) continue;  // never in the grid; its glitches are left out
    sim_element e;
    e.code = std::int8_t(r.code);
    e.cell = std::uint8_t(cell_index(r.column, r.row));
    e.tie = std::uint8_t(r.bytes[2]);
    e.inactive = bit_get(r.bytes[1], 2) == 1;
    e.depth = e.inactive ? 0 : 50;
    const int b0 = r.bytes[0];
    const double rate = bit_get(r.bytes[1], 1) == 1 ? -0.5 : bit_get(r.bytes[1], 0) == 1 ? 0.5 : 0;
    if (is_wall(r.code)) e.solid = std::uint8_t(wall_mask_of(r.code, b0));
    switch (r.code) {
      case tc_emitter:
      case tc_receiver:
        e.angle = 90.0 * b0;
        break;
      case tc_mirror:
        e.position = b0;
        e.turning_rate = rate;
        e.angle = e.position * 11.25;
        break;
      case tc_adoor:
      case tc_rdoor:
        // A turning door starts within its frames, as the game's door does.
        e.position = rate != 0 ? wrap_position(b0, door_positions) : b0;
        e.turning_rate = rate;
        e.angle = e.position * 22.5;
        if (r.code == tc_rdoor) e.solid = 15;
        break;
      case tc_switch:
        e.strength = r.bytes[3];
        break;
      case tc_lever:
        e.lever_frame = std::int8_t(std::clamp(b0, 0, 127));
        break;
      default:
        break;
    }
    const int index = int(s.el.size());
    if (r.code == tc_emitter && s.emitter < 0) {
      s.emitter = index;
      s.emitter_x = r.column * 64 + 32;
      s.emitter_y = r.row * 64 + 32;
      s.ray_angle = e.angle;
    }
    if (r.code == tc_receiver) s.receiver = index;
    if (r.code == tc_switch) s.switchs += 1;
    s.grid[e.cell] = std::int16_t(index);
    s.el.push_back(e);
  }
  // The opening: the board steps while the attempt is not yet live, and nothing walks.
  for (int f = 0; f < o.frames; ++f) {
    for (sim_element& e : s.el) {
      if (e.code == tc_mirror || is_door(e.code)) turn_by_itself(e, false);
    }
  }
  s.clock_timer = o.clock_timer;
  return s;
}

void simulator::load(const sim_state& s) {
  s_ = s;
  board_dirty_ = true;
  walk_valid_ = false;
  learn();
}

void simulator::learn() {
  steppers_.clear();
  levers_.clear();
  moving_ = 0;
  turning_ = false;
  for (int i = 0; i < int(s_.el.size()); ++i) {
    const sim_element& e = s_.el[std::size_t(i)];
    if (e.code == tc_mirror || is_door(e.code) || e.code == tc_emitter) steppers_.push_back(i);
    if (e.code == tc_lever) levers_.push_back(i);
    if (e.alive && e.depth_ch != 0) ++moving_;
    if (e.alive && e.turning_rate != 0) turning_ = true;
  }
}

void simulator::build_board() {
  board_ = beam_board{};
  for (int c = 0; c < board_cells; ++c) {
    const int i = s_.grid[std::size_t(c)];
    if (i < 0) continue;
    const sim_element& e = s_.el[std::size_t(i)];
    beam_cell& cell = board_.cells[std::size_t(c)];
    cell.code = e.code;
    cell.up = e.fully_up();
    cell.solid = e.solid;
    cell.angle = e.code == tc_random ? 0 : e.angle;
    cell.order = i;
  }
  board_dirty_ = false;
  walk_valid_ = false;
  marks_.clear();
  changed_.clear();
}

void simulator::update_cell(int c) {
  beam_cell& cell = board_.cells[std::size_t(c)];
  const int i = s_.grid[std::size_t(c)];
  beam_cell now;
  if (i >= 0) {
    const sim_element& e = s_.el[std::size_t(i)];
    now.code = e.code;
    now.up = e.fully_up();
    now.solid = e.solid;
    now.angle = e.code == tc_random ? 0 : e.angle;
    now.order = i;
  }
  // An element on its way down or up looks the same to the beam until it arrives.
  const bool angle_only = same_but_angle(now, cell);
  if (angle_only && now.angle == cell.angle) return;
  // A cell the last walk never asked about, whose element only turned, leaves that walk
  // standing: a mirror or a door spinning away from the beam costs no walk.
  if (angle_only && !walk_.consulted.test(std::size_t(c)) && !random_in_beam()) {
    cell = now;
    return;
  }
  // Remember how the cell stood at the last walk, so that a walk after one mirror turned can
  // go on from where it met that mirror.
  if (walk_valid_ || !changed_.empty()) {
    bool known = false;
    for (const auto& [at, was] : changed_) known = known || at == c;
    if (!known) changed_.emplace_back(c, cell);
  }
  cell = now;
  walk_valid_ = false;
}

void simulator::frame(const sim_input& in) {
  button_turned_ = false;
  if (s_.outcome != sim_outcome::playing) return;
  ++frames;
  sim_state& s = s_;
  // Timers: the clock first (the controller was made first), then the levers' touch.
  if (--s.clock_timer == 0) {
    s.clock_timer = clock_frames;
    if (s.active && s.time > 0) s.time -= 1;
  }
  for (const int i : levers_) {
    sim_element& e = s.el[std::size_t(i)];
    if (!e.alive || e.touch_timer <= 0) continue;
    if (--e.touch_timer == 0) {
      e.touch_timer = -1;
      e.touche = false;
      effect_frame = s.frame + 1;
    }
  }
  s.active = true;  // the countdown's last tick, after the clock's
  s.frame += 1;
  // The player's tap selects a mirror that stands up.
  if (in.select >= 0 && std::size_t(in.select) < s.el.size()) {
    const sim_element& e = s.el[std::size_t(in.select)];
    if (e.alive && e.code == tc_mirror && e.fully_up()) s.selected = in.select;
  }
  // The controller: a contact seen wins, then the clock, then the meter.
  if (s.connected) {
    s.outcome = sim_outcome::won;
    return;
  }
  if (s.time == 0) {
    s.outcome = sim_outcome::lost_time;
    return;
  }
  if (s.load_level >= 255) {
    s.outcome = sim_outcome::lost_meter;
    return;
  }
  // The rotate buttons: a press turns the selected mirror, a hold repeats; a button not held
  // forgets its count.
  for (int side = 0; side < 2; ++side) {
    const int dir = side == 0 ? 1 : -1;
    int& count = s.counter[std::size_t(side)];
    if (in.hold != dir || s.selected < 0 || !s.el[std::size_t(s.selected)].alive) {
      count = 0;
      continue;
    }
    sim_element& m = s.el[std::size_t(s.selected)];
    if (game::rotate_hold_frame(count)) {
      m.position = wrap_position(m.position + dir, mirror_positions);
      button_turned_ = true;
    }
  }
  // Every element, the ray right after the emitter. While nothing sinks or rises, only the
  // elements with something to do each frame need a step.
  // (A lever the beam throws sets elements made after the emitter moving in this very frame.)
  std::size_t next = 0;  // into steppers_
  for (int i = 0; i < int(s.el.size()); ++i) {
    if (moving_ == 0) {
      while (next < steppers_.size() && steppers_[next] < i) ++next;
      if (next == steppers_.size()) break;
      i = steppers_[next];
    }
    step_element(i);
    if (i == s.emitter) walk_and_apply();
  }
  // The draw: explosions remove their elements.
  for (const int i : exploded_) {
    sim_element& e = s.el[std::size_t(i)];
    if (!e.alive) continue;
    e.alive = false;
    if (s.grid[e.cell] == i) {
      s.grid[e.cell] = -1;
      update_cell(e.cell);
    }
  }
  exploded_.clear();
}

bool simulator::quiet() const { return quiet_but_wear() == -2; }

bool simulator::turning_in_beam() const {
  if (!turning_) return false;
  for (const sim_element& e : s_.el) {
    if (e.alive && e.turning_rate != 0 && walk_.consulted.test(e.cell)) return true;
  }
  return false;
}

int simulator::quiet_but_wear() const {
  const sim_state& s = s_;
  if (s.outcome != sim_outcome::playing || s.connected || !s.active || !walk_valid_ ||
      board_dirty_ || s.undecided || random_decides_ || !random_variants_.empty()) {
    return -1;
  }
  if (s.emitter < 0) return -1;
  const sim_element& em = s.el[std::size_t(s.emitter)];
  if (walk_angle_ != (em.alive ? em.angle : s.ray_angle)) return -1;
  // Parts turning where the beam never looks change nothing it does.
  if (moving_ > 0 || turning_in_beam()) return -1;
  for (const int i : levers_) {
    const sim_element& e = s.el[std::size_t(i)];
    if (e.alive && e.touch_timer != -1 && !(e.touch_timer == 2 && e.touche)) return -1;
  }
  int worn = -2;
  for (const beam_event& ev : walk_.events) {
    switch (ev.kind) {
      case beam_event_kind::mine_hit:
        break;
      case beam_event_kind::lever_touched: {
        const int i = s.grid[ev.cell];
        if (i < 0 || !s.el[std::size_t(i)].touche) return -1;
        break;
      }
      case beam_event_kind::switch_hit: {
        const int i = s.grid[ev.cell];
        if (worn != -2 || i < 0 || s.el[std::size_t(i)].exploding) return -1;
        worn = i;
        break;
      }
      default:
        return -1;
    }
  }
  // A lever the beam keeps touching keeps its timer renewed; one it does not would let go.
  for (const int i : levers_) {
    const sim_element& e = s.el[std::size_t(i)];
    if (!e.alive || e.touch_timer == -1) continue;
    bool touched = false;
    for (const beam_event& ev : walk_.events) {
      if (ev.kind == beam_event_kind::lever_touched && s.grid[ev.cell] == i) touched = true;
    }
    if (!touched) return -1;
  }
  return worn;
}

void simulator::fast_forward_wear(int n) {
  const int worn = quiet_but_wear();
  if (worn < 0) return;
  sim_element& e = s_.el[std::size_t(worn)];
  // Each frame wears one off; the frame that wears it out is played in full.
  const int skip = std::min(n, e.strength - 1);
  if (skip <= 0) return;
  const int was = int(frames);
  fast_forward(skip);
  const int done = int(frames) - was;
  e.strength -= done;
  effect_frame = s_.frame;
}

void simulator::fast_forward(int n, int hold) {
  sim_state& s = s_;
  int done = 0;
  for (int f = 0; f < n && s.outcome == sim_outcome::playing; ++f) {
    ++done;
    ++frames;
    ++skipped;
    if (--s.clock_timer == 0) {
      s.clock_timer = clock_frames;
      if (s.time > 0) s.time -= 1;
    }
    s.frame += 1;
    if (s.time == 0) {
      s.outcome = sim_outcome::lost_time;
      break;
    }
    if (s.load_level >= 255) {
      s.outcome = sim_outcome::lost_meter;
      break;
    }
    // The caller stops short of the frame in which the held button turns.
    const bool holding = hold != 0 && s.selected >= 0 && s.el[std::size_t(s.selected)].alive;
    for (int side = 0; side < 2; ++side) {
      int& count = s.counter[std::size_t(side)];
      if (holding && hold == (side == 0 ? 1 : -1))
        game::rotate_hold_frame(count);
      else
        count = 0;
    }
    s.load_level = game::meter_after_walk(s.load_level, walk_, true).after;
  }
  // Parts that turn by themselves, where the beam does not look, turn on all the same.
  if (turning_ && done > 0) {
    for (const int i : steppers_) {
      sim_element& e = s.el[std::size_t(i)];
      if (!e.alive || e.turning_rate == 0) continue;
      spin(e, done);
      update_cell(e.cell);
    }
  }
}

void simulator::sink_or_rise(sim_element& e) {
  if (e.depth_ch == 0) return;
  effect_frame = s_.frame;
  if (e.inactive)
    e.depth = std::int8_t(e.depth + e.depth_ch);
  else
    e.depth = std::int8_t(e.depth - e.depth_ch);
  if (e.depth <= 0 || e.depth >= 50) {
    e.depth = e.depth <= 0 ? 0 : 50;
    e.depth_ch = 0;
    e.inactive = !e.inactive;
    --moving_;
  }
  update_cell(e.cell);
}

void simulator::step_element(int index) {
  sim_element& e = s_.el[std::size_t(index)];
  if (!e.alive) return;
  sink_or_rise(e);
  switch (e.code) {
    case tc_mirror: {
      const double was = e.angle;
      turn_by_itself(e, s_.ray_contact);
      if (s_.ray_contact) s_.selected = -1;
      if (e.angle != was) update_cell(e.cell);
      if (s_.selected == index && e.depth != 50) s_.selected = -1;
      break;
    }
    case tc_adoor:
    case tc_rdoor: {
      const double was = e.angle;
      turn_by_itself(e, s_.ray_contact);
      if (e.angle != was) update_cell(e.cell);
      break;
    }
    case tc_emitter:
      s_.ray_angle = e.angle;
      break;
    default:
      break;
  }
}

void simulator::walk_and_apply() {
  sim_state& s = s_;
  if (!s.active && !s.connected) return;
  if (board_dirty_) build_board();
  if (!walk_valid_ || walk_angle_ != s.ray_angle) {
    // When only mirrors have turned since the last walk, that walk stands up to the first of
    // them it met at its centre, and goes on from there; if it met none of them, it stands.
    bool only_mirrors = walk_angle_ == s.ray_angle && !marks_.empty();
    std::size_t first = marks_.size();
    for (const auto& [c, was] : changed_) {
      if (!only_mirrors) break;
      const beam_cell& now = board_.cells[std::size_t(c)];
      const bool angle_only = same_but_angle(was, now);
      // A cell the last walk never asked about cannot have changed the part it walked.
      if (angle_only && !walk_.consulted.test(std::size_t(c))) continue;
      if (!angle_only || (now.code != tc_mirror && was.angle != now.angle)) {
        only_mirrors = false;
        break;
      }
      for (std::size_t k = 0; k < first; ++k) {
        if (marks_[k].cell == c && was.angle != now.angle) first = k;
      }
    }
    walk_angle_ = s.ray_angle;
    changed_.clear();
    if (only_mirrors && first == marks_.size()) {
      walk_valid_ = true;
    } else {
      if (only_mirrors)
        game::walk_beam_from(board_, marks_[first], walk_, marks_);
      else
        game::walk_beam(board_, s.emitter_x, s.emitter_y, s.ray_angle, walk_, &marks_);
      ++walks;
      walk_valid_ = true;
      random_variants_.clear();
      // A random mirror may face any way when the beam reaches its centre: every line it can
      // make is walked, and they must all come to the same thing but the meter.
      std::vector<int> randoms;
      for (const beam_event& ev : walk_.events) {
        if (ev.kind == beam_event_kind::random_centre &&
            std::find(randoms.begin(), randoms.end(), ev.cell) == randoms.end()) {
          randoms.push_back(ev.cell);
        }
      }
      if (!randoms.empty()) try_random_lines(randoms);
      reflected_mirrors(reflected_now_, &reflected_at_);
      const std::vector<int>& mirrors = reflected_now_;
      const std::vector<int>& at = reflected_at_;
      for (std::size_t k = 0; k < mirrors.size(); ++k) {
        bool mattered = false;
        for (const beam_event& ev : walk_.events) {
          if (ev.after > at[k] && ev.kind != beam_event_kind::random_centre) mattered = true;
        }
        const auto it = std::find_if(met.begin(), met.end(),
                                     [&](const met_mirror& m) { return m.element == mirrors[k]; });
        if (it == met.end())
          met.push_back({mirrors[k], s.frame, mattered});
        else if (mattered)
          it->mattered = true;
      }
    }
  }
  if (random_decides_) s.undecided = true;
  s.ray_angle = walk_.angle;
  s.ray_contact = walk_.contact;
  apply_events();
  double load = game::meter_after_walk(s.load_level, walk_, s.active).after;
  for (const beam_walk_result& v : random_variants_) {
    load = std::max(load, game::meter_after_walk(s.load_level, v, s.active).after);
  }
  s.load_level = load;
}

namespace {

// What a walk does to the board: its events but the random mirror's sound, and its contact.
bool same_effects(const beam_walk_result& a, const beam_walk_result& b) {
  if (a.contact != b.contact) return false;
  auto strip = [](const beam_walk_result& w) {
    std::vector<beam_event> out;
    for (const beam_event& e : w.events) {
      if (e.kind != beam_event_kind::random_centre) out.push_back(e);
    }
    return out;
  };
  return strip(a) == strip(b);
}

}  // namespace

void simulator::try_random_lines(const std::vector<int>& cells) {
  random_decides_ = false;
  if (cells.size() > 2) {
    random_decides_ = true;
    return;
  }
  // Sixteen lines a random mirror (its angle and the opposite one make the same line).
  const int combos = cells.size() == 1 ? 16 : 256;
  beam_board b = board_;
  beam_walk_result v;
  for (int k = 1; k < combos; ++k) {
    b.cells[std::size_t(cells[0])].angle = (k % 16) * 11.25;
    if (cells.size() > 1) b.cells[std::size_t(cells[1])].angle = (k / 16) * 11.25;
    game::walk_beam(b, s_.emitter_x, s_.emitter_y, s_.ray_angle, v);
    ++walks;
    if (!same_effects(walk_, v)) {
      random_decides_ = true;
      return;
    }
    random_variants_.push_back(v);
  }
}

void simulator::apply_events() {
  sim_state& s = s_;
  for (const beam_event& ev : walk_.events) {
    const int i = s.grid[ev.cell];
    switch (ev.kind) {
      case beam_event_kind::contact:
        s.connected = true;
        contact_made = true;
        break;
      case beam_event_kind::switch_hit:
        lit.set(ev.cell);
        if (i >= 0) wear(i);
        break;
      case beam_event_kind::lever_touched: {
        if (i < 0) break;
        sim_element& l = s.el[std::size_t(i)];
        if (l.code != tc_lever) break;
        if (l.touch_timer != 2 || !l.touche) effect_frame = s.frame;
        l.touch_timer = 2;
        if (!l.touche) throw_lever(l.column(), l.row());
        break;
      }
      case beam_event_kind::mine_hit:
      case beam_event_kind::random_centre:
        break;
    }
  }
}

void simulator::wear(int index) {
  effect_frame = s_.frame;
  sim_element& e = s_.el[std::size_t(index)];
  e.strength -= 1;
  if (e.strength <= 0 && !e.exploding) {
    explode(index);
    s_.switchs -= 1;
    if (s_.switchs == 0) release_exit();
  }
}

void simulator::throw_lever(int column, int row) {
  const int at = s_.grid[std::size_t(cell_index(column, row))];
  if (at >= 0 && s_.el[std::size_t(at)].code == tc_lever) {
    sim_element& l = s_.el[std::size_t(at)];
    l.touche = true;
    l.lever_frame = l.lever_frame == 1 ? 0 : 1;
  }
  const int tie = tie_of(column, row);
  for (sim_element& e : s_.el) {
    if (!e.alive || e.tie != tie) continue;
    if (e.depth_ch == 0) ++moving_;
    e.depth_ch = 10;
  }
}

void simulator::release_exit() {
  if (s_.receiver < 0) return;
  const sim_element& r = s_.el[std::size_t(s_.receiver)];
  if (!r.alive) return;
  const int tie = tie_of(r.column(), r.row());
  for (int i = 0; i < int(s_.el.size()); ++i) {
    const sim_element& e = s_.el[std::size_t(i)];
    if (e.alive && e.tie == tie && !e.exploding) explode(i);
  }
}

void simulator::explode(int index) {
  s_.el[std::size_t(index)].exploding = true;
  exploded_.push_back(index);
}

std::vector<int> simulator::reflected_mirrors() const {
  // The list made when the walk was made, less any mirror that has left its cell since.
  std::vector<int> out;
  out.reserve(reflected_now_.size());
  for (const int i : reflected_now_) {
    if (s_.grid[std::size_t(s_.el[std::size_t(i)].cell)] == i) out.push_back(i);
  }
  return out;
}

void simulator::reflected_mirrors(std::vector<int>& out, std::vector<int>* points) const {
  out.clear();
  if (points) points->clear();
  for (std::size_t k = 0; k < walk_.points.size(); ++k) {
    const game::ray_point& p = walk_.points[k];
    if (p.flag != 1) continue;
    const auto x = std::int64_t(p.x), y = std::int64_t(p.y);
    if (x < 0 || y < 0 || x % 64 != 32 || y % 64 != 32) continue;
    const int c = int(x / 64), r = int(y / 64);
    if (c >= board_columns || r >= board_rows) continue;
    const int i = s_.grid[std::size_t(cell_index(c, r))];
    if (i >= 0 && s_.el[std::size_t(i)].code == tc_mirror &&
        std::find(out.begin(), out.end(), i) == out.end()) {
      out.push_back(i);
      if (points) points->push_back(int(k));
    }
  }
}

namespace {

int get16(const std::string& in, std::size_t& at) {
  const int v = int(std::int16_t(std::uint16_t(std::uint8_t(in[at])) |
                                 std::uint16_t(std::uint16_t(std::uint8_t(in[at + 1])) << 8)));
  at += 2;
  return v;
}

int get8(const std::string& in, std::size_t& at) { return int(std::int8_t(in[at++])); }

bool turns(const sim_element& e) { return e.code == tc_mirror || is_door(e.code); }

// Mirror and door angles are whole sixteenths of a right angle.
int angle_units(double a) { return int(a * 16 / 90); }

}  // namespace

std::vector<std::pair<std::size_t, std::size_t>> state_blob_spans(const sim_state& s) {
  std::vector<std::pair<std::size_t, std::size_t>> out;
  std::size_t at = 0;
  for (const sim_element& e : s.el) {
    // Flags, depth, its change, touch timer, lever frame and strength; then what turns.
    const std::size_t length = turns(e) ? 12 : 7;
    out.emplace_back(at, length);
    at += length;
  }
  return out;
}

std::string state_blob(const sim_state& s) {
  std::string out(s.el.size() * 12 + 32, '\0');
  char* o = out.data();
  auto put8 = [&o](int v) { *o++ = char(v); };
  auto put16 = [&o](int v) {
    *o++ = char(v & 0xFF);
    *o++ = char((v >> 8) & 0xFF);
  };
  for (const sim_element& e : s.el) {
    put8(int((e.alive ? 1u : 0u) | (e.exploding ? 2u : 0u) | (e.inactive ? 4u : 0u) |
             (e.touche ? 8u : 0u)));
    put8(e.depth);
    put8(e.depth_ch);
    put8(e.touch_timer);
    put8(e.lever_frame);
    put16(e.strength);
    if (turns(e)) {
      put16(int(e.position * 2));
      put8(int(e.turning_rate * 2));
      put16(angle_units(e.angle));
    }
  }
  put16(s.switchs);
  put8((s.connected ? 1 : 0) | (s.ray_contact ? 2 : 0) | (s.undecided ? 4 : 0) |
       (s.active ? 8 : 0));
  std::memcpy(o, &s.ray_angle, sizeof s.ray_angle);
  o += sizeof s.ray_angle;
  put16(int(s.load_level));
  put16(s.time);
  put16(s.clock_timer);
  put16(s.frame);
  put16(s.selected);
  put8(s.counter[0]);
  put8(s.counter[1]);
  out.resize(std::size_t(o - out.data()));
  return out;
}

sim_state restore_state(const sim_state& level, const std::string& blob) {
  sim_state s = level;
  std::size_t at = 0;
  for (sim_element& e : s.el) {
    const int flags = int(std::uint8_t(blob[at++]));
    e.alive = flags & 1;
    e.exploding = flags & 2;
    e.inactive = flags & 4;
    e.touche = flags & 8;
    e.depth = std::int8_t(get8(blob, at));
    e.depth_ch = std::int8_t(get8(blob, at));
    e.touch_timer = std::int8_t(get8(blob, at));
    e.lever_frame = std::int8_t(get8(blob, at));
    e.strength = get16(blob, at);
    if (turns(e)) {
      e.position = get16(blob, at) / 2.0;
      e.turning_rate = get8(blob, at) / 2.0;
      e.angle = get16(blob, at) * 90.0 / 16;
    }
  }
  s.switchs = get16(blob, at);
  const int f = int(std::uint8_t(blob[at++]));
  s.connected = f & 1;
  s.ray_contact = f & 2;
  s.undecided = f & 4;
  s.active = f & 8;
  std::memcpy(&s.ray_angle, blob.data() + at, sizeof s.ray_angle);
  at += sizeof s.ray_angle;
  s.load_level = get16(blob, at);
  s.time = get16(blob, at);
  s.clock_timer = get16(blob, at);
  s.frame = get16(blob, at);
  s.selected = get16(blob, at);
  s.counter[0] = get8(blob, at);
  s.counter[1] = get8(blob, at);
  s.outcome = sim_outcome::playing;
  for (int c = 0; c < board_cells; ++c) {
    const int i = s.grid[std::size_t(c)];
    // A removed element leaves its cell empty; the level's grid is otherwise as made.
    if (i >= 0 && !s.el[std::size_t(i)].alive) s.grid[std::size_t(c)] = -1;
  }
  return s;
}

std::string board_key(const sim_state& s, bool without_wear) {
  std::string out(s.el.size() * 8 + 8, '\0');
  char* o = out.data();
  for (const sim_element& e : s.el) {
    *o++ = char((e.alive ? 1u : 0u) | (e.inactive ? 4u : 0u) | (e.touche ? 8u : 0u));
    *o++ = char(e.depth | (e.depth_ch ? 64 : 0));
    *o++ = char(e.touch_timer);
    *o++ = char(e.lever_frame);
    if (e.code == tc_switch && !without_wear) {
      *o++ = char(e.strength & 0xFF);
      *o++ = char((e.strength >> 8) & 0xFF);
    }
    if (turns(e)) {
      int half = int(e.position * 2);
      // Two positions half a turn apart make the same line: the beam cannot tell them apart.
      if (e.code == tc_mirror && e.turning_rate == 0) half %= 32;
      *o++ = char(half & 0xFF);
      *o++ = char((half >> 8) & 0xFF);
      if (e.turning_rate != 0) *o++ = char(int(e.turning_rate * 2));
    }
  }
  *o++ = char(s.switchs);
  if (s.emitter >= 0 && !s.el[std::size_t(s.emitter)].alive) *o++ = char(angle_units(s.ray_angle));
  out.resize(std::size_t(o - out.data()));
  return out;
}

bool same_board(const sim_state& a, const sim_state& b) {
  if (a.el.size() != b.el.size() || a.switchs != b.switchs || a.connected != b.connected ||
      a.ray_contact != b.ray_contact || a.ray_angle != b.ray_angle || a.selected != b.selected ||
      a.counter != b.counter || a.grid != b.grid) {
    return false;
  }
  for (std::size_t i = 0; i < a.el.size(); ++i) {
    const sim_element& x = a.el[i];
    const sim_element& y = b.el[i];
    if (x.alive != y.alive || x.exploding != y.exploding || x.inactive != y.inactive ||
        x.depth != y.depth || x.depth_ch != y.depth_ch || x.position != y.position ||
        x.turning_rate != y.turning_rate || x.angle != y.angle || x.strength != y.strength ||
        x.touche != y.touche || x.touch_timer != y.touch_timer || x.lever_frame != y.lever_frame) {
      return false;
    }
  }
  return true;
}

}  // namespace vm::solver
