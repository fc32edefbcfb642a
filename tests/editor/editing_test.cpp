// Editing through the world: the palette, dragging and dropping, links, the byte boxes and the
// flag box, driven by presses at the screen's points.
#include <gtest/gtest.h>

#include "content/globals.h"
#include "content/level_codec.h"
#include "editor/ed_bit.h"
#include "editor/ed_edbitbox.h"
#include "editor/ed_textbox.h"
#include "editor_fixture.h"

namespace vm::editor {
namespace {

using editing_test = test::editor_fixture;

// Screen point of the palette element, the one that copies are dragged from.
constexpr double palette_x = 144, palette_y = 48;
// Screen points of a cell's centre, so the tests can speak in columns and rows.
double cx(int column) { return cell_centre_x(column); }
double cy(int row) { return cell_centre_y(row); }

// The highest level in the header is both the level count the editor holds and the level it edits.
// With nothing picked on the board, the selection is the palette element, whose byte 2 is 255,
// meaning no tie.
TEST_F(editing_test, the_editor_opens_on_the_last_level_with_the_palette_selected) {
  const int highest = game::levels_highest(w().places);
  EXPECT_EQ(ed().level_number, highest);
  EXPECT_EQ(edited_level(w()), highest);
  EXPECT_EQ(int(game::read_level(game::level_string(w().places, highest)).records.size()),
            board_count());
  EXPECT_EQ(ed().selected_item, ed().palette_item);
  EXPECT_FALSE(game::glob(w()).trial_run);
  ASSERT_NE(byte_box(w(), 2), nullptr);
  EXPECT_EQ(byte_box(w(), 2)->my_value, 255);
}

TEST_F(editing_test, a_copy_dragged_from_the_palette_lands_on_a_free_cell_and_a_tap_adds_nothing) {
  board("");
  tap(palette_x, palette_y);
  EXPECT_EQ(board_count(), 0);
  palette().type = 1;
  palette().byte = {5, 0, 255, 0};
  // The drop is 10 to the right of the centre and 20 above it. The lookup below compares exact
  // centres, so it finds the copy only if it snapped to the cell.
  drag(palette_x, palette_y, cx(3) + 10, cy(2) - 20);
  ASSERT_NE(at(3, 2), nullptr);
  EXPECT_EQ(at(3, 2)->type, 1);
  EXPECT_EQ(at(3, 2)->byte[0], 5);
  EXPECT_EQ(board_count(), 1);
  // The level string is rebuilt in the compiler's own step, so a frame has to pass before it shows
  // the new element.
  game.run(1);
  EXPECT_EQ(compiler().level_string, game::write_record({3, 2, 1, {5, 0, 255, 0}}));
}

// An occupied cell neither stops the drag nor is overwritten. The element waits on its last free
// cell and moves again once the pointer is over another free one.
TEST_F(editing_test, a_dragged_element_stays_on_the_last_free_cell_it_reached) {
  board(game::write_record({2, 2, 1, {0, 0, 255, 0}}) +
        game::write_record({3, 2, 7, {0, 0, 255, 0}}));
  ed_object* mover = at(2, 2);
  press(cx(2), cy(2));
  move(cx(3), cy(2));  // occupied: it waits where it was
  EXPECT_EQ(mover->x, cx(2));
  move(cx(4), cy(2));
  release(cx(4), cy(2));
  // Comparing the pointer shows that the same element moved, rather than a copy being made on the
  // new cell.
  EXPECT_EQ(at(4, 2), mover);
  EXPECT_EQ(at(3, 2)->type, 7);
  EXPECT_EQ(at(2, 2), nullptr);
}

TEST_F(editing_test, an_element_dragged_off_the_board_is_deleted_and_the_palette_is_selected) {
  board(game::write_record({5, 5, 3, {0, 1, 255, 40}}));
  drag(cx(5), cy(5), 1100, 400);
  EXPECT_EQ(board_count(), 0);
  EXPECT_EQ(ed().selected_item, ed().palette_item);
  // Below the board too.
  board(game::write_record({5, 8, 3, {0, 1, 255, 40}}));
  drag(cx(5), cy(8), cx(5), 700);
  EXPECT_EQ(board_count(), 0);
}

// Selecting copies the element's type and bytes into the palette, so the next copy dragged out
// repeats it, and the byte boxes show the same values.
TEST_F(editing_test, selecting_an_element_gives_its_bytes_and_type_to_the_palette_and_boxes) {
  board(game::write_record({1, 1, 5, {3, 2, 255, 0}}));
  tap(cx(1), cy(1));
  EXPECT_EQ(ed().selected_item, at(1, 1)->id());
  EXPECT_EQ(palette().type, 5);
  EXPECT_EQ(palette().byte, (std::array<int, 4>{3, 2, 255, 0}));
  EXPECT_EQ(byte_box(w(), 0)->my_value, 3);
  // A press on an empty cell lets it go.
  tap(cx(9), cy(6));
  EXPECT_EQ(at(1, 1)->selected, 0);
  EXPECT_EQ(ed().selected_item, ed().palette_item);
}

// A link is stored in byte 2 of the selected element as the cell of its target. LINK only arms it;
// the next press on the board completes it.
TEST_F(editing_test, link_sets_the_cell_ignores_presses_off_the_board_and_clears_on_itself) {
  board(game::write_record({2, 3, 5, {0, 0, 255, 0}}) +
        game::write_record({7, 6, 18, {0, 0, 255, 0}}));
  ed_object* door = at(2, 3);
  tap(cx(2), cy(3));
  tap(766, 48);  // EDIT
  // The same point is EDIT at first and LINK once the edit box is open, so the first press opens
  // the box and the second arms.
  tap(766, 48);  // LINK
  ASSERT_NE(armed_tie(w()), nullptr);
  tap(1100, 300);  // right of the board's fifteen columns
  EXPECT_EQ(door->byte[2], 255);
  EXPECT_NE(armed_tie(w()), nullptr);
  EXPECT_EQ(ed().selected_item, door->id());
  tap(cx(7), cy(6));  // the lever
  // Column 7 and row 6 give 6 * 16 + 7 = 103. The press that sets the link also selects the lever,
  // so the door has to be selected again before its next link.
  EXPECT_EQ(door->byte[2], game::tie_of(7, 6));
  EXPECT_EQ(armed_tie(w()), nullptr);
  EXPECT_EQ(ed().selected_item, at(7, 6)->id());

  tap(cx(2), cy(3));
  tap(766, 48);
  tap(cx(2), cy(3));  // armed, on the selection itself: no link
  // Pressing the armed element itself writes 255, which removes the link made above.
  EXPECT_EQ(door->byte[2], 255);
  // The palette cannot be linked: LINK does not arm without a board element selected.
  tap(cx(12), cy(1));
  tap(766, 48);
  EXPECT_EQ(armed_tie(w()), nullptr);
}

TEST_F(editing_test, a_byte_box_sets_its_byte_clamped_and_a_cancel_changes_nothing) {
  board(game::write_record({4, 4, 3, {0, 1, 255, 10}}));
  tap(cx(4), cy(4));
  ed_textbox& box3 = *byte_box(w(), 3);
  tap(box3.x + 10, box3.y + 8);
  ASSERT_NE(w().prompt(), nullptr);
  EXPECT_EQ(w().prompt()->text, "Byte 3");
  // The prompt opens with the current value as its entry, so leaving it with a cancel keeps byte 3
  // at 10.
  EXPECT_EQ(w().prompt()->entry, "10");
  cancel();
  EXPECT_EQ(at(4, 4)->byte[3], 10);
  struct {
    const char* typed;
    int stored;
  } cases[] = {{"77", 77}, {"300", 255}, {"-5", 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.typed);
    tap(box3.x + 10, box3.y + 8);
    // The offered value has at most three digits, so three presses empty the entry. Without them
    // the typed digits would follow the old ones.
    for (int i = 0; i < 3; ++i) game.key(8);  // clear the offered value
    answer(c.typed);
    EXPECT_EQ(box3.my_value, c.stored);
    // One answer reaches three places: the box, the selected element and the palette. The stored
    // value is held between 0 and 255, so 300 becomes 255 and -5 becomes 0.
    EXPECT_EQ(at(4, 4)->byte[3], c.stored);
    EXPECT_EQ(palette().byte[3], c.stored);
  }
}

// Byte 1 holds one flag per box. Bits 0 and 1 replace each other, while bit 2 combines with
// either, so bits 0 and 2 together give 5.
TEST_F(editing_test, flag_box_bits_exclude_each_other_and_disabled_boxes_ignore_presses) {
  board(game::write_record({6, 6, 1, {0, 0, 255, 0}}) +
        game::write_record({8, 6, 7, {0, 0, 255, 0}}));
  tap(cx(6), cy(6));  // a mirror: every box open
  tap(766, 48);
  ed_object* mirror = at(6, 6);
  // The boxes are found by their bit number, so the test does not depend on the order they were
  // made in.
  auto box = [&](int bit) {
    for (ed_bit* b : w().each<ed_bit>())
      if (b->bit == bit) return b;
    return static_cast<ed_bit*>(nullptr);
  };
  ASSERT_NE(box(0), nullptr);
  // While the flag box is open the byte boxes are suspended, and they return when BACK closes it.
  EXPECT_TRUE(byte_box(w(), 0)->suspended());
  auto press_box = [&](int bit) { tap(box(bit)->x + 140, box(bit)->y + 12); };
  press_box(0);
  EXPECT_EQ(mirror->byte[1], 1);
  press_box(1);
  EXPECT_EQ(mirror->byte[1], 2);
  EXPECT_EQ(box(0)->value, 0);
  press_box(0);
  EXPECT_EQ(mirror->byte[1], 1);
  press_box(2);
  EXPECT_EQ(mirror->byte[1], 5);
  EXPECT_EQ(palette().byte[1], 5);

  tap(cx(8), cy(6));  // a tile: only "Inactivo"
  EXPECT_EQ(box(0)->active, 0);
  press_box(0);
  // For this type only bit 2 may change. A press on the disabled bit 0 leaves the byte at 0, and
  // one on bit 2 makes it 4.
  EXPECT_EQ(at(8, 6)->byte[1], 0);
  press_box(2);
  EXPECT_EQ(at(8, 6)->byte[1], 4);

  tap(982, 48);  // BACK
  EXPECT_EQ(w().count<ed_bit>(true), 0);
  EXPECT_FALSE(byte_box(w(), 0)->suspended());
  EXPECT_EQ(byte_box(w(), 1)->my_value, 4);
}

// A mirror with no flags has 32 positions, 0 to 31. From 30, two steps up pass 31 and wrap to 0,
// and one step down wraps back to 31.
TEST_F(editing_test, rot_turns_the_selection_and_the_palette_with_it) {
  board(game::write_record({6, 6, 1, {30, 0, 255, 0}}));
  tap(cx(6), cy(6));
  tap(766, 48);
  tap(838, 48);  // ROT+
  tap(838, 48);
  EXPECT_EQ(at(6, 6)->byte[0], 0);
  EXPECT_EQ(palette().byte[0], 0);
  tap(910, 48);  // ROT-
  EXPECT_EQ(at(6, 6)->byte[0], 31);
}

// No prompt is open here. With one open, the same key only cancels the prompt.
TEST_F(editing_test, escape_ends_the_application) {
  game.key(27);
  game.run(1);
  EXPECT_TRUE(game.sys().end_requested());
}

}  // namespace
}  // namespace vm::editor
