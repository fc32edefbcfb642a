// Cheapest first: fewer moves, then fewer turns, then fewer frames. Between moves the board is
// left to settle (nothing moves but the clock and the meter), which is where the player acts next.
//
// Turning a mirror the beam does not reach changes nothing but the clock and the meter, so such
// mirrors are only turned on the way to a move that brings the beam to them: the search tries
// them there, every line at the turns it costs, rather than counting out every setting of mirrors
// the beam never comes near.
#include "solver/search.h"

#include <algorithm>
#include <array>
#include <chrono>
#include <functional>
#include <optional>
#include <queue>
#include <unordered_map>
#include <unordered_set>

#include "board/element.h"
#include "platform/numbers.h"

namespace vm::solver {
namespace {

using game::tc_mirror;

// A mirror makes 16 lines; a longer sweep only passes them again.
constexpr int max_move_turns = 16;

struct settled {
  sim_state state;  // the decision point, or where the attempt ended
  // Or a view of it in a simulator that goes on, to spare the copy.
  const sim_state* view = nullptr;
  const sim_state& at() const { return view ? *view : state; }
  // Mirrors the beam reflected off on the way, the move's sweep included.
  const std::vector<simulator::met_mirror>* met = nullptr;
  int effect_frame = -1;  // the last frame the board changed by more than mirrors turning
  bool won = false;
  bool lost = false;
  bool undecided = false;
  bool turning = false;  // the beam met parts that turn by themselves
  bool overloaded = false;
  std::vector<int> reflected;
  int peak = 0;
};

bool turns_by_itself(const sim_element& e) {
  return (e.code == tc_mirror || e.code == game::tc_adoor || e.code == game::tc_rdoor) &&
         e.turning_rate != 0;
}

// The same board but for parts that turn by themselves where the beam did not look.
bool still(const sim_state& a, const sim_state& b, const std::bitset<board_cells>& consulted) {
  if (a.el.size() != b.el.size() || a.switchs != b.switchs || a.connected != b.connected ||
      a.ray_contact != b.ray_contact || a.ray_angle != b.ray_angle || a.grid != b.grid) {
    return false;
  }
  for (std::size_t i = 0; i < a.el.size(); ++i) {
    const sim_element& x = a.el[i];
    const sim_element& y = b.el[i];
    if (x.alive != y.alive || x.exploding != y.exploding || x.inactive != y.inactive ||
        x.depth != y.depth || x.depth_ch != y.depth_ch || x.strength != y.strength ||
        x.touche != y.touche || x.touch_timer != y.touch_timer || x.lever_frame != y.lever_frame) {
      return false;
    }
    if (x.position != y.position || x.angle != y.angle) {
      if (!turns_by_itself(x) || consulted.test(x.cell)) return false;
    }
  }
  return true;
}

std::size_t turning_hash(const sim_state& s) {
  std::size_t h = std::hash<std::string>{}(board_key(s));
  for (const sim_element& e : s.el) {
    if (turns_by_itself(e)) h = h * 1000003u ^ std::hash<double>{}(e.position);
  }
  return h;
}

bool meets_turning(const sim_state& s, const std::bitset<board_cells>& consulted) {
  for (const sim_element& e : s.el) {
    if (e.alive && turns_by_itself(e) && consulted.test(e.cell)) return true;
  }
  return false;
}

// Lets the board settle with nothing held: its decision point is the frame after which the next
// frame would change nothing (only the clock and the meter go on). Mostly a view of the
// simulator's state, good while the simulator stands.
settled settle(simulator& sim) {
  settled out;
  out.peak = int(sim.state().load_level);
  std::unordered_set<std::size_t> seen;
  sim_state prev;
  bool have_prev = false;
  const bool turning = sim.turning();
  while (true) {
    if (sim.quiet()) {
      out.view = &sim.state();
      out.overloaded = sim.walk().overload;
      out.reflected = sim.reflected_mirrors();
      return out;
    }
    // The beam resting on a switch wears it a frame at a time: those frames go by at once.
    if (sim.quiet_but_wear() >= 0) {
      sim.fast_forward_wear(1 << 20);
      out.peak = std::max(out.peak, int(sim.state().load_level));
      if (sim.state().outcome != sim_outcome::playing) continue;
    }
    // A board the quick test cannot vouch for (a random mirror in the beam, say) is compared
    // frame by frame.
    // Anything else that is not quiet changes in the next frame.
    have_prev = sim.random_in_beam();
    if (have_prev) prev = sim.state();
    sim.frame();
    const sim_state& cur = sim.state();
    out.peak = std::max(out.peak, int(cur.load_level));
    if (cur.outcome == sim_outcome::won) {
      out.won = true;
      out.view = &cur;
      return out;
    }
    if (cur.outcome != sim_outcome::playing) {
      out.lost = true;
      out.view = &cur;
      return out;
    }
    if (cur.undecided) {
      out.undecided = true;
      out.view = &cur;
      return out;
    }
    const beam_walk_result& w = sim.walk();
    if (turning && meets_turning(cur, w.consulted)) {
      out.turning = true;
      // A board that only turns comes back to where it was: the player acts on any round.
      if (!seen.insert(turning_hash(cur)).second) {
        out.view = &cur;
        out.overloaded = w.overload;
        out.reflected = sim.reflected_mirrors();
        return out;
      }
    } else if (have_prev && still(prev, cur, w.consulted)) {
      out.state = std::move(prev);
      out.overloaded = w.overload;
      out.reflected = sim.reflected_mirrors();
      return out;
    }
  }
}

struct node {
  std::string blob;
  int parent = -1;
  std::vector<planned_move> edge;  // the moves from the parent
  int moves = 0;
  int turns = 0;
  int frame = 0;
  int meter = 0;
  int peak = 0;
  bool won = false;
  bool full = false;
  int won_at = 0;
  int switches_left = 0;
  bool overloaded = false;
  std::vector<int> reflected;  // mirrors the settled beam reflects off, by element index
  // The mirror the last move turned when it changed nothing else: turning it again at once
  // is one move from the board before, so it rests.
  int resting = -1;
  int wear_left = 0;  // frames of beam its switches still need
  int time_out = 0;   // the frame in which its clock runs out
};

// A move to play once the search reaches its cost: mirrors first brought to lines the beam is
// about to meet, then the move itself.
struct pending {
  int parent;
  std::vector<planned_move> pre;  // decided_at is filled in as they are played
  std::vector<int> pre_elements;
  int element;
  int dir;
  int turns;
  // The mirror to bring to a line first, and the turns to each of its other lines, nearest
  // first: one line is played each time the search reaches its cost.
  int mirror = -1;
  std::array<std::int8_t, 16> lines{};
  int line_count = 0;
  int next_line = 0;
  int base_moves = 0;
  int base_turns = 0;
  int frame = 0;
};

struct queue_item {
  int moves;
  int turns;
  int frame;
  long seq;
  int index;  // a node, or -1 - a pending move
  bool operator>(const queue_item& o) const {
    if (moves != o.moves) return moves > o.moves;
    if (turns != o.turns) return turns > o.turns;
    if (frame != o.frame) return frame > o.frame;
    return seq > o.seq;
  }
};

// Turns from position p to a line: the nearer of its two positions, signed.
int turns_to_line(double p, int line) {
  const int from = int(p) % 32;
  int best = 99;
  for (const int to : {line, line + 16}) {
    int d = int(wrap(to - from, 32));
    if (d > 16) d -= 32;
    if (std::abs(d) < std::abs(best)) best = d;
  }
  return best;
}

class searcher {
 public:
  searcher(const sim_state& start, const search_limits& limits)
      : level_(start), limits_(limits), began_(std::chrono::steady_clock::now()) {}

  search_outcome run() {
    {
      simulator sim(level_);
      settled s = settle(sim);
      note(sim);
      node n;
      add_settled(std::move(n), s, nullptr, nullptr, -1);
    }
    while (!queue_.empty()) {
      if (limits_.stop.stop_requested()) {
        out_.cut = "stopped";
        break;
      }
      if (nodes_.size() >= limits_.max_states) {
        out_.cut = "budget";
        break;
      }
      if (elapsed() > limits_.max_seconds) {
        out_.cut = "time";
        break;
      }
      const queue_item item = queue_.top();
      queue_.pop();
      if (item.index < 0) {
        // Playing it may add more waiting moves: it is taken out first, and back in line for
        // the mirror's next line.
        pending p = std::move(waiting_[std::size_t(-item.index - 1)]);
        play_pending(p, p.lines[std::size_t(p.next_line)]);
        if (++p.next_line < p.line_count) wait(std::move(p));
        continue;
      }
      if (superseded_.count(item.index) != 0) continue;
      const node& n = nodes_[std::size_t(item.index)];
      if (n.won) {
        if (out_.shortest.empty()) out_.shortest.push_back(solution_to(item.index));
        if (n.full) {
          out_.full.push_back(solution_to(item.index));
          break;
        }
        continue;
      }
      // Once a win is known, only a win that breaks every switch is still sought.
      if (!out_.shortest.empty() && n.wear_left > 0 && n.frame + n.wear_left + 2 > n.time_out)
        continue;
      expand(item.index);
    }
    out_.exhausted = queue_.empty() && out_.cut.empty() && out_.full.empty();
    out_.boards = nodes_.size();
    return out_;
  }

 private:
  double elapsed() const {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - began_).count();
  }

  void note(const simulator& sim) {
    out_.frames += sim.frames;
    out_.skipped += sim.skipped;
    out_.walks += sim.walks;
  }

  void push(int index) {
    const node& n = nodes_[std::size_t(index)];
    queue_.push({n.moves, n.turns, n.frame, seq_++, index});
  }

  // Keeps a settled board unless one as cheap, as early and with as low a meter was kept.
  // `pre` and `last` are the moves from the parent (none for the start); the board's blob and
  // the node's moves are only made for a board that is kept.
  void add_settled(node n, const settled& s, const std::vector<planned_move>* pre,
                   const planned_move* last, int parent) {
    if (s.lost) return;
    if (!s.won && !s.undecided && out_of_time(s.at())) return;
    if (s.turning) out_.met_turning = true;
    if (s.undecided) {
      ++out_.undecided;
      return;
    }
    n.frame = s.at().frame;
    n.meter = int(s.at().load_level);
    n.peak = s.peak;
    if (parent >= 0) n.peak = std::max(n.peak, nodes_[std::size_t(parent)].peak);
    n.won = s.won;
    n.full = s.won && s.at().switchs <= 0;
    n.won_at = s.won ? s.at().frame : 0;
    n.switches_left = s.at().switchs;
    n.overloaded = s.overloaded;
    n.wear_left = wear_left(s.at());
    n.time_out = time_out(s.at());
    const int index = int(nodes_.size());
    if (!s.won) {
      // Boards that differ only in how worn their switches are: one with every switch at most
      // as strong, reached with no more moves, turns and meter, is as good a place to go on
      // from, and the other is dropped, provided it is no later than the frames of wear it is
      // ahead by (every frame of beam wears one switch by one, so its clock is no tighter).
      std::vector<int> wear;
      for (const sim_element& e : s.at().el) {
        if (e.code == game::tc_switch) wear.push_back(e.alive ? e.strength : -1);
      }
      auto& kept = kept_[board_key(s.at(), true)];
      auto covers = [](const kept_entry& a, const kept_entry& b) {
        if (a.moves > b.moves || a.turns > b.turns || a.meter > b.meter) return false;
        int ahead = 0;
        for (std::size_t k = 0; k < a.wear.size(); ++k) {
          if (a.wear[k] > b.wear[k]) return false;
          ahead += b.wear[k] - a.wear[k];
        }
        return a.frame <= b.frame + ahead;
      };
      kept_entry entry{n.moves, n.turns, n.frame, n.meter, std::move(wear), index};
      for (const kept_entry& k : kept) {
        if (covers(k, entry)) {
          return;
        }
      }
      // Those the new board covers are dropped when their turn comes.
      for (kept_entry& k : kept) {
        if (k.node >= 0 && covers(entry, k)) {
          superseded_.insert(k.node);
          k.node = -1;
        }
      }
      std::erase_if(kept, [](const kept_entry& k) { return k.node < 0; });
      kept.push_back(std::move(entry));
    }
    if (pre) n.edge = *pre;
    if (last) n.edge.push_back(*last);
    n.reflected = s.reflected;
    n.blob = state_blob(s.at());
    nodes_.push_back(std::move(n));
    push(index);
  }

  // No win can come in time from this board: the exit stays closed until every switch has
  // broken, and the beam wears one switch by one a frame, so the wear still to come, the
  // frame of contact after it and the frame the win is seen come after the clock runs out.
  static int wear_left(const sim_state& s) {
    int wear = 0;
    for (const sim_element& e : s.el) {
      if (e.alive && e.code == game::tc_switch) wear += std::max(e.strength, 1);
    }
    return wear;
  }
  // The frame in which the clock runs out.
  static int time_out(const sim_state& s) {
    return s.frame + s.clock_timer + (s.time - 1) * clock_frames;
  }
  bool out_of_time(const sim_state& s) const {
    if (!exit_closed(s)) return false;
    const int wear = wear_left(s);
    return wear > 0 && s.frame + wear + 2 > time_out(s);
  }

  // A full wall, up and tied to the receiver's cell, stands in front of the receiver: the
  // beam cannot come in at its front until the exit opens.
  static bool exit_closed(const sim_state& s) {
    if (s.receiver < 0 || s.switchs <= 0) return false;
    const sim_element& r = s.el[std::size_t(s.receiver)];
    if (!r.alive) return false;
    static constexpr int dx[4] = {1, 0, -1, 0}, dy[4] = {0, -1, 0, 1};
    const int facing = int(r.angle / 90) & 3;
    const int fc = r.column() + dx[facing], fr = r.row() + dy[facing];
    if (fc < 0 || fc >= game::board_columns || fr < 0 || fr >= game::board_rows) return false;
    const int i = s.grid[std::size_t(game::cell_index(fc, fr))];
    if (i < 0) return false;
    const sim_element& w = s.el[std::size_t(i)];
    return (w.code == game::tc_rtile_4 || w.code == game::tc_atile_4) && w.fully_up() &&
           w.tie == game::tie_of(r.column(), r.row());
  }

  struct kept_entry {
    int moves, turns, frame, meter;
    std::vector<int> wear;  // the switches' strengths, in element order
    int node;
  };

  bool movable(const sim_state& s, int i) const {
    const sim_element& e = s.el[std::size_t(i)];
    return e.alive && e.code == tc_mirror && e.fully_up();
  }

  // Turns a mirror the beam does not reach to a line, from a decision point: its new decision
  // point is the frame of its last turn (nothing else changes). False when the mirror could
  // not be turned all the way.
  bool pre_turn(simulator& sim, int element, int steps, planned_move& m) {
    const sim_element& e = sim.state().el[std::size_t(element)];
    m = {e.column(), e.row(), steps, sim.state().frame};
    return play_turns(sim, element, steps, nullptr);
  }

  // Taps the mirror, then holds its button until `steps` turns are made. After every turn, and
  // when the win is seen on the way, calls `each` with the turns made so far and whether the
  // attempt has ended; it returns false to stop. True when every turn was made.
  bool play_turns(simulator& sim, int element, int steps,
                  const std::function<bool(int, bool)>& each) {
    const int dir = steps > 0 ? 1 : -1;
    const int want = std::abs(steps);
    sim.frame({element, 0});
    if (sim.state().outcome != sim_outcome::playing || sim.state().selected != element)
      return false;
    int made = 0;
    while (made < want) {
      const double was = sim.state().el[std::size_t(element)].position;
      sim.frame({-1, dir});
      const sim_state& s = sim.state();
      if (s.outcome == sim_outcome::won) {
        if (each) each(made, true);
        return false;
      }
      if (s.outcome != sim_outcome::playing || s.undecided) return false;
      if (s.el[std::size_t(element)].position != was) {
        ++made;
        if (each && !each(made, false)) return made == want;
        // Contact made: the next frame is the win, and the board has frozen.
        if (s.connected) return made == want;
      }
      if (s.selected != element) return false;
    }
    return true;
  }

  void expand(int index) {
    const node parent = nodes_[std::size_t(index)];
    const sim_state from = restore_state(level_, parent.blob);
    for (const int m : parent.reflected) {
      if (m == parent.resting || !movable(from, m)) continue;
      for (const int dir : {1, -1}) play_move(index, parent, from, {}, {}, m, dir, max_move_turns);
    }
  }

  // Plays a move from a decision point (where any pre-turns have been made) and keeps the boards
  // after each of its first `most` turns (only after exactly `most` when `exact`). The frames
  // between two turns of the sweep are the frames a released button would give but for the
  // button's count, so a board that stands still before the next turn is taken from the sweep.
  void play_move(int index, const node& parent, const sim_state& from,
                 const std::vector<planned_move>& pre, const std::vector<int>& pre_elements, int m,
                 int dir, int most, bool exact = false) {
    simulator sim(from);
    ++out_.moves_played;
    const sim_element& me = from.el[std::size_t(m)];
    planned_move move{me.column(), me.row(), 0, from.frame};
    int pre_turns = 0;
    for (const planned_move& p : pre) pre_turns += std::abs(p.steps);
    const std::size_t side = dir > 0 ? 0 : 1;
    int made = 0;
    int peak = int(from.load_level);
    auto keep = [&](settled s) {
      if (exact && made < most) return;
      if (!s.view) s.state.counter[side] = 0;
      s.peak = std::max(s.peak, peak);
      move.steps = dir * made;
      keep_child(index, parent, from, pre, move, pre_elements, m, dir, made, pre_turns, s);
    };
    auto with_met = [&](settled& s, const simulator& x) {
      s.met = &x.met;
      s.effect_frame = x.effect_frame;
    };
    // Lets the board the sweep left settle on its own, the button released (not needed short
    // of the last turn of an exact move).
    auto settle_from = [&]() {
      if (exact && made < most) return;
      // The copy goes into the searcher's spare simulator, whose buffers are reused.
      if (spare_) {
        *spare_ = sim;
      } else {
        spare_.emplace(sim);
      }
      simulator& rest = *spare_;
      rest.state().counter[side] = 0;
      settled s = settle(rest);
      note(rest);
      with_met(s, rest);
      keep(std::move(s));
    };
    sim.frame({m, 0});
    if (sim.state().outcome != sim_outcome::playing || sim.state().selected != m) {
      note(sim);
      return;
    }
    bool open = false;  // the board after the last turn has not stood still yet
    while (true) {
      if (open && sim.quiet() && !(exact && made < most)) {
        // The board is taken where the sweep stands, the button's count as a released one.
        const int count = sim.state().counter[side];
        sim.state().counter[side] = 0;
        settled done;
        done.view = &sim.state();
        done.overloaded = sim.walk().overload;
        done.reflected = sim.reflected_mirrors();
        with_met(done, sim);
        keep(std::move(done));
        sim.state().counter[side] = count;
        open = false;
      }
      if (sim.quiet()) {
        // Nothing happens until the next turn but the clock, the meter and the count.
        const int wait = game::frames_before_next_turn(sim.state().counter[side]);
        if (wait > 0) sim.fast_forward(wait, dir);
        peak = std::max(peak, int(sim.state().load_level));
        if (sim.state().outcome != sim_outcome::playing) break;
      } else if (open && game::frames_before_next_turn(sim.state().counter[side]) == 0) {
        // Still moving when the next turn comes: the rest is played out without it.
        settle_from();
        open = false;
      }
      const double was = sim.state().el[std::size_t(m)].position;
      sim.frame({-1, dir});
      const sim_state& s = sim.state();
      peak = std::max(peak, int(s.load_level));
      if (s.outcome != sim_outcome::playing || s.undecided) {
        if (open) {
          settled end;
          end.state = s;
          end.won = s.outcome == sim_outcome::won;
          end.lost = !end.won && s.outcome != sim_outcome::playing;
          end.undecided = s.undecided;
          with_met(end, sim);
          keep(std::move(end));
        }
        break;
      }
      if (s.el[std::size_t(m)].position != was) {
        ++made;
        open = true;
        if (made == most) {
          // The last turn: the sweep is over, so its own simulator settles.
          sim.state().counter[side] = 0;
          settled last = settle(sim);
          with_met(last, sim);
          keep(std::move(last));
          break;
        }
      }
      if (s.selected != m) {
        if (open) settle_from();
        break;
      }
    }
    note(sim);
  }

  void keep_child(int index, const node& parent, const sim_state& from,
                  const std::vector<planned_move>& pre, const planned_move& move,
                  const std::vector<int>& pre_elements, int m, int dir, int made, int pre_turns,
                  const settled& s) {
    node n;
    n.parent = index;
    n.moves = parent.moves + int(pre.size()) + 1;
    n.turns = parent.turns + pre_turns + made;
    if (!s.won && !s.lost && !s.undecided) {
      // A mirror the beam meets for the first time since it last left it could have been turned
      // beforehand: every other line of it is tried, at the turns it costs. When its line led
      // the beam to nothing that changes the board, turning it next instead comes to the same
      // thing, so it is left for the next move.
      static const std::vector<simulator::met_mirror> none;
      for (const simulator::met_mirror& met : s.met ? *s.met : none) {
        const int j = met.element;
        if (met.first_frame > s.effect_frame || !met.mattered) continue;
        if (j == m || std::find(parent.reflected.begin(), parent.reflected.end(), j) !=
                          parent.reflected.end()) {
          continue;
        }
        if (std::find(pre_elements.begin(), pre_elements.end(), j) != pre_elements.end()) continue;
        if (!movable(from, j)) continue;
        const int now = int(from.el[std::size_t(j)].position) % 32;
        pending p;
        p.parent = index;
        p.pre = pre;  // the mirrors brought to lines so far
        p.pre_elements = pre_elements;
        p.element = m;
        p.dir = dir;
        p.turns = made;
        p.mirror = j;
        for (int line = 0; line < 16; ++line) {
          if (line == now % 16) continue;
          p.lines[std::size_t(p.line_count++)] =
              std::int8_t(turns_to_line(from.el[std::size_t(j)].position, line));
        }
        std::stable_sort(p.lines.begin(), p.lines.begin() + p.line_count,
                         [](int a, int b) { return std::abs(a) < std::abs(b); });
        p.base_moves = n.moves + 1;
        p.base_turns = n.turns;
        p.frame = parent.frame;
        wait(std::move(p));
        break;
      }
      // A move that changed nothing but this mirror's line (or only wore switches part way as
      // it swept past them), with the beam ending past it at nothing, leads nowhere another
      // order of moves does not reach as cheaply. A stop to an overload is kept: the meter
      // drains there.
      const bool ends_at_nothing = pre_elements.empty() && !s.reflected.empty() &&
                                   s.reflected.back() == m && !meets_new_mirror(parent, s);
      if (ends_at_nothing &&
          ((only_mirror_moved(from, s.at(), m) && !(parent.overloaded && !s.overloaded)) ||
           only_wear(from, s.at(), m))) {
        return;
      }
      // The same for a mirror brought to a line beforehand that now sends the beam to nothing:
      // it only kept the beam from what its old line did, and a line that leads somewhere is
      // tried beside it; parking it costs a move more.
      if (!pre_elements.empty() && !s.reflected.empty() &&
          std::find(pre_elements.begin(), pre_elements.end(), s.reflected.back()) !=
              pre_elements.end() &&
          only_mirror_moved(from, s.at(), m)) {
        bool new_mirror = false;
        for (const int j : s.reflected) {
          new_mirror = new_mirror || (j != m &&
                                      std::find(parent.reflected.begin(), parent.reflected.end(),
                                                j) == parent.reflected.end() &&
                                      std::find(pre_elements.begin(), pre_elements.end(), j) ==
                                          pre_elements.end());
        }
        if (!new_mirror) return;
      }
    }
    if (!s.won && only_mirror_moved(from, s.at(), m)) n.resting = m;
    add_settled(std::move(n), s, &pre, &move, index);
  }

  static bool only_wear(const sim_state& a, const sim_state& b, int m) {
    if (a.switchs != b.switchs || a.grid != b.grid) return false;
    bool worn = false;
    for (std::size_t i = 0; i < a.el.size(); ++i) {
      const sim_element& x = a.el[i];
      const sim_element& y = b.el[i];
      if (x.alive != y.alive || x.inactive != y.inactive || x.depth != y.depth ||
          x.depth_ch != y.depth_ch || x.touche != y.touche || x.touch_timer != y.touch_timer ||
          x.lever_frame != y.lever_frame) {
        return false;
      }
      if (x.strength != y.strength) worn = true;
      if (int(i) != m && (x.position != y.position || x.angle != y.angle)) return false;
    }
    return worn;
  }

  static bool meets_new_mirror(const node& parent, const settled& s) {
    for (const int j : s.reflected) {
      if (std::find(parent.reflected.begin(), parent.reflected.end(), j) == parent.reflected.end())
        return true;
    }
    return false;
  }

  static bool only_mirror_moved(const sim_state& a, const sim_state& b, int m) {
    if (a.switchs != b.switchs || a.grid != b.grid) return false;
    for (std::size_t i = 0; i < a.el.size(); ++i) {
      const sim_element& x = a.el[i];
      const sim_element& y = b.el[i];
      if (x.alive != y.alive || x.inactive != y.inactive || x.depth != y.depth ||
          x.depth_ch != y.depth_ch || x.strength != y.strength || x.touche != y.touche ||
          x.touch_timer != y.touch_timer || x.lever_frame != y.lever_frame) {
        return false;
      }
      if (int(i) != m && (x.position != y.position || x.angle != y.angle)) return false;
    }
    return true;
  }

  void wait(pending p) {
    const int d = std::abs(int(p.lines[std::size_t(p.next_line)]));
    const queue_item item{p.base_moves, p.base_turns + d, p.frame, seq_++, 0};
    waiting_.push_back(std::move(p));
    queue_item it = item;
    it.index = -int(waiting_.size());
    queue_.push(it);
  }

  // Brings the pending mirror `steps` turns to its line (after the mirrors already brought),
  // then plays the move.
  void play_pending(const pending& p, int steps) {
    const node parent = nodes_[std::size_t(p.parent)];
    simulator sim(restore_state(level_, parent.blob));
    std::vector<planned_move> pre;
    std::vector<int> elements = p.pre_elements;
    elements.push_back(p.mirror);
    for (std::size_t k = 0; k < elements.size(); ++k) {
      planned_move done;
      const int turns = k < p.pre.size() ? p.pre[k].steps : steps;
      if (!pre_turn(sim, elements[k], turns, done)) {
        note(sim);
        return;
      }
      pre.push_back(done);
    }
    note(sim);
    play_move(p.parent, parent, sim.state(), pre, elements, p.element, p.dir, p.turns, true);
  }

  solution solution_to(int index) const {
    solution s;
    const node& last = nodes_[std::size_t(index)];
    s.won_at = last.won_at;
    s.peak_meter = last.peak;
    s.switches_left = last.switches_left;
    s.turns = last.turns;
    for (int i = index; i >= 0 && nodes_[std::size_t(i)].parent >= 0;
         i = nodes_[std::size_t(i)].parent) {
      const auto& e = nodes_[std::size_t(i)].edge;
      s.moves.insert(s.moves.begin(), e.begin(), e.end());
    }
    return s;
  }

  const sim_state level_;
  search_limits limits_;
  std::optional<simulator> spare_;
  std::chrono::steady_clock::time_point began_;
  std::vector<node> nodes_;
  std::vector<pending> waiting_;
  std::priority_queue<queue_item, std::vector<queue_item>, std::greater<>> queue_;
  std::unordered_map<std::string, std::vector<kept_entry>> kept_;
  std::unordered_set<int> superseded_;
  long seq_ = 0;
  search_outcome out_;
};

}  // namespace

std::vector<turn> solution::one_by_one() const {
  std::vector<turn> out;
  for (const planned_move& m : moves) {
    for (int k = 0; k < std::abs(m.steps); ++k)
      out.push_back({m.column, m.row, m.steps > 0 ? 1 : -1});
  }
  return out;
}

std::vector<std::pair<int, int>> solution::mirrors() const {
  std::vector<std::pair<int, int>> out;
  for (const planned_move& m : moves) {
    const std::pair<int, int> c{m.column, m.row};
    if (std::find(out.begin(), out.end(), c) == out.end()) out.push_back(c);
  }
  return out;
}

search_outcome search(const sim_state& start, const search_limits& limits) {
  return searcher(start, limits).run();
}

}  // namespace vm::solver

namespace vm::solver {

played play_moves(const sim_state& start, const std::vector<planned_move>& moves) {
  played out;
  simulator sim(start);
  auto ended = [&] { return sim.state().outcome != sim_outcome::playing; };
  {
    simulator first(sim.state());
    settled s = settle(first);
    sim.load(s.at());
  }
  for (const planned_move& m : moves) {
    if (ended()) break;
    while (!ended() && sim.state().frame < m.decided_at) sim.frame();
    if (ended()) break;
    const int at = sim.state().grid[std::size_t(game::cell_index(m.column, m.row))];
    const int dir = m.steps > 0 ? 1 : -1;
    sim.frame({at, 0});
    for (int made = 0; made < std::abs(m.steps) && !ended();) {
      const double was = at >= 0 ? sim.state().el[std::size_t(at)].position : 0;
      sim.frame({-1, dir});
      if (at >= 0 && sim.state().el[std::size_t(at)].position != was) ++made;
      if (at < 0 || sim.state().selected != at) break;
    }
    if (!ended()) {
      simulator rest(sim.state());
      settled s = settle(rest);
      sim.load(s.at());
    }
    out.after_each.push_back(sim.state());
  }
  out.end = sim.state();
  out.won = out.end.outcome == sim_outcome::won;
  return out;
}

}  // namespace vm::solver
