// The level box's commands against a copy of levels.dat, and TEST starting a trial in play.
#include <gtest/gtest.h>

#include "content/globals.h"
#include "content/level_codec.h"
#include "editor/ed_levelbox.h"
#include "editor/ed_textbox.h"
#include "editor/ed_verdict.h"
#include "editor_fixture.h"

namespace vm::editor {
namespace {

class level_commands_test : public test::editor_fixture {
 protected:
  // A valid board of two elements, one of them on `column`.
  static std::string valid_board(int column) {
    // An emitter and a receiver, with byte 1 already at the 1 these types are forced to. Their
    // rows ascend within one column, which is the compiler's order, so a saved board can be
    // compared with this string directly.
    return game::write_record({column, 0, 0, {0, 1, 255, 0}}) +
           game::write_record({column, 4, 2, {2, 1, 255, 0}});
  }
  // What the levels file holds, read through the content functions and not from the board, so a
  // test can tell a saved level from an edited one.
  std::string stored(int n) { return game::level_string(w().places, n); }
  int stored_highest() { return game::levels_highest(w().places); }
  // Opens the level box. The points along y 48 change meaning with it: 838 is LEVL before and DEL
  // after, and 910 is TEST before and NEW after.
  void open_box() { tap(838, 48); }  // LEVL
  template <class T>
  bool shown() {
    return w().exists<T>();
  }
};

// The SAVE button exists only while the compiler reports no errors. It appears when the board
// becomes valid with the box already open, so opening the box again is not needed.
TEST_F(level_commands_test, save_is_offered_only_while_the_board_is_valid_and_writes_it) {
  const int highest = ed().level_number;
  const std::string before = stored(highest - 1);
  board("");
  open_box();
  EXPECT_TRUE(palette().suspended());
  EXPECT_FALSE(shown<ed_b_savelevel>());
  board(valid_board(6));
  game.run(1);
  ASSERT_TRUE(shown<ed_b_savelevel>());
  tap(cell_centre_x(6), cell_centre_y(4));  // the board holds still while the box is open
  // The tap was on the receiver's cell, and the selection is still the palette.
  EXPECT_EQ(ed().selected_item, ed().palette_item);
  tap(550, 48);  // SAVE
  EXPECT_EQ(stored(highest), valid_board(6));
  EXPECT_EQ(game.sys().clipboard(), valid_board(6));
  // A neighbouring level must come through the rewrite of the file unchanged.
  EXPECT_EQ(stored(highest - 1), before);
  EXPECT_EQ(stored_highest(), highest);
  EXPECT_TRUE(file_exists(levels_path() + ".bak"));
}

// PREV and NEXT load the level at once. NEXT is offered only below the highest level, so it
// appears after one step back and goes when the last level is reached.
TEST_F(level_commands_test, prev_next_and_load_step_through_the_levels) {
  const int highest = ed().level_number;
  open_box();
  EXPECT_TRUE(shown<ed_b_prevl>());
  EXPECT_FALSE(shown<ed_b_nextl>());
  tap(622, 48);  // PREV
  EXPECT_EQ(edited_level(w()), highest - 1);
  game.run(1);
  // Only the lengths are compared, because the compiler writes records in cell order and the
  // stored string may have another.
  EXPECT_EQ(compiler().level_string.size(), stored(highest - 1).size());
  ASSERT_TRUE(shown<ed_b_nextl>());
  tap(694, 48);  // NEXT
  EXPECT_EQ(edited_level(w()), highest);
  EXPECT_FALSE(shown<ed_b_nextl>());

  tap(766, 48);  // LOAD
  ASSERT_NE(w().prompt(), nullptr);
  EXPECT_EQ(w().prompt()->text, "Cargar nivel 0-" + std::to_string(highest));
  answer("3");
  EXPECT_EQ(edited_level(w()), 3);
  tap(766, 48);
  EXPECT_EQ(w().prompt()->entry, "3");  // the last value entered is offered again
  // One press is enough to clear the offered "3". The 999 entered next is above the highest level,
  // so nothing is loaded and level 3 stays open.
  game.key(8);
  answer("999");
  EXPECT_EQ(edited_level(w()), 3);
}

// The file is rewritten with the later levels one number lower, so the old level 6 is read as
// level 5 and the old highest number becomes empty.
TEST_F(level_commands_test, deleting_a_middle_level_moves_every_later_level_down) {
  const int highest = ed().level_number;
  std::vector<std::string> before;
  // The levels are copied before the deletion, since their numbers change with it.
  for (int n = 0; n <= highest; ++n) before.push_back(stored(n));
  ed_load_level(w(), 5);
  open_box();
  tap(838, 48);  // DEL
  ASSERT_NE(w().prompt(), nullptr);
  EXPECT_EQ(w().prompt()->text, "¿Estás seguro de querer borrar este nivel?");
  // The refusal must leave the file alone, which is checked before the second press confirms.
  game.key(27);  // no
  game.run(2);
  EXPECT_EQ(stored(5), before[5]);
  tap(838, 48);
  game.key(13);  // yes
  game.run(2);
  for (int n = 0; n < highest; ++n) EXPECT_EQ(stored(n), before[n < 5 ? n : n + 1]) << n;
  EXPECT_EQ(stored(highest), "");
  EXPECT_EQ(stored_highest(), highest - 1);
  EXPECT_EQ(ed().level_number, highest - 1);
  // After a deletion the editor opens the new highest level, not the one that took the deleted
  // number.
  EXPECT_EQ(edited_level(w()), highest - 1);
  EXPECT_FALSE(shown<ed_b_nextl>());
}

// NEW takes the number after the highest and clears the board without touching the file. Leaving
// before a save therefore adds no empty level; the save writes the string and raises the header
// together.
TEST_F(level_commands_test, new_opens_an_empty_level_and_leaves_the_header_until_saved) {
  const int highest = ed().level_number;
  open_box();
  tap(910, 48);  // NEW
  EXPECT_EQ(edited_level(w()), highest + 1);
  EXPECT_EQ(board_count(), 0);
  EXPECT_EQ(stored_highest(), highest);
  board(valid_board(2));
  game.run(1);
  tap(550, 48);
  EXPECT_EQ(stored_highest(), highest + 1);
  EXPECT_EQ(stored(highest + 1), valid_board(2));
}

TEST_F(level_commands_test, a_write_that_fails_shows_why_and_loses_neither_file_nor_board) {
  const std::string file = *read_file(levels_path());
  board(valid_board(9));
  open_box();
  game.run(1);
  // The hook answers for each write, and false makes it fail. The fixture removes it after the
  // test.
  set_atomic_write_fault([](const std::string&) { return false; });
  tap(550, 48);
  EXPECT_EQ(*read_file(levels_path()), file);
  // Searching backwards from position 0 can match only at the start, so this checks the prefix and
  // leaves the reason after it open.
  EXPECT_EQ(ed().write_failure.rfind("no se pudo guardar: ", 0), 0u) << ed().write_failure;
  EXPECT_EQ(compiler().level_string, valid_board(9));
  // The line stays in the box until a write works.
  set_atomic_write_fault({});
  // The board survived the failure, so the same button saves it without anything being placed
  // again.
  tap(550, 48);
  EXPECT_EQ(ed().write_failure, "");
  EXPECT_EQ(stored(ed().level_number), valid_board(9));
}

// SAVE needs a valid board but TEST does not: this one is a single mirror, with neither emitter
// nor receiver. It is written to the level being edited, and play then starts on that number with
// trial_run set.
TEST_F(level_commands_test, test_writes_even_a_faulty_board_and_starts_a_trial_in_play) {
  const std::string faulty = game::write_record({3, 3, 1, {0, 0, 255, 0}});
  board(faulty);
  ASSERT_NE(compiler().error, 0);
  const int edited = edited_level(w());
  tap(910, 48);  // TEST
  EXPECT_EQ(w().scene_name(), "playground");
  EXPECT_EQ(stored(edited), faulty);
  EXPECT_EQ(game.sys().clipboard(), faulty);
  const game::globals& g = game::glob(w());
  EXPECT_EQ(g.level_selected, edited);
  EXPECT_TRUE(g.trial_run);
  // A board without an emitter plays as any board does.
  game.run(30);
  EXPECT_EQ(w().scene_name(), "playground");
}

// The write comes before the change of scene, so a failure leaves the trial flag off. The level
// box is opened by the failure itself, which gives the message a place to be shown.
TEST_F(level_commands_test, a_test_that_cannot_write_stays_in_the_editor_and_says_why) {
  board(valid_board(4));
  set_atomic_write_fault([](const std::string&) { return false; });
  tap(910, 48);
  game.run(1);
  EXPECT_EQ(w().scene_name(), "editor");
  EXPECT_FALSE(game::glob(w()).trial_run);
  EXPECT_TRUE(shown<ed_levelbox>());
  EXPECT_FALSE(ed().write_failure.empty());
}

TEST_F(level_commands_test, the_verdict_follows_the_board_and_hint_turns_its_marks_on_and_off) {
  board(valid_board(3));
  ed_verdict& verdict = *w().first<ed_verdict>();
  // The verdict takes a number of frames to arrive, so the test waits up to 600. The level string
  // is compared as well, because a finished verdict could still belong to the board that was there
  // before.
  ASSERT_TRUE(game.run_until(
      [&] {
        return verdict.current().level_string == valid_board(3) &&
               verdict.current().outcome != board_verdict::kind::pending;
      },
      600));
  EXPECT_FALSE(verdict_line(verdict.current()).empty());
  open_box();
  ASSERT_TRUE(shown<ed_b_hint>());
  // One button turns the marks on and off, so the second press on the same point hides them again.
  tap(478, 48);
  EXPECT_TRUE(verdict.show_hints);
  tap(478, 48);
  EXPECT_FALSE(verdict.show_hints);
  tap(982, 48);  // BACK takes the box's buttons with it
  EXPECT_FALSE(shown<ed_b_hint>());
  EXPECT_FALSE(shown<ed_b_dell>());
  // The palette was suspended while the level box was open and must take presses again once it
  // closes.
  EXPECT_FALSE(palette().suspended());
}

}  // namespace
}  // namespace vm::editor
