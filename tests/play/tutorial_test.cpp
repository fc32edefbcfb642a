// The tutorial panel: its pages, its opening and closing, the tick and the page canvas.
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>

#include "art/ui_art.h"
#include "attempt_fixture.h"
#include "content/content_files.h"
#include "content/level_codec.h"
#include "harness/shipped_set.h"
#include "play/countdown.h"
#include "play/tutorial_msg.h"
#include "ui/buttons.h"

namespace vm::game::test_play {
namespace {

TEST(tutorial_pages, EachLevelsPagesAndEachPagesPicture) {
  struct level_case {
    int level, first, last;
  };
  const level_case levels[] = {{0, 159, 162}, {1, 163, 164}, {2, 165, 166},
                               {3, 169, 170}, {4, 172, 173}, {5, 171, 171}};
  for (const level_case& c : levels) {
    SCOPED_TRACE(c.level);
    EXPECT_EQ(tutorial_first_msg(c.level), c.first);
    EXPECT_EQ(tutorial_last_msg(c.level), c.last);
  }
  for (int level : {-1, 6, 7, 40}) {
    EXPECT_EQ(tutorial_first_msg(level), -1) << level;
    EXPECT_EQ(tutorial_last_msg(level), -1) << level;
  }

  art::register_all();
  struct page_case {
    int message, picture;
  };
  const page_case pages[] = {{158, 0}, {159, 1}, {160, 2},  {161, 3}, {162, 3}, {163, 4},
                             {164, 5}, {165, 9}, {166, 10}, {167, 0}, {168, 0}, {169, 11},
                             {170, 6}, {171, 7}, {172, 8},  {173, 1}, {174, 0}, {1, 0}};
  for (const page_case& c : pages) {
    SCOPED_TRACE(c.message);
    EXPECT_EQ(tutorial_picture(c.message), c.picture);
    if (c.picture == 0) {
      EXPECT_EQ(tutorial_graphic(c.message), no_picture);
    } else {
      const picture_id pic = tutorial_graphic(c.message);
      EXPECT_NE(pic, no_picture);
      EXPECT_EQ(pic, art_registry::get().picture("tutorial_" + std::to_string(c.picture)));
    }
  }
}

// The shipped packs: a kind their tutorial's boards never show has a page of its own, in the level
// that first puts it before the player, and the glitch generator is one of them.
TEST(tutorial_pages, AKindTheTutorialNeverShowsHasAPageWhereThePacksFirstUseIt) {
  const file_places places = test::shipped_places();
  std::set<int> taught;
  std::map<int, int> first;  // kind -> the first level using it, in play order
  for (int p = 0; p < int(globals{}.pack_number); ++p)
    for (int r = 0; r < pack_robot_count(places, p); ++r)
      for (int k = 1; k <= robot_level_count(places, p, r); ++k) {
        const int n = robot_level(places, p, r, k);
        for (const element_record& e : read_level(level_string(places, n)).records)
          p == 0 ? void(taught.insert(e.code)) : void(first.emplace(e.code, n));
      }
  std::set<int> paged;
  for (const auto& [kind, level] : kind_pages()) {
    SCOPED_TRACE("kind " + std::to_string(kind));
    paged.insert(kind);
    EXPECT_EQ(taught.count(kind), 0u);
    ASSERT_EQ(first.count(kind), 1u);
    EXPECT_EQ(first[kind], level);
    EXPECT_EQ(tutorial_first_msg(level), tutorial_last_msg(level));
    EXPECT_GT(tutorial_first_msg(level), 185);  // after the rest of the message table
  }
  EXPECT_EQ(paged.count(tc_ggenerator), 1u);
}

// A tutorial panel as the opening curtain leaves it, in its first frame.
class tutorial_test : public attempt_test {
 protected:
  tutorial_msg* open_level(int level) {
    play_level(level);
    game.run(20);
    tutorial_msg* m = w().first<tutorial_msg>();
    EXPECT_NE(m, nullptr);
    return m;
  }
  mb_back_settings* tick(const tutorial_msg& m) { return w().get<mb_back_settings>(m.my_tick); }
  void tap_tick(const tutorial_msg& m) {
    const mb_back_settings* t = tick(m);
    ASSERT_NE(t, nullptr);
    game.tap(t->x, t->y);
  }
  // The page text drawn into a canvas since the recording was cleared, or null.
  const draw_record* page_text() {
    for (const draw_record* r : game.recording()->of("text"))
      if (r->target != no_canvas && r->state.col == c_cyan) return r;
    return nullptr;
  }
};

TEST_F(tutorial_test, OpensInFourteenFramesCentredWithItsTickAtTheCorner) {
  tutorial_msg* m = open_level(0);
  ASSERT_NE(m, nullptr);
  EXPECT_EQ(m->width, 106);
  EXPECT_EQ(m->height, 400);
  EXPECT_EQ(m->message, 159);
  EXPECT_EQ(m->max_message, 162);
  EXPECT_EQ(m->sprite, tutorial_graphic(159));
  EXPECT_EQ(ctrl()->active, 0);

  game.run();
  EXPECT_EQ(m->width, 156);
  EXPECT_EQ(m->x, 683 - 78);
  EXPECT_EQ(m->my_tick, no_entity);
  game.run();
  EXPECT_EQ(m->width, 206);
  const mb_back_settings* t = tick(*m);
  ASSERT_NE(t, nullptr);
  EXPECT_EQ(t->icon, art_registry::get().picture(art::icon_accept));
  EXPECT_LT(t->depth, m->depth);
  game.run(11);
  EXPECT_EQ(m->width, 756);
  game.run();
  EXPECT_EQ(m->width, 806);
  game.run(5);
  EXPECT_EQ(m->width, 806);
  EXPECT_EQ(m->x, 683 - 403);

  const picture_def* b = gfx::picture_info(t->sprite);
  ASSERT_NE(b, nullptr);
  EXPECT_EQ(t->x, m->x + m->width - b->width / 2.0);
  EXPECT_EQ(t->y, m->y + m->height - b->height / 2.0);
  EXPECT_EQ(w().count<mb_back_settings>(), 1);
  EXPECT_FALSE(w().exists<countdown>(true));
}

TEST_F(tutorial_test, TicksStepThroughThePagesAndTheLastOneClosesInFifteenFrames) {
  tutorial_msg* m = open_level(1);
  ASSERT_NE(m, nullptr);
  game.run(14);
  tap_tick(*m);
  EXPECT_EQ(m->message, 164);
  EXPECT_EQ(m->sprite, tutorial_graphic(164));
  EXPECT_EQ(tick(*m)->activated, 0);
  EXPECT_EQ(m->w_obj, 800);

  tap_tick(*m);
  EXPECT_EQ(m->w_obj, 100);
  const entity_id tick_id = m->my_tick;
  const entity_id id = m->id();
  // 806 - 50 x 15 = 56: gone in the fifteenth frame.
  EXPECT_EQ(m->width, 806);
  game.run(14);
  ASSERT_TRUE(w().exists(id));
  EXPECT_EQ(m->width, 106);
  EXPECT_FALSE(w().exists<countdown>(true));
  game.run();
  EXPECT_FALSE(w().exists(id));
  EXPECT_FALSE(w().exists(tick_id));
  const countdown* cd = w().first<countdown>();
  ASSERT_NE(cd, nullptr);
  EXPECT_EQ(cd->xstart, 683 - 150);
  EXPECT_EQ(cd->y_obj, 284);
}

// A level of the packs that shows a kind first opens on its one page, and play follows its tick.
TEST_F(tutorial_test, AKindsFirstLevelShowsItsPageThenTheCountdown) {
  std::string levels = "[HEADER]\nbytes=4\nlevels=199\n[DATA]\n";
  for (int i = 0; i < 200; ++i) levels += std::to_string(i) + "=\n";
  ASSERT_TRUE(atomic_write(data.file("levels.dat"), levels));
  ASSERT_FALSE(kind_pages().empty());
  for (const auto& [kind, level] : kind_pages()) {
    SCOPED_TRACE("level " + std::to_string(level));
    tutorial_msg* m = open_level(level);
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(m->message, tutorial_first_msg(level));
    EXPECT_EQ(m->max_message, m->message);
    EXPECT_EQ(m->sprite, tutorial_graphic(int(m->message)));
    EXPECT_NE(m->sprite, no_picture);
    game.run(14);
    tap_tick(*m);
    EXPECT_EQ(m->w_obj, 100);
    game.run(15);
    EXPECT_NE(w().first<countdown>(), nullptr);
  }
  // The level after it has no page: its countdown comes straight after the curtain.
  play_level(kind_pages().front().second + 1);
  game.run(20);
  EXPECT_EQ(w().first<tutorial_msg>(), nullptr);
}

TEST_F(tutorial_test, TickOnTheLastPageWaitsForTheFullWidthAMiddlePageDoesNot) {
  // Level 5 has one page: a tick while still opening is dropped, not kept for later.
  tutorial_msg* m = open_level(5);
  ASSERT_NE(m, nullptr);
  game.run(2);
  tap_tick(*m);
  EXPECT_EQ(m->width, 306);
  EXPECT_EQ(m->w_obj, 800);
  EXPECT_EQ(tick(*m)->activated, 0);
  game.run(20);
  EXPECT_EQ(m->width, 806);
  EXPECT_EQ(m->w_obj, 800);
  tap_tick(*m);
  EXPECT_EQ(m->w_obj, 100);

  // A middle page turns at once, opening or not.
  tutorial_msg* first = open_level(0);
  ASSERT_NE(first, nullptr);
  game.run(2);
  tap_tick(*first);
  EXPECT_LT(first->width, first->w_obj);
  EXPECT_EQ(first->message, 160);
  EXPECT_EQ(first->sprite, tutorial_graphic(160));
}

TEST_F(tutorial_test, PageIsRenderedOnceBesideItsPictureAndRebuiltWhenLost) {
  recording_gfx& rec = *game.recording();
  // The board's background keeps a canvas of its own, of the view's size.
  const auto pages_made = [&rec] {
    int n = 0;
    for (const draw_record* r : rec.of("canvas_create"))
      n += r->args == std::vector<double>{1024, 512} ? 1 : 0;
    return n;
  };
  tutorial_msg* m = open_level(3);
  ASSERT_NE(m, nullptr);
  // Drawn in the panel's first frame already.
  ASSERT_EQ(pages_made(), 1);
  const canvas_id page = m->surf;
  EXPECT_TRUE(game.graphics().canvas_exists(page));

  // The picture sits 20 px in and halfway down; the text starts 40 px past it.
  const picture_def* pic = gfx::picture_info(m->sprite);
  ASSERT_NE(pic, nullptr);
  bool picture_drawn = false;
  for (const draw_record* r : rec.of("sprite"))
    if (r->pic == m->sprite && r->target == page) {
      picture_drawn = true;
      EXPECT_EQ(r->args[1], 20 + pic->width / 2.0);
      EXPECT_EQ(r->args[2], 200);
    }
  EXPECT_TRUE(picture_drawn);
  const draw_record* text = page_text();
  ASSERT_NE(text, nullptr);
  EXPECT_EQ(text->text, "message 169");
  EXPECT_EQ(text->args[0], 40 + pic->width);
  EXPECT_EQ(text->args[1], 20);
  EXPECT_EQ(text->state.h, halign::left);
  EXPECT_EQ(text->state.v, valign::top);
  // The panel shows as much of the page as it is wide, over its frame.
  game.run();
  const draw_record* shown = rec.last("canvas_draw_part");
  ASSERT_NE(shown, nullptr);
  EXPECT_EQ(shown->canvas, page);
  EXPECT_EQ(shown->args, (std::vector<double>{0, 0, m->width, 400, m->x, m->y}));

  rec.clear();
  game.run(3);
  EXPECT_EQ(rec.count("canvas_create"), 0);

  game.graphics().canvases_lost();
  rec.clear();
  game.run();
  EXPECT_EQ(pages_made(), 1);
  EXPECT_NE(m->surf, page);
  EXPECT_TRUE(game.graphics().canvas_exists(m->surf));
  ASSERT_NE(page_text(), nullptr);
  EXPECT_EQ(page_text()->text, "message 169");
}

TEST_F(tutorial_test, PageWithoutPictureStartsItsTextFortyInAndWrapsInsideThePanel) {
  glob(game.w()).mess[171] =
      "A long page of words that cannot fit on one line of the panel however wide the font "
      "draws them, so it has to be wrapped into several lines by the panel itself";
  tutorial_msg* m = open_level(5);
  ASSERT_NE(m, nullptr);
  m->sprite = no_picture;
  game.graphics().canvases_lost();
  recording_gfx& rec = *game.recording();
  rec.clear();
  game.run();
  const draw_record* text = page_text();
  ASSERT_NE(text, nullptr);
  EXPECT_EQ(text->args[0], 40);
  EXPECT_NE(text->text.find('#'), std::string::npos);
  draw_state s = text->state;
  rec.state() = s;
  for (std::string_view line : split_lines(text->text))
    EXPECT_LE(rec.text_width(line), 800 - 20 - 40) << line;
  // The panel's removal frees the page it drew.
  const canvas_id page = m->surf;
  m->destroy();
  EXPECT_FALSE(game.graphics().canvas_exists(page));
}

}  // namespace
}  // namespace vm::game::test_play
