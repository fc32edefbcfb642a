// A board played frame by frame without a world: the same element rules, step order, timers and
// meter as an attempt in the playground, on a small copyable state.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "board/beam.h"
#include "content/level_codec.h"

namespace vm::solver {

using game::beam_board;
using game::beam_cell;
using game::beam_walk_result;
using game::board_cells;

// The frames of an attempt: 120 seconds of 60 frames.
inline constexpr int attempt_seconds = 120;
inline constexpr int clock_frames = 60;

// One element of a searched board, with what can change of it.
struct sim_element {
  std::int8_t code = -1;
  std::uint8_t cell = 0;  // column + 15 x row
  std::uint8_t tie = game::no_tie;
  bool alive = true;
  bool exploding = false;
  bool inactive = false;     // bit 2 of byte 1: sunk, or rising
  std::int8_t depth = 50;    // how far it stands up: 50 up, 0 sunk
  std::int8_t depth_ch = 0;  // 10 while sinking or rising
  double position = 0;       // mirrors and doors: the picture frame
  double turning_rate = 0;   // mirrors and doors: positions a frame
  double angle = 0;          // the angle the beam works with
  int strength = 0;          // switches: frames of beam still to take
  bool touche = false;       // levers: thrown and not yet left
  std::int8_t touch_timer = -1;
  std::int8_t lever_frame = 0;
  std::uint8_t solid = 0;  // solid quarters: walls and the reflecting door

  bool fully_up() const { return !inactive && depth == 50; }
  int column() const { return cell % game::board_columns; }
  int row() const { return cell / game::board_columns; }
};

enum class sim_outcome : std::uint8_t { playing, won, lost_time, lost_meter };

// What the player does in one frame: a tap that selects a mirror (its element index, -1 for
// none) and which rotate button is held (+1 the left one, -1 the right one, 0 none).
struct sim_input {
  int select = -1;
  int hold = 0;
};

struct sim_state {
  std::vector<sim_element> el;  // in creation order; the ray steps right after the emitter
  std::array<std::int16_t, board_cells> grid{};  // element index of each cell, -1 for none
  int emitter = -1;   // element index of the emitter (the ray's place in the step order)
  int receiver = -1;  // the receiver whose cell the exit is tied to
  double emitter_x = 0, emitter_y = 0;  // the beam's start: the emitter's cell centre
  double ray_angle = 0;
  bool ray_contact = false;  // the last walk's contact, as the elements read it
  double load_level = 0;
  int time = attempt_seconds;
  int clock_timer = clock_frames;  // frames until the clock's next tick
  int frame = 0;                   // live frames played
  int switchs = 0;
  bool active = false;  // false before the first live frame
  bool connected = false;
  int selected = -1;
  std::array<int, 2> counter{0, 0};  // the rotate buttons' counters: left, right
  sim_outcome outcome = sim_outcome::playing;
  bool undecided = false;  // a random mirror's direction decided what happened
};

// How the attempt's opening is assumed when a search starts from a level: the frames the board
// steps before the attempt goes live, with the clock's timer as it stands then.
struct opening {
  int frames = 0;
  int clock_timer = clock_frames;
};

// The state of a level at the start of its first live frame.
sim_state start_state(const std::vector<game::element_record>& records, const opening& o);

// Plays frames on a state. Keeps the board the beam sees and the last walk, reused while
// nothing the beam sees has changed.
class simulator {
 public:
  explicit simulator(sim_state s) : s_(std::move(s)) { learn(); }
  sim_state& state() { return s_; }
  const sim_state& state() const { return s_; }
  // Takes another state to play on.
  void load(const sim_state& s);
  // One whole frame.
  void frame(const sim_input& in = {});
  // The next frame would change nothing the beam sees: no element moving, sinking, rising,
  // turning by itself where the beam looks or being worn, no lever about to let go, no contact,
  // and the beam the same walk again. Only the clock, the meter, a held button's count and parts
  // turning away from the beam go on.
  bool quiet() const;
  // Quiet but for the beam wearing one switch down: that switch's element index; -2 when
  // quiet; -1 when neither.
  int quiet_but_wear() const;
  // Plays the frames of wear on that switch at once, up to `n` and short of the frame that
  // wears it out.
  void fast_forward_wear(int n);
  // Plays `n` quiet frames at once (the button `hold` held), stopping early when the attempt
  // ends; parts turning away from the beam turn as many frames. Only call it while quiet()
  // holds.
  void fast_forward(int n, int hold = 0);
  // The walk of the last frame that walked.
  const beam_walk_result& walk() const { return walk_; }
  // The last walk reflected off a random mirror, whose lines were all walked.
  bool random_in_beam() const { return !random_variants_.empty(); }
  // The last frame's held button turned the selected mirror (which may also turn by itself).
  bool button_turned() const { return button_turned_; }
  // Some part that turns by itself stands where the last walk looked.
  bool turning_in_beam() const;
  // The mirrors the last walk reflected off at their centre, by element index, in beam order,
  // and the point each reflection added.
  std::vector<int> reflected_mirrors() const;
  void reflected_mirrors(std::vector<int>& out, std::vector<int>* points) const;
  // Mirrors the beam has reflected off at their centre in any walk so far: the element, the
  // frame it was first met, and whether the beam past it ever wore a switch, touched a lever,
  // reached a mine or the receiver (what its line did, beyond the meter).
  struct met_mirror {
    int element = -1;
    int first_frame = 0;
    bool mattered = false;
  };
  std::vector<met_mirror> met;
  // The last frame in which the board changed by more than mirrors turning: a switch worn, a
  // lever touched or thrown, an element sinking, rising or exploding (-1: none yet).
  int effect_frame = -1;
  // The switch cells any walk has worn, and whether any walk made contact with the receiver.
  std::bitset<board_cells> lit;
  bool contact_made = false;
  // Frames whose walk was computed afresh, and all frames played.
  std::size_t walks = 0;
  std::size_t frames = 0;
  std::size_t skipped = 0;

 private:
  void learn();
  void build_board();
  void update_cell(int cell);
  void walk_and_apply();
  void try_random_lines(const std::vector<int>& cells);
  void apply_events();
  void wear(int index);
  void throw_lever(int column, int row);
  void release_exit();
  void explode(int index);
  void step_element(int index);
  void sink_or_rise(sim_element& e);

  sim_state s_;
  beam_board board_;
  bool board_dirty_ = true;
  beam_walk_result walk_;
  bool walk_valid_ = false;
  double walk_angle_ = -1;
  std::vector<int> exploded_;  // elements to remove in this frame's draw
  // The elements with something to do every frame (mirrors, doors, the emitter), the levers,
  // and how many elements are sinking or rising (then every element steps).
  std::vector<int> steppers_;
  std::vector<int> levers_;
  int moving_ = 0;
  bool turning_ = false;  // some mirror or door turns by itself
  bool button_turned_ = false;
  std::vector<int> reflected_at_;
  std::vector<int> reflected_now_;
  // The last walk's checkpoints, and the cells changed since it (with how they stood then).
  std::vector<game::beam_checkpoint> marks_;
  std::vector<std::pair<int, beam_cell>> changed_;
  // The walks of a random mirror's other lines, all with the same effects as the first, and
  // whether its lines decide what the beam does.
  std::vector<beam_walk_result> random_variants_;
  bool random_decides_ = false;
};

// Everything that can change of a state, packed: with the level's start state it restores the
// state exactly (at a frame's end, before any contact).
std::string state_blob(const sim_state& s);
// Where each element's part of a state's blob lies (offset, length), in element order; the
// rest of the state follows the last.
std::vector<std::pair<std::size_t, std::size_t>> state_blob_spans(const sim_state& s);
sim_state restore_state(const sim_state& level, const std::string& blob);
// The board's key for telling boards apart: the blob without the clock and the meter, mirrors
// that do not turn counted by the line they make (two positions make the same line).
std::string board_key(const sim_state& s, bool without_wear = false);
// Two states hold the same board (everything but the clock, the meter and the frame).
bool same_board(const sim_state& a, const sim_state& b);

}  // namespace vm::solver
