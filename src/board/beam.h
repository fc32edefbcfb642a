// The beam's walk over a board, world-free: the tracer walks cells, each element kind answers the
// beam itself, and the walk records the path and the events it met. Play applies the events; the
// solver calls the same walk on boards of its own.
#pragma once

#include <array>
#include <bitset>
#include <cstdint>
#include <vector>

#include "board/beam_board.h"

namespace vm::game {

struct ray_point {
  double x = 0;
  double y = 0;
  int flag = 1;  // 1 reached by a drawn segment, 0 the arrival of a teleport jump
  bool operator==(const ray_point&) const = default;
};

// What the beam met on its way, in the order met; play applies them after the walk.
enum class beam_event_kind : std::uint8_t {
  contact,        // came in at the receiver's front
  switch_hit,     // stopped on a switch's centre: one frame of wear
  mine_hit,       // stopped on a mine's centre
  lever_touched,  // in a lever's cell: its touch renewed, and thrown unless still touched
  random_centre,  // reflected by a random mirror at its centre
};
struct beam_event {
  beam_event_kind kind = beam_event_kind::contact;
  std::uint8_t cell = 0;
  std::uint16_t after = 0;  // how many points the walk had drawn when it met this
  bool operator==(const beam_event&) const = default;
};

// Why a walk was overloaded.
enum class overload_cause : std::uint8_t {
  none,
  sent_back,      // a mirror, wall or door sent the beam straight back
  repeated,       // it would draw a segment a second time: a closed loop
  mine,           // it reached a mine's centre
  teleport_loop,  // it runs round through teleports alone
};

struct beam_walk_result {
  std::vector<ray_point> points;
  bool ready = false;
  bool overload = false;
  bool contact = false;
  bool met_random = false;  // a random mirror's cell was met, centred or not
  double angle = 0;         // the direction the beam ended with
  overload_cause cause = overload_cause::none;
  std::vector<beam_event> events;
  // Cells whose element the beam asked, and so the only elements its path depends on (besides
  // the solid quarters its bounces probe, which are part of the walls' own cells).
  std::bitset<board_cells> consulted;
};

// Where a walk stood when it met a mirror at its centre, just before the mirror answered: a walk
// over a board that differs only in that mirror's angle goes the same way up to here, and can
// go on from here.
struct beam_checkpoint {
  int cell = -1;
  double px = 0, py = 0, nx = 0, ny = 0;
  int sx = 0, sy = 0;
  double angle = 0;
  double step_angle = 0;
  int pass = 0;
  std::size_t points = 0;
  std::size_t events = 0;
  std::size_t jumps = 0;
  std::size_t last_other_point = 0;
  bool met_random = false;
  std::bitset<board_cells> consulted;
};

// The walk in progress, handed to each element kind's rule.
class beam_walk {
 public:
  beam_walk(const beam_board& board, beam_walk_result& out) : board_(board), out_(out) {}

  const beam_board& board() const { return board_; }
  // The walker's position, its look-ahead point and its step.
  double px = 0, py = 0, nx = 0, ny = 0;
  int sx = 0, sy = 0;
  int cell = 0;          // the cell of the look-ahead point
  bool centred = false;  // the position stands on a cell centre
  double& angle() { return out_.angle; }

  // Appends a point unless it would draw a segment a second time (then: overload).
  void add_point(double x, double y, int flag);
  void set_ready() { out_.ready = true; }
  void set_overload(overload_cause why);
  void event(beam_event_kind kind) {
    out_.events.push_back({kind, std::uint8_t(cell), std::uint16_t(out_.points.size())});
  }
  void met_random() { out_.met_random = true; }
  bool contact() const { return out_.contact; }
  void set_contact() { out_.contact = true; }
  // Jumps from the teleport at the walker's position to the centre of the teleport at
  // `partner_cell` (-1: no partner, the beam carries on from here), unless the beam is running
  // round through teleports alone (then: overload).
  void teleport(int partner_cell);

  // Walks on until the beam stops, from pass `pass` with the step set for `step_angle`;
  // notes a checkpoint at each mirror met at its centre for the first time, when asked.
  void run(int pass, double step_angle, std::vector<beam_checkpoint>* marks);
  // Back to a checkpoint of an earlier walk over this board but for that mirror's angle,
  // with the walk's result as that walk left it; then run() goes on from there.
  void resume(const beam_checkpoint& at);

 private:
  const beam_board& board_;
  beam_walk_result& out_;
  // The teleport jumps of this walk: from which cell, in which direction, at which point.
  struct jump {
    int cell;
    double angle;
    std::size_t at;
  };
  std::vector<jump> jumps_;
  std::size_t last_other_point_ = 0;  // one past the last point not added by a teleport
};

// The loop test: appends a point, unless it would draw a segment a second time (a point equal to
// an earlier one other than the first, whose predecessor is the current last point and was drawn
// to): then the list stays as it is and the answer is false.
bool add_beam_point(std::vector<ray_point>& points, double x, double y, int flag);

// How the element in a cell answers the beam; each kind has its own.
using beam_rule = void (*)(const beam_cell& self, beam_walk& beam);
beam_rule beam_rule_of(int code);

// A trace that passes this many steps counts as an overload: a bound no sound board reaches.
inline constexpr int beam_max_passes = 2048;

// One whole walk from the emitter's cell centre (board coordinates) in direction `angle`,
// noting checkpoints when asked.
void walk_beam(const beam_board& board, double emitter_x, double emitter_y, double angle,
               beam_walk_result& out, std::vector<beam_checkpoint>* marks = nullptr);
// The walk again on a board where only the mirror of a checkpoint of `out`'s walk has turned:
// `out` and `marks` are that walk's, and become this one's.
void walk_beam_from(const beam_board& board, const beam_checkpoint& at, beam_walk_result& out,
                    std::vector<beam_checkpoint>& marks);

}  // namespace vm::game
