// The editor's rules as tables: flags by type, turning, the type buttons' wrap, the compiler's
// error bits, and every shipped level read onto the board and compiled back unchanged.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "content/content_files.h"
#include "content/level_codec.h"
#include "editor/ed_bit.h"
#include "editor/ed_ops.h"
#include "editor/g_ed_bt.h"
#include "editor_fixture.h"

namespace vm::editor {
namespace {

using rules_test = test::editor_fixture;

// Types 0, 2 to 4, 17, 19 and 23 have bit 0 forced on and bit 1 cleared, so 6 becomes 5; type 0
// loses bit 2 as well and gets 1. Types 7, 16 and 18 keep bit 2 alone, so 7 becomes 4. Types 1, 5,
// 6 and 24 keep the byte as it is, with every box open.
TEST_F(rules_test, transfer_bitfield_forces_byte_1_and_opens_the_boxes_each_type_allows) {
  struct row {
    int type, in, out;
    const char* open;  // bits 0, 1, 2: 'x' enabled, '.' disabled
  };
  const row rows[] = {
      {0, 0, 1, "..."},  {0, 6, 1, "..."},  {2, 2, 1, "..x"},  {3, 6, 5, "..x"}, {4, 0, 1, "..x"},
      {17, 3, 1, "..x"}, {19, 0, 1, "..x"}, {23, 4, 5, "..x"}, {7, 3, 0, "..x"}, {16, 7, 4, "..x"},
      {18, 1, 0, "..x"}, {1, 2, 2, "xxx"},  {5, 7, 7, "xxx"},  {6, 0, 0, "xxx"}, {24, 5, 5, "xxx"},
  };
  // The function also sets the check boxes, so they must exist before the rows run. They are made
  // when the edit box opens.
  tap(766, 48);  // EDIT: the check boxes exist
  ASSERT_EQ(w().count<ed_bit>(), 3);
  for (const row& r : rows) {
    SCOPED_TRACE("type " + std::to_string(r.type) + ", byte 1 " + std::to_string(r.in));
    ed_object& e = *w().create<ed_object>(cell_centre_x(0), cell_centre_y(0));
    e.type = r.type;
    e.byte = {0, r.in, 255, 0};
    ed_transfer_bitfield(e);
    EXPECT_EQ(e.byte[1], r.out);
    for (const ed_bit* b : w().each<ed_bit>()) {
      EXPECT_EQ(b->active, r.open[b->bit] == 'x') << "bit " << b->bit;
      // A box shows the byte after the rule was applied, not the one passed in.
      EXPECT_EQ(b->value, (r.out >> b->bit) & 1) << "bit " << b->bit;
    }
    // Each row makes its own element on the same cell and removes it, so rows do not stack up on
    // the board.
    e.destroy();
  }
}

// With flag bit 0 or 1 set, byte 0 counts quarter turns and wraps at 4. With byte 1 at 0 it wraps
// at the picture's number of frames: 32 for type 1, 8 for type 5, 4 for type 11, 2 for type 18,
// and a single one for type 7, which stays at 0.
TEST_F(rules_test, rotating_wraps_by_quarter_turns_or_through_the_pictures_frames) {
  struct row {
    int type, byte1, byte0, step, after;
  };
  const row rows[] = {
      {0, 1, 3, 1, 0},  {0, 1, 0, -1, 3}, {1, 2, 3, 1, 0},   {1, 0, 31, 1, 0}, {1, 0, 0, -1, 31},
      {1, 0, 7, 1, 8},  {5, 0, 7, 1, 0},  {5, 0, 0, -1, 7},  {18, 0, 1, 1, 0}, {18, 0, 0, -1, 1},
      {7, 0, 0, -1, 0}, {11, 0, 3, 1, 0}, {24, 1, 2, -1, 1},
  };
  for (const row& r : rows) {
    SCOPED_TRACE("type " + std::to_string(r.type) + " from " + std::to_string(r.byte0) + " by " +
                 std::to_string(r.step));
    ed_object& e = *w().create<ed_object>(cell_centre_x(0), cell_centre_y(0));
    e.type = r.type;
    e.byte = {r.byte0, r.byte1, 255, 0};
    ed_rotate_object(e, r.step);
    EXPECT_EQ(e.byte[0], r.after);
    // The frame is compared only where byte 0 counts frames.
    if (r.byte1 == 0) {
      EXPECT_EQ(e.frame, r.after);
    }
    e.destroy();
  }
}

TEST_F(rules_test, type_buttons_wrap_and_start_a_fresh_palette_element) {
  EXPECT_EQ(step_type(0, -1), 24);
  EXPECT_EQ(step_type(24, 1), 0);
  EXPECT_EQ(step_type(7, 1), 8);
  // These bytes differ from those of a fresh element, so the check below proves that a change of
  // type resets them.
  palette().byte = {3, 4, 17, 9};
  tap(56, 48);  // below the emitter: the glitch generator
  EXPECT_EQ(palette().type, 24);
  EXPECT_EQ(palette().byte, (std::array<int, 4>{0, 0, 255, 0}));
  // From 24 the first press wraps to 0 and the second reaches 1.
  tap(232, 48);
  tap(232, 48);
  EXPECT_EQ(palette().type, 1);
}

// Bit 0 is set unless there is exactly one emitter, so two give the same error as none. Bit 1
// means the receiver is missing. Teleports of one colour must come as a pair: colour c sets bit 2
// + c for one or three, and colour 2 therefore gives 1 << 4.
TEST_F(rules_test, compiler_error_bits) {
  const std::string emitter = game::write_record({0, 0, 0, {0, 1, 255, 0}});
  const std::string receiver = game::write_record({1, 0, 2, {0, 1, 255, 0}});
  auto teleports = [](int colour, int n) {
    std::string s;
    // The colours are types 19 to 23. The columns start at 2 to stay clear of the emitter and
    // receiver.
    for (int i = 0; i < n; ++i) s += game::write_record({2 + i, 4, 19 + colour, {0, 1, 255, 0}});
    return s;
  };
  struct row {
    std::string board;
    int error;
  };
  const row rows[] = {
      {"", 1 | 2},
      {emitter + receiver, 0},
      {emitter, 2},
      {receiver, 1},
      {emitter + receiver + teleports(2, 1), 1 << 4},
      {emitter + receiver + teleports(2, 2), 0},
      {emitter + receiver + teleports(2, 3), 1 << 4},
      {emitter + receiver + teleports(0, 2) + game::write_record({9, 8, 23, {0, 1, 255, 0}}),
       1 << 6},
      {emitter + game::write_record({0, 1, 0, {0, 1, 255, 0}}) + receiver, 1},
  };
  for (const row& r : rows) {
    SCOPED_TRACE(r.board);
    board(r.board);
    EXPECT_EQ(compiler().error, r.error);
  }
  board("");
  EXPECT_EQ(compiler().level_string, "");
  EXPECT_EQ(error_lines(compiler().error),
            (std::vector<std::string>{"ERROR: Falta emisor", "ERROR: Falta receptor"}));
  // The number in the text is the colour, which is the bit number less 2.
  EXPECT_EQ(error_lines(1 << 4), std::vector<std::string>{"ERROR: Teleport tipo 2"});
}

// The compiler writes cells column by column, rows within a column; the shipped strings keep
// the order their levels were made in, so they are compared in the compiler's order.
std::string in_cell_order(const std::string& level_string) {
  std::vector<game::element_record> records = game::read_level(level_string).records;
  // A stable sort keeps records that share a cell in the order they were stored in.
  std::stable_sort(records.begin(), records.end(), [](const auto& a, const auto& b) {
    return a.column != b.column ? a.column < b.column : a.row < b.row;
  });
  return game::write_level(records);
}

TEST_F(rules_test, every_shipped_level_compiles_back_to_its_own_records) {
  const int highest = game::levels_highest(w().places);
  ASSERT_GT(highest, 0);
  // Only the records matter here: with no job service the checker is not asked to prove each
  // board (the shipped levels' proofs have tests of their own).
  jobs* const work = w().svc().work;
  w().svc().work = nullptr;
  for (int n = 0; n <= highest; ++n) {
    const std::string original = game::level_string(w().places, n);
    SCOPED_TRACE("level " + std::to_string(n));
    ASSERT_FALSE(original.empty());
    ed_load_level(w(), n);
    game.run(1);
    EXPECT_EQ(game::read_level(original).problems.size(), 0u);
    EXPECT_EQ(compiler().level_string, in_cell_order(original));
    EXPECT_EQ(edited_level(w()), n);
  }
  w().svc().work = work;
}

}  // namespace
}  // namespace vm::editor
