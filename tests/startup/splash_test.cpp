// The splash makes the title's music and pictures while it stands, and waits for them, but not
// for ever: work that fails or hangs is left to the menu.
#include "startup/splash.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "art/menu_art.h"
#include "game/setup.h"
#include "harness/test_game.h"
#include "platform/headless/headless_kit.h"
#include "platform/log.h"

namespace vm::game {
namespace {

// The splash is made at the end of the first frame; its three seconds end in frame 181.
constexpr int splash_ends = 1 + 3 * 60;

bool logged_containing(const std::string& part) {
  const auto& lines = log_captured();
  return std::any_of(lines.begin(), lines.end(),
                     [&](const std::string& l) { return l.find(part) != std::string::npos; });
}

// Title pictures this back-end would still paint itself.
int pictures_wanted(const gfx& g) {
  int n = 0;
  for (const char* name : art::title_pictures)
    n += g.wants_picture(art_registry::get().picture(name)) ? 1 : 0;
  return n;
}

TEST(splash, the_title_music_and_pictures_are_made_while_it_stands) {
  // Drawn every frame, as in a window, so the back-end wants every picture it has not made.
  test::test_game game{test::pixels::real};
  game.graphics().skip_unseen_frames(false);
  setup_game(game.w());
  game.run(1);
  ASSERT_EQ(game.w().scene_name(), "splash");
  EXPECT_EQ(pictures_wanted(game.graphics()), int(art::title_pictures.size()));
  game.run(60);
  const splash* s = game.w().first<splash>();
  ASSERT_NE(s, nullptr);
  EXPECT_FALSE(s->preparing());
  EXPECT_EQ(pictures_wanted(game.graphics()), 0);
  EXPECT_TRUE(art_registry::get().has_samples(art_registry::get().sound(art::title_music)));
  // Ready long before the three seconds are up, the menu comes on time.
  game.run(splash_ends - 61 - 1);
  EXPECT_EQ(game.w().scene_name(), "splash");
  game.run(1);
  EXPECT_EQ(game.w().scene_name(), "menu");
}

// A job service whose work finishes, or fails, in a frame the test chooses, or never.
class scripted_jobs final : public jobs {
 public:
  int settle_in = -1;  // the frame whose poll settles what is waiting; -1 never
  bool fail = false;
  int cancelled = 0;

  job_id submit(const std::string& kind, job_work work) override {
    waiting_.push_back({next_id_, kind, std::move(work)});
    return next_id_++;
  }
  void cancel(const std::string& kind) override {
    cancelled += int(std::erase_if(waiting_, [&](const request& r) { return r.kind == kind; }));
  }
  std::vector<job_reply> poll() override {
    std::vector<job_reply> out;
    if (++frame_ != settle_in) return out;
    for (request& r : waiting_) {
      if (fail) {
        out.push_back({r.id, -1, {}});
        continue;
      }
      const std::stop_source stop;
      slice_outcome o;
      do {
        o = run_slice(r.work, r.id, stop.get_token());
      } while (!o.finished);
      out.push_back(std::move(o.reply));
    }
    waiting_.clear();
    return out;
  }
  int pending() const override { return int(waiting_.size()); }

 private:
  struct request {
    job_id id;
    std::string kind;
    job_work work;
  };
  std::deque<request> waiting_;
  job_id next_id_ = 1;
  int frame_ = 0;
};

struct outcome_case {
  const char* name;
  int settle_in;
  bool fail;
  int menu_after;    // the frame at whose end the menu starts
  const char* log;   // part of the line that says the menu makes them; "" for none
  int left_to_menu;  // title pictures the menu's first frame still has to paint
};

void PrintTo(const outcome_case& c, std::ostream* os) { *os << c.name; }

class splash_outcome : public ::testing::TestWithParam<outcome_case> {};

TEST_P(splash_outcome, the_menu_comes_once_the_work_is_settled_or_given_up) {
  const outcome_case& c = GetParam();
  log_to_stderr(false);
  log_capture(true);
  log_clear_captured();
  temp_folder saves;
  headless_kit kit{pixels::real};
  kit.graphics().skip_unseen_frames(false);
  scripted_jobs work;
  work.settle_in = c.settle_in;
  work.fail = c.fail;
  services svc = kit.svc();
  svc.work = &work;
  {
    world w(svc, 1);
    w.places.data_dir = VM_TEST_DATA_DIR;
    w.places.save_dir = w.places.working_dir = saves.path();
    setup_game(w);
    int menu_after = -1;
    for (int frame = 1; frame <= splash_ends + splash::longest_wait + 10 && menu_after < 0;
         ++frame) {
      w.frame();
      kit.end_frame();
      if (w.scene_name() == "menu") menu_after = frame;
    }
    EXPECT_EQ(menu_after, c.menu_after);
    EXPECT_EQ(pictures_wanted(kit.graphics()), c.left_to_menu);
    if (*c.log)
      EXPECT_TRUE(logged_containing(c.log)) << c.log;
    else
      EXPECT_FALSE(logged_containing("the menu makes them"));
    // Whatever was left, the menu's first frame makes: none is wanted after it.
    w.frame();
    EXPECT_EQ(pictures_wanted(kit.graphics()), 0);
  }
  log_capture(false);
  log_clear_captured();
}

INSTANTIATE_TEST_SUITE_P(
    splash, splash_outcome,
    ::testing::Values(outcome_case{"done_early", 30, false, splash_ends, "", 0},
                      outcome_case{"done_late", splash_ends + 40, false, splash_ends + 40, "", 0},
                      outcome_case{"failed", 30, true, splash_ends,
                                   "could not be made during the splash",
                                   int(art::title_pictures.size())},
                      outcome_case{"never_done", -1, false, splash_ends + splash::longest_wait - 1,
                                   "not ready after the splash", int(art::title_pictures.size())}),
    [](const ::testing::TestParamInfo<outcome_case>& i) { return std::string(i.param.name); });

}  // namespace
}  // namespace vm::game
