// The level set's measures, likeness, report lines and curve rules.
#include "generate/level_set.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <set>
#include <sstream>

#include "content/content_files.h"
#include "content/globals.h"
#include "solver/sim.h"

namespace vm::generate {

// A negative `full` means there is no winning plan to measure. Every field then keeps its default
// of -1, the state count included, so -1 reads as unmeasured and not as zero.
measures measures_of(const solver::level_result& r) {
  measures m;
  if (r.full < 0) return m;
  m.moves = r.full_moves;
  m.turns = r.full;
  m.states = long(r.states);
  m.mirrors = int(r.full_win.mirrors().size());
  m.frames = r.full_win.won_at;
  return m;
}

// The set drops repeats and sorts: codes 3, 0, 3, 1 come back as 0, 1, 3.
std::vector<int> kinds_of(const std::vector<game::element_record>& records) {
  std::set<int> k;
  for (const game::element_record& r : records) k.insert(r.code);
  return {k.begin(), k.end()};
}

// No space follows the comma, because read_rows splits its columns on whitespace and would break
// the list there.
std::string kinds_text(const std::vector<int>& kinds) {
  std::string out;
  for (const int k : kinds) out += (out.empty() ? "" : ",") + std::to_string(k);
  return out;
}

// Empty pieces and a lone "-", which write_rows puts for an empty list, add nothing. Any other
// piece that does not start with a number makes std::stoi throw.
std::vector<int> kinds_from_text(const std::string& text) {
  std::vector<int> out;
  std::istringstream in(text);
  std::string k;
  while (std::getline(in, k, ','))
    if (!k.empty() && k != "-") out.push_back(std::stoi(k));
  return out;
}

std::vector<int> beam_kinds(const std::string& level, const solver::solution& plan) {
  const std::vector<game::element_record> records = game::read_level(level).records;
  const solver::played p =
      solver::play_moves(solver::start_state(records, solver::standard_opening), plan.moves);
  constexpr int columns = 15, rows = 9;
  std::set<int> lit;
  // Each board is taken by value, so the resets below change a copy and leave the replay as it
  // was.
  for (solver::sim_state s : p.after_each) {
    // The board of the win is walked too: the beam into the receiver is the one that matters.
    s.outcome = solver::sim_outcome::playing;
    s.connected = false;
    solver::simulator sim(s);
    sim.frame();
    const std::vector<game::ray_point>& pts = sim.walk().points;
    for (std::size_t i = 1; i < pts.size(); ++i) {
      if (pts[i].flag == 0) continue;  // a teleport's jump crosses nothing
      const double dx = pts[i].x - pts[i - 1].x, dy = pts[i].y - pts[i - 1].y;
      // Samples lie less than 8 units apart, well under the 64-unit cell: a 100-unit run gives 13
      // steps of about 7.7. The added 1 also keeps the division by `steps` valid when both points
      // coincide.
      const int steps = 1 + int(std::max(std::abs(dx), std::abs(dy)) / 8);
      for (int k = 0; k <= steps; ++k) {
        const double x = pts[i - 1].x + dx * k / steps, y = pts[i - 1].y + dy * k / steps;
        // floor, not a plain cast, keeps points left of or above the board outside it: x = -10
        // gives column -1, which is rejected, where a cast would give column 0.
        const int c = int(std::floor(x / 64)), r = int(std::floor(y / 64));
        if (c >= 0 && c < columns && r >= 0 && r < rows) lit.insert(c + columns * r);
      }
    }
  }
  std::set<int> out;
  for (const game::element_record& e : records) {
    // An element counts when its own cell or one of the four sharing a side is lit; diagonals do
    // not. The column test is needed because cell numbers run on from row to row: right of column
    // 14 in row 2 would be 45, which is column 0 of row 3. Rows need no test, as a row off the
    // board gives numbers that `lit` cannot hold.
    for (const auto& [dc, dr] : {std::pair{0, 0}, {1, 0}, {-1, 0}, {0, 1}, {0, -1}})
      if (lit.count(e.column + dc + columns * (e.row + dr)) && e.column + dc >= 0 &&
          e.column + dc < columns)
        out.insert(e.code);
  }
  return {out.begin(), out.end()};
}

// An element is shared when the same code stands in the same cell. With 10 and 8 elements and 6
// shared the result is 0.6. Two empty boards count as identical, which also avoids dividing by
// zero.
double likeness(const std::vector<game::element_record>& a,
                const std::vector<game::element_record>& b) {
  const std::size_t larger = std::max(a.size(), b.size());
  if (larger == 0) return 1;
  std::set<std::pair<int, int>> in_a;
  for (const auto& r : a) in_a.insert({r.column + 15 * r.row, r.code});
  std::set<std::pair<int, int>> shared;
  for (const auto& r : b)
    if (in_a.count({r.column + 15 * r.row, r.code})) shared.insert({r.column + 15 * r.row, r.code});
  return double(shared.size()) / double(larger);
}

std::vector<std::pair<int, slot>> named_levels(const file_places& places) {
  std::vector<std::pair<int, slot>> out;
  for (int p = 0; p < int(game::globals{}.pack_number); ++p) {
    const int robots = game::pack_robot_count(places, p);
    for (int r = 0; r < robots; ++r) {
      const int levels = game::robot_level_count(places, p, r);
      // robot_level is asked with levels counted from 1, while the slot stores them from 0.
      for (int k = 1; k <= levels; ++k)
        out.push_back({game::robot_level(places, p, r, k), slot{p, r, k - 1}});
    }
  }
  return out;
}

// The column order must match the extraction order in read_rows. The verdict is not written, so it
// comes back empty.
std::string write_rows(const std::vector<report_row>& rows) {
  std::string out =
      "level\tpack\trobot\tindex\tmoves\tturns\tstates\tmirrors\tframes\tkinds\tnearest\t"
      "likeness\tbeside\n";
  for (const report_row& r : rows) {
    char like[32];
    // Three decimals are kept, so 0.4996 is read back as 0.5 and then meets a `most_alike` limit
    // of 0.5.
    std::snprintf(like, sizeof like, "%.3f", r.likeness);
    out += std::to_string(r.level) + "\t" + std::to_string(r.at.pack) + "\t" +
           std::to_string(r.at.robot) + "\t" + std::to_string(r.at.index) + "\t" +
           std::to_string(r.m.moves) + "\t" + std::to_string(r.m.turns) + "\t" +
           std::to_string(r.m.states) + "\t" + std::to_string(r.m.mirrors) + "\t" +
           std::to_string(r.m.frames) + "\t" + r.kinds + "\t" + std::to_string(r.nearest) + "\t" +
           like + "\t" + (r.beside.empty() ? "-" : r.beside) + "\n";
  }
  return out;
}

std::vector<report_row> read_rows(const std::string& text) {
  std::vector<report_row> rows;
  std::istringstream in(text);
  std::string line;
  std::getline(in, line);  // the heading
  while (std::getline(in, line)) {
    if (line.empty()) continue;
    std::istringstream f(line);
    report_row r;
    std::string like;
    f >> r.level >> r.at.pack >> r.at.robot >> r.at.index >> r.m.moves >> r.m.turns >> r.m.states >>
        r.m.mirrors >> r.m.frames >> r.kinds >> r.nearest >> like >> r.beside;
    // A line with a missing column or a malformed number fails the stream and is skipped without
    // notice.
    if (!f) continue;
    r.likeness = std::stod(like);
    rows.push_back(r);
  }
  return rows;
}

// Taken by value because it sorts. No values give 0; 4, 1, 3, 2 give 2.5.
double median(std::vector<double> v) {
  if (v.empty()) return 0;
  std::sort(v.begin(), v.end());
  const std::size_t n = v.size();
  return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

// The checks run one after another and each appends its own lines, so one level can appear under
// several rules. The order of `rows` does not matter for the per-robot checks, since levels are
// grouped and sorted first.
std::vector<std::string> curve_faults(const std::vector<report_row>& rows,
                                      const curve_rules& rules) {
  std::vector<std::string> faults;
  struct robot_rows {
    int pack, robot;
    std::vector<const report_row*> levels;
  };
  // Robots in play order: pack by pack, robot by robot.
  std::vector<robot_rows> robots;
  for (const int p : rules.packs) {
    int highest = -1;
    for (const report_row& r : rows)
      if (r.at.pack == p) highest = std::max(highest, r.at.robot);
    for (int b = 0; b <= highest; ++b) {
      robot_rows rr{p, b, {}};
      for (const report_row& r : rows)
        if (r.at.pack == p && r.at.robot == b) rr.levels.push_back(&r);
      std::sort(rr.levels.begin(), rr.levels.end(),
                [](const report_row* a, const report_row* b) { return a->at.index < b->at.index; });
      // Robots without rows are left out, which makes the later `levels.back()` valid. The next
      // robot is then compared with the nearest earlier one that has rows.
      if (!rr.levels.empty()) robots.push_back(std::move(rr));
    }
  }
  auto name = [](const robot_rows& r) {
    // Robots are stored from 0 but named from 1 in the messages.
    return "pack " + std::to_string(r.pack) + " robot " + std::to_string(r.robot + 1);
  };
  using pick = double (*)(const measures&);
  const std::vector<std::pair<std::string, pick>> measured{
      {"moves", [](const measures& m) { return double(m.moves); }},
      {"mirrors", [](const measures& m) { return double(m.mirrors); }},
      {"frames", [](const measures& m) { return double(m.frames); }},
  };
  auto median_of = [](const robot_rows& r, pick f) {
    std::vector<double> v;
    for (const report_row* l : r.levels) v.push_back(f(l->m));
    return median(v);
  };
  // Neighbours are compared across pack borders too. Equal medians pass; 5.0 followed by 4.5 is
  // reported.
  for (std::size_t i = 1; i < robots.size(); ++i) {
    for (const auto& [what, f] : measured) {
      const double before = median_of(robots[i - 1], f), now = median_of(robots[i], f);
      if (now < before) {
        char line[200];
        std::snprintf(line, sizeof line, "%s: median %s %.1f is below %.1f of %s",
                      name(robots[i]).c_str(), what.c_str(), now, before,
                      name(robots[i - 1]).c_str());
        faults.emplace_back(line);
      }
    }
  }
  // Levels are sorted by index, so the back one is the robot's last. A tie passes: with 3, 5, 4
  // moves just the middle level is reported.
  for (const robot_rows& r : robots) {
    const report_row* last = r.levels.back();
    for (const report_row* l : r.levels)
      if (l->m.moves > last->m.moves)
        faults.push_back(name(r) + ": level " + std::to_string(l->level) + " has more moves (" +
                         std::to_string(l->m.moves) + ") than the last, level " +
                         std::to_string(last->level) + " (" + std::to_string(last->m.moves) + ")");
  }
  const int last_pack = rules.packs.empty() ? -1 : rules.packs.back();
  int hard = 0;
  // Counts back from the final robot and stops at the pack border, so a last pack with fewer
  // robots than `hard_robots` has just those checked.
  for (auto it = robots.rbegin(); it != robots.rend() && hard < rules.hard_robots; ++it, ++hard) {
    if (it->pack != last_pack) break;
    for (const report_row* l : it->levels)
      if (l->m.moves < rules.hard_moves || l->m.mirrors < rules.hard_mirrors)
        faults.push_back(name(*it) + ": level " + std::to_string(l->level) + " needs only " +
                         std::to_string(l->m.moves) + " moves over " +
                         std::to_string(l->m.mirrors) + " mirrors");
  }
  // First appearances, in play order; the tutorial's kinds need no introduction.
  std::set<int> met;
  for (const report_row& r : rows)
    if (r.at.pack == 0)
      for (const int k : kinds_from_text(r.kinds)) met.insert(k);
  for (const robot_rows& robot : robots)
    for (const report_row* l : robot.levels) {
      const std::vector<int> beside = kinds_from_text(l->beside);
      for (const int k : kinds_from_text(l->kinds)) {
        // A kind is marked as met at its first appearance even when that is reported, so it yields
        // at most one line. The move limit is tested first, and the beam test applies just to
        // levels numbered `kept_below` or higher.
        if (!met.insert(k).second) continue;
        const std::string first =
            "kind " + std::to_string(k) + " first appears in level " + std::to_string(l->level);
        if (l->m.moves > rules.intro_moves)
          faults.push_back(first + ", which is not easy (" + std::to_string(l->m.moves) +
                           " moves)");
        else if (l->level >= rules.kept_below &&
                 std::find(beside.begin(), beside.end(), k) == beside.end())
          faults.push_back(first + ", which is not built around it (not on or beside the beam)");
      }
    }
  // This covers all rows, the tutorial's and those of packs outside the rules too. A pair that are
  // each other's nearest is reported once from each side.
  for (const report_row& r : rows)
    if (r.likeness >= rules.most_alike)
      faults.push_back("level " + std::to_string(r.level) + " is as alike as " +
                       std::to_string(r.likeness) + " to level " + std::to_string(r.nearest));
  return faults;
}

}  // namespace vm::generate
