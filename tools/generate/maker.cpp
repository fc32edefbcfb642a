// The board maker: it lays the beam with the game's own walk, so every corner it plans is one the
// beam really takes, and leaves the proof to the solver.
#include "generate/maker.h"

#include <algorithm>
#include <cmath>
#include <random>
#include <set>

#include "board/element.h"
#include "solver/check.h"
#include "solver/sim.h"

namespace vm::generate {
namespace {

using game::element_record;
using game::no_tie;

// Plans a 15 by 9 board in steps. make() places an emitter, then the methods that work on the beam
// trace it as it stands, add an element on its last run, and mostly trace again and take the
// element back if the beam has lost its room. Records gather in recs_, with planned mirror
// positions under the same index in solution_, while taken_ and reserved_ keep later elements off
// cells in use. The receiver fixes main_path_, so whatever reads that list comes after it. Walls
// and decoys fill what is left, and scramble() turns the mirrors off their plan.
constexpr int columns = 15, rows = 9;

// Cells are numbered row by row: column 3, row 2 is 3 + 15 * 2 = 33, and 33 % 15 and 33 / 15 give
// 3 and 2 back.
int cell_of(int c, int r) { return c + columns * r; }

// One maker builds one board, as make() does not clear the lists first. All choices come from
// rng_, so adding, dropping or reordering a draw changes the board a seed gives.
class maker final {
 public:
  maker(std::uint64_t seed, int tier, int featured)
      : rng_(seed), tier_(tier), featured_(featured) {}
  made_board make();

 private:
  std::mt19937_64 rng_;
  int tier_;
  int featured_;
  // Kept in the order laid: path_mirrors_ and solution_ refer to it by index, so elements are only
  // ever removed from the back.
  std::vector<element_record> recs_;
  std::set<int> taken_;     // cells with an element
  std::set<int> reserved_;  // cells a planned beam crosses: kept clear of decoys
  // Indices into recs_ of the mirrors lay_target() may turn: those on the winning beam, and branch
  // mirrors that led to a target.
  std::vector<std::size_t> path_mirrors_;
  std::vector<int> main_path_;  // the winning beam's cells, emitter to receiver
  // A 0 means no plan, as for decoy mirrors and elements that are not mirrors; trace() then leaves
  // the record's own byte in place.
  std::vector<int> solution_;   // each mirror's planned position, by record index
  std::string theme_;

  // Gives 0 to n - 1, so n must be at least 1; callers check a run's size before they pass size -
  // 1 or size - 2.
  int pick(int n) { return int(std::uniform_int_distribution<int>(0, n - 1)(rng_)); }
  bool chance(double p) { return std::uniform_real_distribution<double>(0, 1)(rng_) < p; }

  // Neither tests the cell nor lengthens solution_: the caller picks a free cell and resizes
  // solution_ afterwards. The returned reference goes stale when recs_ next grows.
  element_record& add(int c, int r, int code, int b0 = 0, int b3 = 0, int tie = no_tie) {
    element_record e;
    e.column = c;
    e.row = r;
    e.code = code;
    e.bytes = {b0, 0, tie, b3};
    taken_.insert(cell_of(c, r));
    recs_.push_back(e);
    return recs_.back();
  }
  // Undoes the latest add() and leaves solution_ alone, so the caller has to shorten that itself.
  void remove_last() {
    taken_.erase(cell_of(recs_.back().column, recs_.back().row));
    recs_.pop_back();
  }
  bool free_cell(int cell) const { return !taken_.count(cell) && !reserved_.count(cell); }

  struct traced {
    std::vector<int> cells;  // cell centres the beam passes, in order, after its last corner
    std::vector<int> all;    // every cell centre it passes
    bool overload = false, contact = false;
    bool left_board = false;
    double angle = 0;
  };
  // The beam of the board as it stands, mirrors at their planned positions.
  traced trace() const {
    // The plan is written into a copy, so the records keep their own bytes.
    std::vector<element_record> board = recs_;
    for (std::size_t i = 0; i < board.size(); ++i)
      if (board[i].code == game::tc_mirror && solution_.size() > i && solution_[i] > 0)
        board[i].bytes[0] = solution_[i];
    const solver::sim_state s = solver::start_state(board, solver::standard_opening);
    solver::simulator sim(s);
    sim.frame();
    // A reference into sim, so the simulator has to outlive the reads below.
    const game::beam_walk_result& w = sim.walk();
    traced t;
    t.overload = w.overload;
    t.contact = w.contact;
    t.angle = w.angle;
    t.left_board = w.ready && !w.points.empty() &&
                   (w.points.back().x < 0 || w.points.back().y < 0 || w.points.back().x > 960 ||
                    w.points.back().y > 576);
    for (std::size_t i = 1; i < w.points.size(); ++i) {
      const game::ray_point a = w.points[i - 1], b = w.points[i];
      // Nothing is collected between a and a point with flag 0: the run starts afresh from b.
      if (b.flag == 0) {
        t.cells.clear();
        continue;
      }
      // Emptied for each segment, so after the loop it holds the last run alone, while t.all keeps
      // the whole route.
      t.cells.clear();
      // Cell centres on the segment from a to b, in the order met.
      const double dx = b.x - a.x, dy = b.y - a.y, len2 = dx * dx + dy * dy;
      std::vector<std::pair<double, int>> on;
      for (int c = 0; c < columns; ++c)
        for (int r = 0; r < rows; ++r) {
          // From (32, 32) to (224, 32), dx is 192: column 1 has dot 192 * 64 = 12288, and column 3
          // has 36864, equal to len2, so the end cell counts. Column 0 has dot 0, so the start
          // cell does not.
          const double cx = 64 * c + 32 - a.x, cy = 64 * r + 32 - a.y;
          const double cross = dx * cy - dy * cx, dot = dx * cx + dy * cy;
          // cross is the distance from the line times the segment's length, so the 0.5 allows only
          // rounding: on a 200 pixel segment a centre may be about 0.0025 pixels off.
          if (std::abs(cross) < 1e-6 * std::sqrt(len2) + 0.5 && dot > 0 && dot <= len2)
            on.push_back({dot, cell_of(c, r)});
        }
      std::sort(on.begin(), on.end());
      for (const auto& [d, cell] : on) {
        t.cells.push_back(cell);
        t.all.push_back(cell);
      }
    }
    return t;
  }

  // Free cells of the beam's last run, at least `from` cells past its last corner.
  std::vector<int> run_cells(const traced& t, std::size_t from = 1) const {
    std::vector<int> out;
    for (std::size_t i = from; i < t.cells.size(); ++i) {
      // An element ends the run, but a reserved cell is only skipped: the beam may cross its own
      // path there, yet nothing may be laid on it.
      if (taken_.count(t.cells[i])) break;
      if (!reserved_.count(t.cells[i])) out.push_back(t.cells[i]);
    }
    return out;
  }
  // Stops at the first match, so cells the beam passed beyond the new element stay open. If the
  // cell is not on the route, the whole route is reserved.
  void reserve_up_to(const traced& t, int cell) {
    for (const int c : t.all) {
      reserved_.insert(c);
      if (c == cell) break;
    }
  }
  bool lay_mirror(bool diagonal);
  bool lay_teleports();
  bool lay_door(int code);
  bool lay_receiver(bool blocked);
  bool lay_target(int code);
  bool lay_beside_beam(int code);
  void lay_walls(int lines);
  void lay_decoys(int mirrors, int mines, bool random_mirror, bool glitches);
  void scramble();
};

// Puts a mirror on the last run and keeps it only if the turned beam has at least two usable cells
// left for the next element; six tries, then false.
bool maker::lay_mirror(bool diagonal) {
  const traced t = trace();
  const std::vector<int> run = run_cells(t);
  if (run.size() < 2) return false;
  for (int attempt = 0; attempt < 6; ++attempt) {
    // The run's last cell is never drawn: a run of 5 gives indices 0 to 3.
    const int cell = run[std::size_t(pick(int(run.size()) - 1))];
    static constexpr int straight[] = {4, 12};
    static constexpr int slanted[] = {2, 6, 10, 14};
    const int pos = diagonal ? slanted[pick(4)] : straight[pick(2)];
    add(cell % columns, cell / columns, game::tc_mirror, pos);
    solution_.resize(recs_.size(), 0);
    solution_.back() = pos;
    const traced after = trace();
    if (!after.overload && run_cells(after).size() >= 2) {
      // Reserves from the trace taken before the mirror, whose route up to this cell is the part
      // the plan relies on.
      reserve_up_to(t, cell);
      path_mirrors_.push_back(recs_.size() - 1);
      return true;
    }
    remove_last();
    solution_.pop_back();
  }
  return false;
}

// One end goes on the beam and its partner of the same colour on a random free cell. The pair
// stays only if the beam then has three usable cells; otherwise both come off and another partner
// cell is tried.
bool maker::lay_teleports() {
  const traced t = trace();
  const std::vector<int> run = run_cells(t);
  if (run.size() < 2) return false;
  const bool featured = featured_ >= game::tc_teleport_0 && featured_ <= game::tc_teleport_4;
  const int colour = featured ? featured_ - game::tc_teleport_0 : pick(5);
  const int a = run[std::size_t(pick(int(run.size()) - 1))];
  for (int attempt = 0; attempt < 20; ++attempt) {
    const int b = pick(columns * rows);
    if (!free_cell(b) || b == a) continue;
    add(a % columns, a / columns, game::tc_teleport_0 + colour);
    add(b % columns, b / columns, game::tc_teleport_0 + colour);
    solution_.resize(recs_.size(), 0);
    const traced after = trace();
    if (!after.overload && run_cells(after).size() >= 3) {
      reserve_up_to(t, a);
      // The partner lies outside the old trace, so reserve_up_to() does not cover it.
      reserved_.insert(b);
      return true;
    }
    remove_last();
    remove_last();
    solution_.resize(recs_.size());
  }
  return false;
}

// A single try with no retry: on failure the door comes off again and the caller goes on without
// it.
bool maker::lay_door(int code) {
  const traced t = trace();
  const std::vector<int> run = run_cells(t);
  if (run.size() < 3) return false;
  const int cell = run[std::size_t(pick(int(run.size()) - 2))];
  // Along the beam: its line taken modulo 180, in door frames of 22.5 degrees.
  const int frame = int(std::lround(std::fmod(t.angle + 360, 180) / 22.5)) % 8;
  // Either kind of door unless one is asked for.
  if (code < 0) code = chance(0.5) ? game::tc_adoor : game::tc_rdoor;
  add(cell % columns, cell / columns, code, frame);
  solution_.resize(recs_.size(), 0);
  const traced after = trace();
  if (after.overload || run_cells(after).size() < 2) {
    remove_last();
    solution_.pop_back();
    return false;
  }
  return true;
}

// Ends the winning beam. The receiver stays only if the simulated beam makes contact, and that is
// tested before the exit wall goes up in its way.
bool maker::lay_receiver(bool blocked) {
  const traced t = trace();
  const std::vector<int> run = run_cells(t);
  if (run.size() < (blocked ? 3u : 2u)) return false;
  // Starts at 1 so that run[at - 1] exists for the exit wall.
  const std::size_t at = std::size_t(1 + pick(int(run.size()) - 1));
  const int cell = run[at];
  // Faces back along the beam: an angle of 0 gives 180 / 90 = 2. Near a full circle, 170 gives 350
  // / 90, rounded to 4, and % 4 brings it back to 0.
  const int facing = int(std::lround(std::fmod(t.angle + 180, 360) / 90)) % 4;
  add(cell % columns, cell / columns, game::tc_receiver, facing);
  solution_.resize(recs_.size(), 0);
  if (!trace().contact) {
    remove_last();
    solution_.pop_back();
    return false;
  }
  reserve_up_to(t, cell);
  for (const int c : t.all) {
    main_path_.push_back(c);
    if (c == cell) break;
  }
  if (blocked) {
    // The exit: a wall in front of the receiver that goes when the last switch does.
    const int wall = run[at - 1];
    add(wall % columns, wall / columns, chance(0.7) ? game::tc_atile_4 : game::tc_rtile_4, 0, 0,
        game::tie_of(cell % columns, cell / columns));
    solution_.resize(recs_.size(), 0);
  }
  return true;
}

// A switch or lever on a branch: a mirror of the beam turned elsewhere, sometimes by way of one
// more mirror off the beam.
bool maker::lay_target(int code) {
  if (path_mirrors_.empty()) return false;
  for (int attempt = 0; attempt < 12; ++attempt) {
    const std::size_t m = path_mirrors_[std::size_t(pick(int(path_mirrors_.size())))];
    const int planned = solution_[m];
    static constexpr int turns[] = {4, 12, 2, 6, 10, 14, 8, 0};
    // Below tier 4 the draw is between 4 and 12 alone; from tier 4 the slanted 2, 6, 10 and 14
    // join in.
    const int pos = turns[pick(tier_ < 4 ? 2 : 6)];
    // Positions 16 apart count as the same, so 20 would be no change from 4.
    if (pos % 16 == planned % 16) continue;
    // The plan is changed only for the trace; both ways out below put the planned position back,
    // or the winning beam would be lost.
    solution_[m] = pos;
    traced t = trace();
    bool via = false;
    if (!t.overload && tier_ >= 5 && chance(0.55)) {
      const std::vector<int> run = run_cells(t);
      if (run.size() >= 3) {
        const int cell = run[std::size_t(pick(int(run.size()) - 2))];
        const int turn = (chance(0.5) ? 4 : 12);
        add(cell % columns, cell / columns, game::tc_mirror, turn);
        solution_.resize(recs_.size(), 0);
        solution_.back() = turn;
        const traced after = trace();
        if (after.overload || run_cells(after).size() < 2) {
          remove_last();
          solution_.pop_back();
        } else {
          reserve_up_to(t, cell);
          t = after;
          via = true;
        }
      }
    }
    // Counted again even after a branch mirror passed its test, because reserving the way to it
    // may have taken cells out of its run.
    const std::vector<int> run = run_cells(t);
    if (t.overload || run.size() < 2) {
      if (via) {
        // The branch mirror is kept off the beam: as a decoy it still counts.
        solution_.back() = 0;
      }
      solution_[m] = planned;
      continue;
    }
    const int cell = run[std::size_t(pick(int(run.size())))];
    if (code == game::tc_switch) {
      add(cell % columns, cell / columns, code, 0, 20 + pick(21));
    } else {
      add(cell % columns, cell / columns, code, pick(2));
    }
    solution_.resize(recs_.size(), 0);
    reserve_up_to(t, cell);
    // The target was added last, so the branch mirror is the record before it.
    if (via) path_mirrors_.push_back(recs_.size() - 2);
    solution_[m] = planned;
    return true;
  }
  return false;
}

// An element that does not take the beam (a wall, a wild mirror, a generator) in a free cell
// beside the winning beam, a wall continued into a short line away from it.
bool maker::lay_beside_beam(int code) {
  static constexpr int dc[] = {1, 0, -1, 0}, dr[] = {0, -1, 0, 1};
  // A cell that borders several beam cells is listed once for each, which makes it likelier to be
  // drawn.
  std::vector<std::pair<int, int>> spots;  // cell, direction away from the beam
  for (const int c : main_path_)
    for (int d = 0; d < 4; ++d) {
      const int nc = c % columns + dc[d], nr = c / columns + dr[d];
      if (nc >= 0 && nc < columns && nr >= 0 && nr < rows && free_cell(cell_of(nc, nr)))
        spots.push_back({cell_of(nc, nr), d});
    }
  // Also the result when main_path_ is still empty, so lay_receiver() has to have run.
  if (spots.empty()) return false;
  const auto [cell, d] = spots[std::size_t(pick(int(spots.size())))];
  int c = cell % columns, r = cell / columns;
  if (code == game::tc_ggenerator) {
    add(c, r, code, 0, pick(2));
  } else if (code == game::tc_random) {
    add(c, r, code);
  } else {
    const int orientation = pick(4);
    const int length = 1 + pick(3);
    // The first cell is known to be free, so at least one wall is laid; the line ends early at the
    // board's edge or a used cell.
    for (int k = 0; k < length; ++k, c += dc[d], r += dr[d]) {
      if (c < 0 || c >= columns || r < 0 || r >= rows || !free_cell(cell_of(c, r))) break;
      add(c, r, code, orientation);
    }
  }
  solution_.resize(recs_.size(), 0);
  return true;
}

// Needs no trace: the planned routes are reserved, so free_cell() keeps walls off them. A line may
// come out short, or empty if its first cell is in use.
void maker::lay_walls(int lines) {
  static constexpr int kinds[] = {
      game::tc_rtile_4, game::tc_rtile_3, game::tc_rtile_2I, game::tc_rtile_2X, game::tc_rtile_1,
      game::tc_atile_4, game::tc_atile_3, game::tc_atile_2I, game::tc_atile_2X, game::tc_atile_1};
  for (int l = 0; l < lines; ++l) {
    const int kind = kinds[pick(10)];
    const int orientation = pick(4);
    int c = pick(columns), r = pick(rows);
    // Lines run right or down only, which is why just the upper bounds are tested.
    const int dc = chance(0.5) ? 1 : 0, dr = 1 - dc;
    const int length = 2 + pick(3);
    for (int k = 0; k < length; ++k, c += dc, r += dr) {
      if (c >= columns || r >= rows || !free_cell(cell_of(c, r))) break;
      add(c, r, kind, orientation);
    }
  }
  solution_.resize(recs_.size(), 0);
}

void maker::lay_decoys(int mirrors, int mines, bool random_mirror, bool glitches) {
  auto free_spot = [&]() {
    // Fifty draws, then -1, and the caller leaves that decoy out; a crowded board simply gets
    // fewer.
    for (int i = 0; i < 50; ++i) {
      const int cell = pick(columns * rows);
      if (free_cell(cell)) return cell;
    }
    return -1;
  };
  for (int i = 0; i < mirrors; ++i)
    if (const int cell = free_spot(); cell >= 0)
      add(cell % columns, cell / columns, game::tc_mirror, 1);
  for (int i = 0; i < mines; ++i)
    if (const int cell = free_spot(); cell >= 0) add(cell % columns, cell / columns, game::tc_mine);
  if (random_mirror)
    if (const int cell = free_spot(); cell >= 0)
      add(cell % columns, cell / columns, game::tc_random);
  if (glitches) {
    // Generators stand in corners, where a glitch has the most room to crawl in.
    const int corner = pick(4);
    // Corner 3 is odd and 3 / 2 is 1, so it gives column 14, row 8; corner 0 gives column 0, row
    // 0.
    const int c = corner % 2 ? columns - 1 : 0, r = corner / 2 ? rows - 1 : 0;
    if (free_cell(cell_of(c, r))) add(c, r, game::tc_ggenerator, 0, pick(2));
  }
  solution_.resize(recs_.size(), 0);
}

void maker::scramble() {
  for (std::size_t i = 0; i < recs_.size(); ++i) {
    if (recs_[i].code != game::tc_mirror) continue;
    const int planned = solution_[i];
    int p = 0;
    // Rejects the planned position and the one 16 away: for a plan of 4, both 4 and 20 are drawn
    // again. A mirror without a plan takes the first draw, from 1 to 31.
    do {
      p = 1 + pick(31);
    } while (planned > 0 && (p - planned + 32) % 16 == 0);
    recs_[i].bytes[0] = p;
  }
}

made_board maker::make() {
  // The emitter, facing into the board.
  for (int attempt = 0;; ++attempt) {
    if (attempt > 30) return {};
    const int c = pick(columns), r = pick(rows);
    const int facing = pick(4);
    const int dc[] = {1, 0, -1, 0}, dr[] = {0, -1, 0, 1};
    // The cell three steps ahead must be on the board, so the first run has room for a mirror.
    const int room_c = c + 3 * dc[facing], room_r = r + 3 * dr[facing];
    if (room_c < 0 || room_c >= columns || room_r < 0 || room_r >= rows) continue;
    add(c, r, game::tc_emitter, facing);
    reserved_.insert(cell_of(c, r));
    break;
  }
  solution_.resize(recs_.size(), 0);
  const int t = tier_;
  // Tier 0 tries 2 or 3 mirrors, tier 15 tries 2 + 5 = 7 or 8.
  const int path = 2 + t / 3 + (chance(0.3) ? 1 : 0);
  const int switches = t < 2 ? 1 : 1 + t / 4 + (chance(0.3) ? 1 : 0);
  const bool featured_teleport =
      featured_ >= game::tc_teleport_0 && featured_ <= game::tc_teleport_4;
  const bool featured_door = featured_ == game::tc_adoor || featured_ == game::tc_rdoor;
  // A featured kind skips its chance() draw, so the same seed with another featured kind can give
  // a different board throughout.
  const bool teleport = featured_teleport || chance(0.3), door = featured_door || chance(0.3),
             lever = t >= 3 && chance(0.2);
  std::vector<std::string> theme;
  int laid = 0;
  bool teleported = false, doored = false;
  for (int i = 0; i < path; ++i) {
    // With a path of 5, teleports go in before the third mirror and a door before the fifth.
    // Either may fail, and only a featured one makes that fatal, further down.
    if (teleport && i == path / 2 && lay_teleports()) {
      theme.push_back("teleports");
      teleported = true;
    }
    if (door && i == path - 1 && lay_door(featured_door ? featured_ : -1)) {
      theme.push_back("a door");
      doored = true;
    }
    if (lay_mirror(t >= 4 && chance(0.25))) ++laid;
  }
  if (laid < 2) return {};
  if ((featured_teleport && !teleported) || (featured_door && !doored)) return {};
  if (!lay_receiver(true)) return {};
  if (featured_ >= 0 && !featured_teleport && !featured_door) {
    if (!lay_beside_beam(featured_)) return {};
    theme.push_back(featured_ == game::tc_ggenerator ? "glitches by the beam"
                    : featured_ == game::tc_random   ? "a wild mirror by the beam"
                                                     : "a wall by the beam");
  }
  int targets = 0;
  for (int i = 0; i < switches; ++i) targets += lay_target(game::tc_switch) ? 1 : 0;
  if (targets == 0) return {};
  if (lever && lay_target(game::tc_lever)) {
    // The lever sinks a wall that stands on the winning beam.
    const element_record lever_at = recs_.back();
    std::vector<int> open;
    for (const int c : main_path_)
      if (!taken_.count(c)) open.push_back(c);
    if (open.empty()) {
      // Without a free cell for its wall the lever would do nothing, so it comes off, along with
      // its entry in solution_.
      remove_last();
      solution_.pop_back();
    } else {
      const int c = open[std::size_t(pick(int(open.size())))];
      add(c % columns, c / columns, game::tc_atile_4, 0, 0,
          game::tie_of(lever_at.column, lever_at.row));
      solution_.resize(recs_.size(), 0);
      theme.push_back("a lever");
    }
  }
  // Counts mirrors on the winning beam and switches only, not branch mirrors, decoys or the lever.
  theme.insert(theme.begin(), std::to_string(laid) + " mirrors and " + std::to_string(targets) +
                                  (targets == 1 ? " switch" : " switches"));
  lay_walls(1 + pick(2 + t / 4));
  const bool mines = chance(0.4), random_mirror = t >= 2 && chance(0.2),
             glitches = t >= 4 && chance(0.25);
  lay_decoys(t / 3 + pick(2), mines ? 1 + pick(3) : 0, random_mirror, glitches);
  if (mines) theme.push_back("mines");
  if (random_mirror) theme.push_back("a wild mirror");
  if (glitches) theme.push_back("glitches");
  // Pairs records with solution_ by index, so it has to run before the records are sorted.
  scramble();
  // In the order the editor writes: column by column, row by row.
  std::vector<element_record> out = recs_;
  std::stable_sort(out.begin(), out.end(), [](const element_record& a, const element_record& b) {
    return a.column != b.column ? a.column < b.column : a.row < b.row;
  });
  // Three parts a, b, c read "a, b and c"; a single part stands alone.
  std::string text;
  for (std::size_t i = 0; i < theme.size(); ++i)
    text += (i == 0 ? "" : i + 1 == theme.size() ? " and " : ", ") + theme[i];
  return {out, text};
}

}  // namespace

// Tiers outside the range are pulled in: 20 becomes 15, and -3 becomes 0.
made_board make_board(std::uint64_t seed, int tier, int featured) {
  return maker(seed, std::clamp(tier, 0, highest_tier), featured).make();
}

}  // namespace vm::generate
