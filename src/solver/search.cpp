// Cheapest first: fewer moves, then fewer turns, then fewer frames, with the clock, the meter
// and everything that moves on its own carried in every board.
//
// The player may act in any frame, but only a few frames are worth telling apart: a board is a
// decision point at the start of play, right after each turn of a move, in the frame before the
// beam's walk changes (an element it meets turning by itself, a switch gone, a door sunk, a lever
// thrown), and just before the beam wears out the switch it rests on. Between two decision points
// only the clock, the meter, the wear of one switch and parts turning where the beam does not look
// go on, so a move started later in the stretch comes to a board no better than one started at
// its end (the wear it gains is the time it spends), and waiting is a move of its own: the next
// decision point, at no cost in moves.
//
// Three things depend on when a move is made, and each is tried where it can matter rather than
// in every frame:
// - A mirror the beam does not reach changes nothing until the beam comes to it, so it is turned
//   only once a board shows the beam arriving there: then every other line of it is tried, turned
//   in the stretch before (while the beam wears a switch elsewhere, say), as late as still leaves
//   time for the turns, or else right before the move that brought the beam there.
// - Where something turns by itself, a move started a frame later meets it at another phase: the
//   moves of such a board are also tried at each later frame of its stretch, up to the period in
//   which every turning part comes back to its line.
// - A move that fills the meter from a board where the meter is draining is tried again once the
//   meter has drained.
#include "solver/search.h"

#include <algorithm>
#include <array>
#include <chrono>
#include <functional>
#include <limits>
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

bool turns_by_itself(const sim_element& e) {
  return e.alive && (e.code == tc_mirror || e.code == game::tc_adoor || e.code == game::tc_rdoor) &&
         e.turning_rate != 0;
}

// Frames until every part that turns by itself makes the same line again (half a position a
// frame: a mirror's line repeats every 16 positions, a door's every 8); 0 when none turns.
int turning_period(const sim_state& s) {
  int period = 0;
  for (const sim_element& e : s.el) {
    if (!turns_by_itself(e)) continue;
    period = std::max(period, e.code == tc_mirror ? 32 : 16);
  }
  return period;
}

bool same_walk(const beam_walk_result& a, const beam_walk_result& b) {
  return a.contact == b.contact && a.overload == b.overload && a.points == b.points &&
         a.events == b.events;
}

enum class point_kind : std::uint8_t { start, turned, changed, worn, quiet, won, lost, undecided };

// A decision point (or where the attempt ended), found by the walker below.
struct point {
  point_kind kind = point_kind::quiet;
  sim_state state;                  // a copy, for a point the simulator has already passed
  const sim_state* view = nullptr;  // or the simulator's own state, good while it stands
  const sim_state& at() const { return view ? *view : state; }
  std::vector<int> reflected;  // the mirrors the beam reflects off from here on
  std::vector<int> leads;      // of them, those past which the beam does something
  bool overloaded = false;
  bool turning = false;  // the beam looks at a part that turns by itself
  bool meter_lost = false;
  int peak = 0;
  bool ended() const {
    return kind == point_kind::won || kind == point_kind::lost || kind == point_kind::undecided;
  }
};

// Plays a board on from one decision point to the next, with nothing held.
class walker {
 public:
  explicit walker(simulator& sim) : sim_(sim) {
    if (sim_.walks > 0) {
      last_ = sim_.walk();
      have_last_ = true;
    }
  }

  // Every mirror the beam has reflected off since the simulator was made.
  const std::vector<simulator::met_mirror>& met() const { return sim_.met; }

  // When the first frame after the point the walker started from changed the walk, the
  // mirrors and the meter's cause of that walk.
  const point* restart() const { return restarted_ ? &restart_ : nullptr; }

  point next() {
    point out;
    out.peak = int(sim_.state().load_level);
    while (true) {
      const sim_state& s = sim_.state();
      if (s.outcome != sim_outcome::playing) return ended(out);
      if (s.undecided) {
        out.kind = point_kind::undecided;
        out.view = &s;
        return out;
      }
      const int worn = sim_.quiet_but_wear();
      if (worn == -2) return here(out, point_kind::quiet);
      if (worn >= 0 && !s.connected) {
        const int strength = s.el[std::size_t(worn)].strength;
        // Three frames of wear left: a move decided now turns its mirror before the last one,
        // even one that takes its new angle a frame late (made after the emitter).
        if (strength > 3) {
          sim_.fast_forward_wear(strength - 3);
          out.peak = std::max(out.peak, int(sim_.state().load_level));
          if (sim_.state().outcome != sim_outcome::playing) continue;
          return here(out, point_kind::worn);
        }
      }
      const sim_state before = s;
      const std::size_t walks = sim_.walks;
      sim_.frame();
      out.peak = std::max(out.peak, int(sim_.state().load_level));
      if (sim_.state().outcome != sim_outcome::playing || sim_.state().undecided) continue;
      // A random mirror in the beam whose every line comes to the same thing keeps the board
      // from counting as quiet: a frame that changed nothing on it shows it is.
      if (sim_.walks == walks && sim_.random_in_beam() && !sim_.state().connected &&
          board_key(before) == board_key(sim_.state())) {
        fresh_ = false;
        return here(out, point_kind::quiet);
      }
      if (sim_.walks == walks) continue;
      const bool changed = have_last_ && !same_walk(last_, sim_.walk());
      last_ = sim_.walk();
      have_last_ = true;
      // The frame before a new walk is where a move could still come first; a contact made
      // is the win in the next frame, whatever the player does.
      const bool first = fresh_;
      fresh_ = false;
      if (changed && first) {
        // A turn shows in the walk of the frame after it (the mirror takes its new angle when
        // it steps, after the beam): that walk is the one the board it started from has.
        restarted_ = true;
        describe(restart_);
        continue;
      }
      if (changed && !before.connected && !sim_.state().connected) {
        out.kind = point_kind::changed;
        out.state = before;
        describe(out);
        return out;
      }
    }
  }

  // The simulator as it stands is the point (the start, or right after a turn).
  point now(point_kind kind) {
    point out;
    out.peak = int(sim_.state().load_level);
    if (sim_.state().outcome != sim_outcome::playing) return ended(out);
    return here(out, sim_.quiet() ? point_kind::quiet : kind);
  }

 private:
  point here(point& out, point_kind kind) {
    out.kind = kind;
    out.view = &sim_.state();
    describe(out);
    return out;
  }
  point ended(point& out) {
    const sim_state& s = sim_.state();
    out.kind = s.outcome == sim_outcome::won ? point_kind::won : point_kind::lost;
    out.meter_lost = s.outcome == sim_outcome::lost_meter;
    out.view = &s;
    return out;
  }
  void describe(point& out) const {
    std::vector<int> at;
    sim_.reflected_mirrors(out.reflected, &at);
    // The reflections the walk made may include mirrors since gone from their cells.
    std::vector<int> kept;
    std::vector<int> kept_at;
    for (std::size_t k = 0; k < out.reflected.size(); ++k) {
      const int i = out.reflected[k];
      if (sim_.state().grid[sim_.state().el[std::size_t(i)].cell] != i) continue;
      kept.push_back(i);
      kept_at.push_back(at[k]);
    }
    out.reflected = std::move(kept);
    out.leads.clear();
    for (std::size_t k = 0; k < out.reflected.size(); ++k) {
      for (const game::beam_event& ev : sim_.walk().events) {
        if (ev.after > kept_at[k] && ev.kind != game::beam_event_kind::random_centre) {
          out.leads.push_back(out.reflected[k]);
          break;
        }
      }
    }
    out.overloaded = sim_.walk().overload;
    out.turning = sim_.turning_in_beam();
  }

  simulator& sim_;
  beam_walk_result last_;
  bool have_last_ = false;
  bool fresh_ = true;
  bool restarted_ = false;
  point restart_;
};

struct node {
  std::string blob;
  int parent = -1;
  bool by_wait = false;            // reached from its parent by waiting, not by a move
  std::vector<planned_move> edge;  // the move from the parent
  point_kind kind = point_kind::quiet;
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
  std::vector<int> reflected;  // mirrors the beam reflects off from here on, by element index
  std::vector<int> leads;      // of them, those past which the beam does something
  // The mirror the last move turned when it changed nothing else: turning it again at once
  // is one move from the board before, so it rests.
  int resting = -1;
  int wear_left = 0;  // frames of beam its switches still need
  int time_out = 0;   // the frame in which its clock runs out
  int next_at = -1;   // the frame of the decision point that waiting leads to (-1: none)
  int waited = -1;    // that decision point's node, when it was kept
};

// Work kept for when the search reaches its cost: a mirror the beam has not reached turned to
// each of its other lines from a board before it arrives (nearest line first, one line a turn
// in the queue), a move started some frames late, or a wait for the meter.
struct pending {
  enum class kind : std::uint8_t { pre_turn, late_move, drain } what = kind::pre_turn;
  int from = -1;  // late_move, drain: the node it starts from
  int mirror = -1;
  int dir = 0;
  int delay = 0;
  std::array<int, 16> lines{};   // pre_turn: the signed turns to each line
  std::array<int, 16> starts{};  // pre_turn: the node each line is turned from
  int line_count = 0;
  int next_line = 0;
  // pre_turn: the board where the beam was seen arriving, and the move that brought it there
  // (none when it came by waiting), played again after the turns.
  int arrival = -1;
  std::optional<planned_move> then;
};

struct queue_item {
  int moves;
  int turns;
  int frame;
  long seq;
  int index;  // a node, or -1 - a pending item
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

// Taps a mirror and holds its button for exactly `steps` turns; false when the attempt ended
// or the mirror could not be turned all the way.
bool turn_exactly(simulator& sim, int element, int steps) {
  const int dir = steps > 0 ? 1 : -1;
  sim.frame({element, 0});
  if (sim.state().outcome != sim_outcome::playing || sim.state().selected != element) return false;
  for (int made = 0; made < std::abs(steps);) {
    sim.frame({-1, dir});
    if (sim.state().outcome != sim_outcome::playing) return false;
    if (sim.button_turned()) ++made;
    if (sim.state().selected != element) return made == std::abs(steps);
  }
  sim.state().counter = {0, 0};
  return true;
}

class searcher {
 public:
  searcher(const sim_state& start, const search_limits& limits)
      : level_(start), limits_(limits), began_(std::chrono::steady_clock::now()) {}

  search_outcome run() {
    {
      // The first decision point is the end of the first frame: a tap needs the attempt live.
      simulator sim(level_);
      sim.frame();
      walker chain(sim);
      add_chain(node{}, chain.now(point_kind::start), chain, -1, -1);
      note(sim);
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
        run_pending(-item.index - 1);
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

  // Adds a simulator's figures to the search's, less those it had when it was taken over.
  void note(const simulator& sim, std::size_t frames = 0, std::size_t skipped = 0,
            std::size_t walks = 0) {
    out_.lit |= sim.lit;
    out_.contact_made = out_.contact_made || sim.contact_made;
    out_.frames += sim.frames - frames;
    out_.skipped += sim.skipped - skipped;
    out_.walks += sim.walks - walks;
  }

  void push(int index) {
    const node& n = nodes_[std::size_t(index)];
    queue_.push({n.moves, n.turns, n.frame, seq_++, index});
  }

  // Adds the node of a point and every decision point that waiting leads to from it, as long as
  // each is kept. `parent` is the node the first one came from (by `n.edge`, or by waiting when
  // the edge is empty and `by_wait`).
  void add_chain(node n, const point& first, walker& chain, int parent, int resting,
                 bool by_wait = false, const std::function<bool(const point&)>& drop = {}) {
    // `drop` is asked of the board where the first wait comes to rest.
    n.resting = resting;
    if (first.ended() || first.kind == point_kind::quiet) {
      // A quiet board stays as it is: waiting there only drains the meter and turns what
      // turns away from the beam, which the drain and the late moves try.
      if (drop && first.kind == point_kind::quiet && drop(first)) return;
      add_point(std::move(n), first, parent, by_wait, &chain.met());
      return;
    }
    // The walk the board goes on with shows in the next frame: the point is kept once it is
    // known.
    point here = first;
    if (here.view) {
      here.state = *here.view;
      here.view = nullptr;
    }
    point p = chain.next();
    if (const point* r = chain.restart()) {
      here.reflected = r->reflected;
      here.leads = r->leads;
      here.overloaded = r->overloaded;
      here.turning = r->turning;
    }
    if (drop && p.kind == point_kind::quiet && drop(p)) return;
    // Come to rest with nothing changed but the walk taking the turn a frame late, the clock and
    // the meter: the board is quiet from here on (waiting, which the drain tries, gives the
    // frame after).
    if (p.kind == point_kind::quiet && board_key(p.at()) == board_key(here.state)) {
      here.kind = point_kind::quiet;
      here.reflected = p.reflected;
      here.leads = p.leads;
      here.overloaded = p.overloaded;
      add_point(std::move(n), here, parent, by_wait, &chain.met());
      return;
    }
    int at = add_point(std::move(n), here, parent, by_wait, &chain.met());
    if (at < 0) return;
    for (bool taken = false;; taken = true) {
      if (taken) p = chain.next();
      nodes_[std::size_t(at)].next_at = p.at().frame;
      node w;
      w.moves = nodes_[std::size_t(at)].moves;
      w.turns = nodes_[std::size_t(at)].turns;
      // Acting just before a switch breaks, rather than right after, only matters where what
      // its breaking leads to does harm (the meter, a lost attempt) or the clock is short.
      if (nodes_[std::size_t(at)].kind == point_kind::worn && !pressed(nodes_[std::size_t(at)]) &&
          p.kind != point_kind::lost && !p.overloaded) {
        superseded_.insert(at);
      }
      const int next = add_point(std::move(w), p, at, true, &chain.met());
      nodes_[std::size_t(at)].waited = next;
      if (p.meter_lost) meter_lost_ = true;
      if (next < 0 || p.ended() || p.kind == point_kind::quiet) return;
      at = next;
    }
  }

  // Keeps a point's node unless one as cheap, as early and with as low a meter was kept; its
  // index, or -1.
  int add_point(node n, const point& s, int parent, bool by_wait,
                const std::vector<simulator::met_mirror>* met = nullptr) {
    if (s.kind == point_kind::lost) return -1;
    if (s.turning) out_.met_turning = true;
    if (s.kind == point_kind::undecided) {
      ++out_.undecided;
      return -1;
    }
    const sim_state& st = s.at();
    if (s.kind != point_kind::won && out_of_time(st)) return -1;
    n.parent = parent;
    n.by_wait = by_wait;
    n.kind = s.kind;
    n.frame = st.frame;
    n.meter = int(st.load_level);
    n.peak = s.peak;
    if (parent >= 0) n.peak = std::max(n.peak, nodes_[std::size_t(parent)].peak);
    n.won = s.kind == point_kind::won;
    n.full = n.won && st.switchs <= 0;
    n.won_at = n.won ? st.frame : 0;
    n.switches_left = st.switchs;
    n.overloaded = s.overloaded;
    n.wear_left = wear_left(st);
    n.time_out = time_out(st);
    const int index = int(nodes_.size());
    if (!n.won) {
      // Boards that differ only in how worn their switches are: one with every switch at most
      // as strong, reached with no more moves, turns and meter, is as good a place to go on
      // from, and the other is dropped, provided it is no later than the frames of wear it is
      // ahead by (every frame of beam wears one switch by one, so its clock is no tighter).
      std::vector<int> wear;
      for (const sim_element& e : st.el) {
        if (e.code == game::tc_switch) wear.push_back(e.alive ? e.strength : -1);
      }
      auto& kept = kept_[board_key(st, true)];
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
        if (covers(k, entry)) return -1;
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
    n.reflected = s.reflected;
    n.leads = s.leads;
    n.blob = packed(st);
    nodes_.push_back(std::move(n));
    push(index);
    if (!nodes_[std::size_t(index)].won) arrivals(index, met);
    return index;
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
  // The clock leaves no room for a move's worth of turns beside the wear still to come.
  static bool pressed(const node& n) {
    return n.frame + n.wear_left + 2 + game::rotate_turn_frame(9) > n.time_out;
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

  static bool movable(const sim_state& s, int i) {
    const sim_element& e = s.el[std::size_t(i)];
    return e.alive && e.code == tc_mirror && e.fully_up();
  }

  static bool has(const std::vector<int>& v, int x) {
    return std::find(v.begin(), v.end(), x) != v.end();
  }

  // The beam reaches mirrors on this board that it did not reach on the board it came from:
  // each could have been turned beforehand, and every other line of it is tried from the latest
  // board before that still leaves time for its turns.
  void arrivals(int index, const std::vector<simulator::met_mirror>* met) {
    const node& n = nodes_[std::size_t(index)];
    if (n.parent < 0) return;
    const node& from = nodes_[std::size_t(n.parent)];
    // A mirror whose line leads the beam to nothing can as well be turned once the beam is
    // there, at the same cost but for the frames of its turns: that only matters where the
    // clock is short.
    const bool short_of_time = pressed(n);
    // The mirrors the beam meets here, and those it met on the way (a sweep passing a line that
    // reaches one, say), since the board it came from.
    std::vector<int> arrived;
    for (const int j : n.reflected) {
      if (short_of_time || has(n.leads, j)) arrived.push_back(j);
    }
    if (met) {
      const int moved =
          n.by_wait || n.edge.empty()
              ? -1
              : level_.grid[std::size_t(game::cell_index(n.edge.back().column, n.edge.back().row))];
      for (const simulator::met_mirror& x : *met) {
        if (x.element == moved || (n.by_wait && x.first_frame <= from.frame)) continue;
        if ((short_of_time || x.mattered) && !has(arrived, x.element)) arrived.push_back(x.element);
      }
    }
    for (const int j : arrived) {
      if (has(from.reflected, j)) continue;
      // The boards to turn it from, latest first: those waited through before this one (a turn
      // there must be over by the frame the beam arrives), or before the move that led here (over
      // by the frame that move begins); failing those, right before that move, which it delays.
      std::vector<int> starts;
      int deadline = n.frame;
      int fallback = -1;
      int k = n.parent;
      if (!n.by_wait) {
        fallback = k;
        deadline = nodes_[std::size_t(k)].frame;
        if (has(nodes_[std::size_t(k)].reflected, j)) continue;
        k = nodes_[std::size_t(k)].by_wait ? nodes_[std::size_t(k)].parent : -1;
      }
      for (; k >= 0; k = nodes_[std::size_t(k)].by_wait ? nodes_[std::size_t(k)].parent : -1) {
        if (has(nodes_[std::size_t(k)].reflected, j)) break;
        starts.push_back(k);
        if (!nodes_[std::size_t(k)].by_wait) break;
      }
      if (fallback < 0 && !starts.empty()) fallback = starts.back();
      if (fallback < 0) continue;
      sim_state first = board_of(nodes_[std::size_t(fallback)]);
      // A mirror still rising there is turned once it stands up: from a board waiting leads
      // to, before the arrival.
      while (!movable(first, j)) {
        const int later = nodes_[std::size_t(fallback)].waited;
        if (later < 0 || nodes_[std::size_t(later)].frame >= n.frame) break;
        fallback = later;
        first = board_of(nodes_[std::size_t(fallback)]);
      }
      if (!movable(first, j)) continue;
      // Once for each start, mirror and way there: by waiting, or by the move that led here.
      const std::uint64_t key =
          n.by_wait ? (std::uint64_t(fallback) << 16) | std::uint64_t(j)
                    : (std::uint64_t(index) << 16) | std::uint64_t(j) | (std::uint64_t(1) << 63);
      if (!tried_.insert(key).second) continue;
      pending p;
      p.what = pending::kind::pre_turn;
      p.mirror = j;
      const double position = first.el[std::size_t(j)].position;
      const int now = int(position) % 16;
      for (int line = 0; line < 16; ++line) {
        if (line == now) continue;
        p.lines[std::size_t(p.line_count++)] = turns_to_line(position, line);
      }
      std::stable_sort(p.lines.begin(), p.lines.begin() + p.line_count,
                       [](int a, int b) { return std::abs(a) < std::abs(b); });
      for (int l = 0; l < p.line_count; ++l) {
        const int steps = p.lines[std::size_t(l)];
        int pick = fallback;
        for (const int a : starts) {
          if (planned_move{0, 0, steps, nodes_[std::size_t(a)].frame}.last_turn() <= deadline) {
            pick = a;
            break;
          }
        }
        p.starts[std::size_t(l)] = pick;
      }
      p.arrival = index;
      if (!n.by_wait && !n.edge.empty()) p.then = n.edge.back();
      wait(p);
    }
  }

  void wait(const pending& p) {
    const node& from = nodes_[std::size_t(
        p.what == pending::kind::pre_turn ? p.starts[std::size_t(p.next_line)] : p.from)];
    queue_item item{from.moves, from.turns, from.frame + p.delay, seq_++, 0};
    if (p.what == pending::kind::pre_turn) {
      item.moves += 1;
      item.turns += std::abs(int(p.lines[std::size_t(p.next_line)]));
      if (p.then) {
        item.moves += 1;
        item.turns += std::abs(p.then->steps);
      }
    } else if (p.what == pending::kind::late_move) {
      item.moves += 1;
      item.turns += 1;
    }
    waiting_.push_back(p);
    item.index = -int(waiting_.size());
    queue_.push(item);
  }

  void run_pending(int at) {
    pending p = waiting_[std::size_t(at)];
    switch (p.what) {
      case pending::kind::pre_turn: {
        play_pre_turn(p);
        if (++p.next_line < p.line_count) wait(p);
        break;
      }
      case pending::kind::late_move: {
        const node parent = nodes_[std::size_t(p.from)];
        play_move(p.from, parent, board_of(parent), p.mirror, p.dir, p.delay, 0);
        break;
      }
      case pending::kind::drain: {
        const node parent = nodes_[std::size_t(p.from)];
        // The walk is made afresh in the first frame; the rest go by at once.
        simulator sim(board_of(parent));
        sim.frame();
        if (sim.quiet()) sim.fast_forward(p.delay - 1);
        note(sim);
        if (sim.state().outcome != sim_outcome::playing || !sim.quiet()) break;
        walker chain(sim);
        node n;
        n.moves = parent.moves;
        n.turns = parent.turns;
        add_chain(std::move(n), chain.now(point_kind::quiet), chain, p.from, -1, true);
        break;
      }
    }
  }

  // A mirror turned to another line before the beam arrives, then the way there played again:
  // the move that brought the beam (at its own frame, or right after the turns when they take
  // longer), or the waiting; the boards waited through before the arrival are not searched
  // again, as their own boards were.
  void play_pre_turn(const pending& p) {
    const int from = p.starts[std::size_t(p.next_line)];
    const node parent = nodes_[std::size_t(from)];
    const int steps = p.lines[std::size_t(p.next_line)];
    simulator sim(board_of(parent));
    ++out_.moves_played;
    const sim_element& e = sim.state().el[std::size_t(p.mirror)];
    node n;
    n.edge.push_back({e.column(), e.row(), steps, sim.state().frame});
    n.moves = parent.moves + 1;
    n.turns = parent.turns + std::abs(steps);
    // The turns made: false when the attempt was won on the way (the win kept) or the turns
    // could not all be made.
    auto turn_on = [&](int element, int count) {
      const bool turned = turn_exactly(sim, element, count);
      if (sim.state().outcome == sim_outcome::won) {
        walker chain(sim);
        add_point(std::move(n), chain.now(point_kind::won), from, false);
      }
      if (turned && sim.state().outcome == sim_outcome::playing) return true;
      note(sim);
      return false;
    };
    if (!turn_on(p.mirror, steps)) return;
    if (p.then) {
      const planned_move& m = *p.then;
      while (sim.state().frame < m.decided_at && sim.state().outcome == sim_outcome::playing)
        sim.frame();
      const int at = sim.state().grid[std::size_t(game::cell_index(m.column, m.row))];
      if (sim.state().outcome != sim_outcome::playing || at < 0 || !movable(sim.state(), at)) {
        note(sim);
        return;
      }
      n.edge.push_back({m.column, m.row, m.steps, sim.state().frame});
      n.moves += 1;
      n.turns += std::abs(m.steps);
      if (!turn_on(at, m.steps)) return;
    }
    walker chain(sim);
    const int first = int(nodes_.size());
    const int until = p.then ? -1 : nodes_[std::size_t(p.arrival)].frame;
    add_chain(std::move(n), chain.now(point_kind::turned), chain, from, -1);
    for (int k = first; k < int(nodes_.size()); ++k) {
      if (nodes_[std::size_t(k)].frame < until) superseded_.insert(k);
    }
    note(sim);
  }

  void expand(int index) {
    const node parent = nodes_[std::size_t(index)];
    const sim_state from = board_of(parent);
    meter_lost_ = false;
    // The mirrors worth turning are those the beam reflects off. Where something turns by
    // itself, when a mirror is turned decides where the beam meets it, so every mirror is tried,
    // and at each frame up to the next decision point.
    const int period = turning_period(from);
    std::vector<int> mirrors = parent.reflected;
    if (period > 0) {
      for (int i = 0; i < int(from.el.size()); ++i) {
        if (from.el[std::size_t(i)].code == tc_mirror && !has(mirrors, i)) mirrors.push_back(i);
      }
    }
    for (const int m : mirrors) {
      if (m == parent.resting || !movable(from, m)) continue;
      for (const int dir : {1, -1}) play_move(index, parent, from, m, dir, 0, 0);
    }
    // A quiet board whose moves fill the meter is tried again with the meter drained.
    if (meter_lost_ && parent.kind == point_kind::quiet && parent.meter > 0 && !parent.overloaded) {
      pending p;
      p.what = pending::kind::drain;
      p.from = index;
      p.delay = parent.meter;
      wait(p);
    }
    if (period > 0) {
      const int gap = parent.next_at >= 0 ? parent.next_at - parent.frame : period;
      const int last = std::min(period, gap);
      for (int d = 1; d < last; ++d) {
        for (const int m : mirrors) {
          if (m == parent.resting || !movable(from, m)) continue;
          for (const int dir : {1, -1}) {
            pending p;
            p.what = pending::kind::late_move;
            p.from = index;
            p.mirror = m;
            p.dir = dir;
            p.delay = d;
            wait(p);
          }
        }
      }
    }
  }

  // Plays a move from a decision point, `delay` frames late: the tap, then the button held, and
  // keeps the board right after each of its first `most` turns (only after exactly `exact`
  // turns when that is set).
  void play_move(int index, const node& parent, const sim_state& from, int m, int dir, int delay,
                 int exact) {
    simulator sim(from);
    ++out_.moves_played;
    for (int d = 0; d < delay && sim.state().outcome == sim_outcome::playing; ++d) sim.frame();
    const sim_state& s = sim.state();
    if (s.outcome != sim_outcome::playing || s.undecided || !movable(s, m)) {
      note(sim);
      return;
    }
    const int most = exact > 0 ? exact : max_move_turns;
    const sim_element& me = s.el[std::size_t(m)];
    planned_move move{me.column(), me.row(), 0, s.frame};
    const std::size_t side = dir > 0 ? 0 : 1;
    int made = 0;
    sim.frame({m, 0});
    if (sim.state().outcome != sim_outcome::playing || sim.state().selected != m) {
      if (sim.state().outcome == sim_outcome::lost_meter) meter_lost_ = true;
      note(sim);
      return;
    }
    while (made < most) {
      if (sim.quiet()) {
        // Nothing happens until the next turn but the clock, the meter and the count.
        const int gap = game::frames_before_next_turn(sim.state().counter[side]);
        if (gap > 0) sim.fast_forward(gap, dir);
        if (sim.state().outcome != sim_outcome::playing) break;
      }
      sim.frame({-1, dir});
      const sim_state& now = sim.state();
      if (now.outcome == sim_outcome::won) {
        // Won on the way: the contact came with the turn before this frame.
        move.steps = dir * made;
        keep_won(index, parent, move, sim);
        break;
      }
      if (now.outcome != sim_outcome::playing || now.undecided) {
        if (now.outcome == sim_outcome::lost_meter) meter_lost_ = true;
        break;
      }
      if (sim.button_turned()) {
        ++made;
        if (exact == 0 || made == exact) {
          move.steps = dir * made;
          keep_turned(index, parent, from, move, m, sim, side);
        }
      }
      if (now.selected != m) break;
    }
    note(sim);
  }

  void keep_won(int index, const node& parent, const planned_move& move, simulator& sim) {
    node n;
    n.moves = parent.moves + 1;
    n.turns = parent.turns + std::abs(move.steps);
    n.edge.push_back(move);
    walker chain(sim);
    add_point(std::move(n), chain.now(point_kind::won), index, false);
  }

  // The board right after a turn, the button let go: a decision point, and the boards waiting
  // leads to from it.
  void keep_turned(int index, const node& parent, const sim_state& from, const planned_move& move,
                   int m, const simulator& sim, std::size_t side) {
    if (spare_) {
      *spare_ = sim;
    } else {
      spare_.emplace(sim);
    }
    simulator& rest = *spare_;
    rest.state().counter[side] = 0;
    // Its figures so far are the sweep's own, which the sweep counts.
    const std::size_t frames = rest.frames, skipped = rest.skipped, walks = rest.walks;
    node n;
    n.moves = parent.moves + 1;
    n.turns = parent.turns + std::abs(move.steps);
    n.edge.push_back(move);
    walker chain(rest);
    const point p = chain.now(point_kind::turned);
    const bool only_m = only_mirror_moved(from, p.at(), m);
    const int resting = only_m ? m : -1;
    // A move that changed nothing but this mirror's line (or only wore switches part way as it
    // swept past them), with the beam ending past it at nothing, leads nowhere another order of
    // moves does not reach as cheaply: should the beam come back to it, it is turned then. A
    // stop to an overload is kept: the meter drains there.
    auto ends_at_nothing = [&](const point& q) {
      if (q.kind != point_kind::quiet) return false;
      if (q.reflected.empty() || q.reflected.back() != m) return false;
      for (const int j : q.reflected) {
        if (!has(parent.reflected, j)) return false;
      }
      const change c = change_but(from, q.at(), m);
      return (c == change::none && !(parent.overloaded && !q.overloaded)) || c == change::wear;
    };
    add_chain(std::move(n), p, chain, index, resting, false, ends_at_nothing);
    note(rest, frames, skipped, walks);
  }

  // How a board after a move on mirror `m` differs from the one before it, but for m's line.
  enum class change : std::uint8_t { none, wear, more };
  static change change_but(const sim_state& a, const sim_state& b, int m) {
    if (a.switchs != b.switchs || a.grid != b.grid) return change::more;
    bool worn = false;
    for (std::size_t i = 0; i < a.el.size(); ++i) {
      const sim_element& x = a.el[i];
      const sim_element& y = b.el[i];
      if (x.alive != y.alive || x.inactive != y.inactive || x.depth != y.depth ||
          x.depth_ch != y.depth_ch || x.touche != y.touche || x.touch_timer != y.touch_timer ||
          x.lever_frame != y.lever_frame) {
        return change::more;
      }
      if (x.strength != y.strength) worn = true;
      if (int(i) != m && (x.position != y.position || x.angle != y.angle)) return change::more;
    }
    return worn ? change::wear : change::none;
  }
  static bool only_mirror_moved(const sim_state& a, const sim_state& b, int m) {
    return change_but(a, b, m) == change::none;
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

  // A board kept in a node: the elements that differ from the level's start, each with its
  // index, then the rest of the state (most elements never change, so most boards are short).
  std::string packed(const sim_state& s) const {
    const std::string full = state_blob(s);
    std::string out;
    for (std::size_t i = 0; i < spans_.size(); ++i) {
      const auto [at, length] = spans_[i];
      if (full.compare(at, length, start_blob_, at, length) == 0) continue;
      out += char(i);
      out.append(full, at, length);
    }
    out += char(0xFF);
    out.append(full, tail_, std::string::npos);
    return out;
  }
  sim_state board_of(const node& n) const {
    std::string full = start_blob_;
    std::size_t k = 0;
    while (std::uint8_t(n.blob[k]) != 0xFF) {
      const auto [at, length] = spans_[std::uint8_t(n.blob[k])];
      full.replace(at, length, n.blob, k + 1, length);
      k += 1 + length;
    }
    full.replace(tail_, std::string::npos, n.blob, k + 1, std::string::npos);
    return restore_state(level_, full);
  }
  const sim_state level_;
  const std::string start_blob_ = state_blob(level_);
  const std::vector<std::pair<std::size_t, std::size_t>> spans_ = state_blob_spans(level_);
  const std::size_t tail_ = spans_.empty() ? 0 : spans_.back().first + spans_.back().second;
  search_limits limits_;
  std::optional<simulator> spare_;
  std::chrono::steady_clock::time_point began_;
  std::vector<node> nodes_;
  std::vector<pending> waiting_;
  std::priority_queue<queue_item, std::vector<queue_item>, std::greater<>> queue_;
  std::unordered_map<std::string, std::vector<kept_entry>> kept_;
  std::unordered_set<int> superseded_;
  std::unordered_set<std::uint64_t> tried_;
  bool meter_lost_ = false;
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

played play_moves(const sim_state& start, const std::vector<planned_move>& moves) {
  played out;
  simulator sim(start);
  auto ended = [&] { return sim.state().outcome != sim_outcome::playing; };
  for (const planned_move& m : moves) {
    while (!ended() && sim.state().frame < m.decided_at) sim.frame();
    if (ended()) break;
    turn_exactly(sim, sim.state().grid[std::size_t(game::cell_index(m.column, m.row))], m.steps);
    sim.state().counter = {0, 0};
    out.after_each.push_back(sim.state());
  }
  // Then the board plays on by itself until the attempt ends or nothing can change any more.
  while (!ended()) {
    const int worn = sim.quiet_but_wear();
    if (worn == -2) break;
    if (worn >= 0 && !sim.state().connected) sim.fast_forward_wear(1 << 20);
    if (!ended()) sim.frame();
  }
  out.end = sim.state();
  out.won = out.end.outcome == sim_outcome::won;
  return out;
}

}  // namespace vm::solver
