// The shipped set as a whole: its size and packs, the difficulty curve over its report, and the
// rules of the curve and of likeness on small made-up sets that break them.
#include "generate/level_set.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "board/element.h"
#include "content/content_files.h"
#include "content/level_codec.h"
#include "harness/shipped_set.h"

namespace vm::generate {
namespace {

std::vector<report_row> shipped_report() { return read_rows(test::shipped_measures_text()); }

TEST(shipped_set, fills_eight_robots_a_pack_with_every_kind) {
  const file_places places = test::shipped_places();
  const auto named = named_levels(places);
  EXPECT_GE(named.size(), 120u);
  EXPECT_EQ(game::pack_robot_count(places, 0), 1);
  for (int p = 1; p <= 2; ++p) {
    SCOPED_TRACE("pack " + std::to_string(p));
    ASSERT_EQ(game::pack_robot_count(places, p), 8);
    std::set<int> draws;
    for (int r = 0; r < 8; ++r) {
      const int levels = game::robot_level_count(places, p, r);
      EXPECT_TRUE(levels == 7 || levels == 8) << "robot " << r + 1 << ": " << levels;
      draws.insert(game::robot_draw(places, p, r));
    }
    EXPECT_EQ(draws.size(), 8u) << "two robots of the pack look alike";
  }
  std::set<int> kinds;
  for (const auto& [n, at] : named)
    for (const auto& r : game::read_level(game::level_string(places, n)).records)
      kinds.insert(r.code);
  EXPECT_EQ(kinds.size(), std::size_t(game::element_type_count));
}

// The report names every level the packs do, in their slots, and the curve holds over it.
TEST(shipped_set, rises_on_the_curve_and_has_no_near_copies) {
  const std::vector<report_row> rows = shipped_report();
  const auto named = named_levels(test::shipped_places());
  ASSERT_EQ(rows.size(), named.size()) << "run make levels-report";
  for (std::size_t i = 0; i < rows.size(); ++i) {
    EXPECT_EQ(rows[i].level, named[i].first);
    // The kinds by the beam decide whether a first appearance introduces its kind.
    EXPECT_NE(rows[i].beside, "-") << "level " << rows[i].level << " has no plan in the report";
    EXPECT_EQ(std::tie(rows[i].at.pack, rows[i].at.robot, rows[i].at.index),
              std::tie(named[i].second.pack, named[i].second.robot, named[i].second.index));
  }
  for (const std::string& f : curve_faults(rows)) ADD_FAILURE() << f;
}

game::element_record at(int column, int row, int code) {
  game::element_record r;
  r.column = column;
  r.row = row;
  r.code = code;
  return r;
}

TEST(likeness, counts_shared_cells_of_the_same_kind_over_the_larger_board) {
  const std::vector<game::element_record> a{at(0, 0, game::tc_emitter), at(3, 0, game::tc_mirror),
                                            at(3, 4, game::tc_receiver), at(5, 5, game::tc_switch)};
  struct row {
    std::vector<game::element_record> b;
    double want;
  } cases[] = {
      {a, 1.0},
      {{at(0, 0, game::tc_emitter), at(3, 0, game::tc_mirror)}, 0.5},
      // The same cell holding another kind shares nothing.
      {{at(0, 0, game::tc_receiver), at(3, 0, game::tc_switch)}, 0.0},
      {{at(0, 0, game::tc_emitter), at(3, 0, game::tc_mirror), at(3, 4, game::tc_receiver),
        at(6, 6, game::tc_mine), at(7, 7, game::tc_mine), at(8, 8, game::tc_mine)},
       0.5},
  };
  for (const row& c : cases) {
    EXPECT_DOUBLE_EQ(likeness(a, c.b), c.want);
    EXPECT_DOUBLE_EQ(likeness(c.b, a), c.want);
  }
}

// A two-robot pack of three levels a robot that keeps every rule, then one fault at a time.
std::vector<report_row> steady_pack() {
  std::vector<report_row> rows;
  const measures m[2][3] = {{{6, 10, 100, 4, 300}, {6, 12, 120, 4, 320}, {7, 14, 150, 4, 400}},
                            {{6, 11, 130, 4, 330}, {7, 16, 160, 5, 420}, {8, 20, 200, 5, 500}}};
  for (int r = 0; r < 2; ++r)
    for (int k = 0; k < 3; ++k) {
      report_row row;
      row.level = 10 * r + k;
      row.at = {1, r, k};
      row.m = m[r][k];
      row.likeness = 0.2;
      rows.push_back(row);
    }
  return rows;
}

TEST(curve_rules, name_each_way_a_set_can_break_them) {
  curve_rules rules;
  rules.packs = {1};
  rules.hard_robots = 1;
  rules.kept_below = 0;
  EXPECT_TRUE(curve_faults(steady_pack(), rules).empty());
  struct fault_case {
    const char* what;
    void (*spoil)(std::vector<report_row>&);
    const char* named;
  } cases[] = {
      {"a robot's median moves fall",
       [](auto& rs) {
         rs[4].m.moves = 5;
         rs[5].m.moves = 5;
       },
       "median moves"},
      {"a robot's median mirrors fall", [](auto& rs) { rs[3].m.mirrors = rs[4].m.mirrors = 3; },
       "median mirrors"},
      {"a robot's median frames fall", [](auto& rs) { rs[3].m.frames = rs[4].m.frames = 100; },
       "median frames"},
      {"a level has more moves than the robot's last", [](auto& rs) { rs[1].m.moves = 9; },
       "more moves"},
      {"a level of a hard robot is easy", [](auto& rs) { rs[3].m.mirrors = 3; }, "needs only"},
      {"two levels are near-copies", [](auto& rs) { rs[2].likeness = 0.5; }, "as alike"},
      {"a kind first met in a level of many moves",
       [](auto& rs) {
         rs[1].kinds = rs[1].beside = "21";
         rs[1].m.moves = 5;
         rs[2].m.moves = 8;
       },
       "not easy"},
      {"a kind first met away from the beam",
       [](auto& rs) {
         rs[0].kinds = "14";
         rs[0].beside = "0,1,2";
         rs[0].m.moves = 4;
       },
       "not built around it"},
  };
  {
    // A kind met easily by the beam first, or taught by the tutorial, needs nothing more, however
    // hard the levels that use it later.
    std::vector<report_row> rows = steady_pack();
    rows[0].kinds = rows[0].beside = "14";
    rows[0].m.moves = 4;
    rows[5].kinds = "14,21";
    report_row tutorial;
    tutorial.at = {0, 0, 0};
    tutorial.kinds = "21";
    rows.insert(rows.begin(), tutorial);
    EXPECT_TRUE(curve_faults(rows, rules).empty());
    // A hand-made level keeps its decoys where they are.
    rows[1].beside = "0,1,2";
    EXPECT_FALSE(curve_faults(rows, rules).empty());
    curve_rules kept = rules;
    kept.kept_below = 1;
    EXPECT_TRUE(curve_faults(rows, kept).empty());
  }
  for (const fault_case& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<report_row> rows = steady_pack();
    c.spoil(rows);
    const auto faults = curve_faults(rows, rules);
    ASSERT_FALSE(faults.empty());
    EXPECT_NE(faults.front().find(c.named), std::string::npos) << faults.front();
  }
}

}  // namespace
}  // namespace vm::generate
