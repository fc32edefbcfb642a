// The curtain, the countdown and the heart monitor around one attempt.
#include <gtest/gtest.h>

#include <cmath>
#include <set>

#include "attempt_fixture.h"
#include "platform/input.h"
#include "play/countdown.h"
#include "play/game_pause.h"
#include "play/menu_gear.h"
#include "play/tutorial_msg.h"
#include "startup/boot.h"
#include "ui/draw_kit.h"

namespace vm::game::test_play {
namespace {

// -- the curtain -----------------------------------------------------------------------------

TEST_F(attempt_test, OpeningCurtainSpeedsUpCarriesItsGearsAndHandsOver) {
  play_level(7);
  courtain* c = w().first<courtain>();
  ASSERT_NE(c, nullptr);
  EXPECT_EQ(c->direction_, 1);
  EXPECT_EQ(c->init, 0);
  EXPECT_EQ(w().count<menu_gear>(), 0);

  const double offsets[] = {20, 50, 90, 130};
  for (double expected : offsets) {
    game.run();
    ASSERT_TRUE(w().exists<courtain>());
    EXPECT_EQ(c->offset, expected);
  }
  EXPECT_EQ(c->init, 1);
  EXPECT_EQ(plays("snd_transition"), 1);

  // Each gear rides the half on its side of the scene's middle (683), just above the curtain.
  struct gear_case {
    double x, y, speed, size;
  };
  const gear_case gears[] = {{480, 30, -1, 0.9}, {155, 110, 1, 0.5}, {210, 530, -1, 0.8},
                             {870, 400, 1, 1.2}, {945, 60, -1, 0.7}, {1300, 400, -1, 0.5}};
  const auto made = w().each<menu_gear>();
  ASSERT_EQ(made.size(), 6u);
  for (std::size_t i = 0; i < 6; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(made[i]->orig_x, gears[i].x);
    EXPECT_EQ(made[i]->x, gears[i].x > 683 ? gears[i].x + 130 : gears[i].x - 130);
    EXPECT_EQ(made[i]->y, gears[i].y);
    EXPECT_EQ(made[i]->rotation_speed, gears[i].speed);
    EXPECT_EQ(made[i]->size, gears[i].size);
    EXPECT_LT(made[i]->depth, c->depth);
  }
  // In front of the HUD and the UI panels, behind the dialogs.
  EXPECT_LT(c->depth, -100);
  EXPECT_GT(c->depth, -1000);

  // The halves are drawn apart by the offset around the view's centre.
  recording_gfx& rec = *game.recording();
  rec.clear();
  game.run();
  const picture_id left = art_registry::get().picture("curtain_left");
  const picture_id right = art_registry::get().picture("curtain_right");
  bool saw_left = false, saw_right = false;
  for (const draw_record* r : rec.of("sprite")) {
    if (r->pic == left) {
      saw_left = true;
      EXPECT_EQ(r->args[1], 683 - 170);
      EXPECT_EQ(r->args[2], 384);
    }
    if (r->pic == right) {
      saw_right = true;
      EXPECT_EQ(r->args[1], 683 + 170);
    }
  }
  EXPECT_TRUE(saw_left && saw_right);

  // 90 + 40 x 17 = 770: the twentieth frame opens it fully, hands over and takes the gears.
  game.run(14);
  ASSERT_TRUE(w().exists<courtain>());
  EXPECT_EQ(c->offset, 730);
  EXPECT_FALSE(w().exists<countdown>(true));
  game.run();
  EXPECT_FALSE(w().exists<courtain>(true));
  EXPECT_EQ(w().count<menu_gear>(true), 0);
  EXPECT_EQ(w().count<countdown>(true), 1);
}

TEST_F(attempt_test, CurtainWithoutDirectionWaitsUndrawn) {
  empty_playground();
  courtain* c = w().create<courtain>(0, 0);
  game.run(5);
  EXPECT_EQ(c->offset, 0);
  EXPECT_EQ(c->init, 0);
  EXPECT_EQ(w().count<menu_gear>(), 0);
  const picture_id left = art_registry::get().picture("curtain_left");
  for (const draw_record* r : game.recording()->of("sprite")) EXPECT_NE(r->pic, left);
}

TEST_F(attempt_test, LevelsUpToFiveOpenOnTheTutorialOthersOnTheCountdown) {
  for (int level : {0, 3, 5, 6, 7, 9}) {
    SCOPED_TRACE(level);
    play_level(level);
    game.run(20);
    EXPECT_FALSE(w().exists<courtain>(true));
    const bool tutorial = level <= 5;
    EXPECT_EQ(w().count<tutorial_msg>(true), tutorial ? 1 : 0);
    EXPECT_EQ(w().count<countdown>(true), tutorial ? 0 : 1);
    // Both come with their top-left corner 150 left of the view's centre.
    if (tutorial) {
      EXPECT_EQ(w().first<tutorial_msg>()->y, 284);
    } else {
      const countdown* cd = w().first<countdown>();
      EXPECT_EQ(cd->xstart, 683 - 150);
      EXPECT_EQ(cd->y_obj, 284);
    }
  }
}

TEST_F(attempt_test, OpeningCurtainNeverMakesASecondPanel) {
  // Whichever panel is up already, the curtain goes on opening and makes none of its own.
  for (bool tutorial_up : {false, true}) {
    SCOPED_TRACE(tutorial_up);
    play_level(tutorial_up ? 2 : 8);
    game.run(19);
    if (tutorial_up) {
      w().create<tutorial_msg>(533, 284);
    } else {
      w().create<countdown>(533, 284);
    }
    game.run(3);
    const courtain* c = w().first<courtain>();
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->offset, 850);
    EXPECT_EQ(w().count<countdown>(true) + w().count<tutorial_msg>(true), 1);
  }
}

TEST_F(attempt_test, ReturnToMenuClosesTheCurtainThenChangesScene) {
  set_particles(w());
  play_level(7);
  game.run(30);
  glob(game.w()).parts_system->burst(glob(game.w()).particle1, 600, 300, 10);
  ASSERT_GT(w().particles().count(), 0u);
  const int sounds_before = plays("snd_transition");

  return_to_menu(w());
  EXPECT_EQ(w().particles().count(), 0u);
  courtain* c = w().last<courtain>();
  ASSERT_NE(c, nullptr);
  EXPECT_EQ(c->direction_, -1);

  // 768 - 20 - 30 - 40 x 18 = -42: shut after 21 frames.
  game.run();
  EXPECT_EQ(c->offset, 748);
  EXPECT_EQ(w().count<menu_gear>(), 6);
  // One transition sound for the closing, not one from each of the two that ask for it.
  EXPECT_EQ(plays("snd_transition"), sounds_before + 1);
  game.run(19);
  EXPECT_EQ(c->offset, -2);
  EXPECT_EQ(w().scene_name(), "playground");
  game.run();
  EXPECT_EQ(w().scene_name(), "menu");
  EXPECT_FALSE(w().exists<courtain>(true));
  EXPECT_EQ(w().count<menu_gear>(true), 0);
}

TEST_F(attempt_test, OneLifeLessReturnsToTheLevelSelector) {
  glob(game.w()).initial_menu = 0;
  one_life_less(game.w());
  EXPECT_EQ(glob(game.w()).initial_menu, 3);
}

// -- the countdown -----------------------------------------------------------------------------

TEST_F(attempt_test, CountdownRisesCountsThreeTwoOneAndMakesPlayLive) {
  play_level(7);
  game.run(19);
  ctrl()->go_live();  // whatever came before, the countdown holds play still
  game.run();
  countdown* cd = w().first<countdown>();
  ASSERT_NE(cd, nullptr);
  EXPECT_EQ(ctrl()->active, 0);
  EXPECT_EQ(cd->y, 768);
  EXPECT_EQ(cd->width, 300);
  EXPECT_EQ(cd->height, 200);
  EXPECT_EQ(cd->title, "message 1");

  std::vector<double> digits;
  std::set<entity_id> seen;
  auto collect = [&] {
    for (countdown_number* n : w().each<countdown_number>())
      if (seen.insert(n->id()).second) digits.push_back(n->number);
  };
  // 768 - 25 x 20 passes 284 on the twentieth frame: it snaps there and shows the 3.
  game.run(19);
  collect();
  EXPECT_EQ(cd->y, 768 - 25 * 19);
  EXPECT_TRUE(digits.empty());
  game.run();
  collect();
  EXPECT_EQ(cd->y, 284);
  EXPECT_EQ(digits, (std::vector<double>{3}));
  const countdown_number* three = w().first<countdown_number>();
  EXPECT_EQ(three->xstart, cd->x + 150);
  EXPECT_EQ(three->ystart, 284 + 125);

  const entity_id panel = cd->id();
  for (int second = 1; second <= 3; ++second) {
    game.run(59);
    collect();
    EXPECT_EQ(int(digits.size()), second);
    EXPECT_EQ(ctrl()->active, 0);
    ASSERT_TRUE(w().exists(panel));
    EXPECT_EQ(cd->secs, 4 - second);
    game.run();
    collect();
  }
  // The 0 appears in the frame in which play goes live, and the panel goes.
  EXPECT_EQ(digits, (std::vector<double>{3, 2, 1, 0}));
  EXPECT_EQ(ctrl()->active, 1);
  EXPECT_FALSE(w().exists<countdown>(true));
  EXPECT_EQ(plays("snd_countdown"), 4);
}

TEST_F(attempt_test, LeavingTheGameBeforePlayIsLivePausesItTheMomentItGoesLive) {
  enum class away { curtain, tutorial, countdown };
  struct away_case {
    away when;
    int level;
  };
  const away_case cases[] = {{away::curtain, 7}, {away::tutorial, 0}, {away::countdown, 7}};
  for (const away_case& c : cases) {
    SCOPED_TRACE(int(c.when));
    play_level(c.level);
    game.run(1);
    if (c.when == away::tutorial) {
      ASSERT_TRUE(game.run_until([&] { return w().exists<tutorial_msg>(); }, 60));
    } else if (c.when == away::countdown) {
      ASSERT_TRUE(game.run_until([&] { return w().exists<countdown>(); }, 60));
    }
    input_event ev;
    ev.kind = input_kind::app_paused;
    w().queue_input(ev);
    game.run(1);
    ASSERT_FALSE(game_pause_exists(w()));  // nothing to pause yet
    // The tutorial's pages are ticked through; the game is still reported in the background.
    bool paused = false;
    for (int f = 0; f < 900 && !paused; ++f) {
      if (const tutorial_msg* m = w().first<tutorial_msg>()) {
        if (const entity* tick = w().find(m->my_tick); tick && f % 20 == 0)
          game.tap(tick->x, tick->y);
      }
      game.run(1);
      ASSERT_EQ(ctrl()->active, 0) << "live while the player is away, frame " << f;
      paused = game_pause_exists(w());
    }
    EXPECT_TRUE(paused);
    EXPECT_EQ(ctrl()->time, 120);
    EXPECT_FALSE(w().exists<countdown>(true));
    ev.kind = input_kind::app_resumed;
    w().queue_input(ev);
  }
}

TEST_F(attempt_test, CountdownDigitSwellsAndFadesOutInTwentyFrames) {
  empty_playground();
  countdown_number* n = w().create<countdown_number>(600, 400);
  n->number = 2;
  EXPECT_EQ(n->alpha, 0.5);
  const entity_id id = n->id();
  recording_gfx& rec = *game.recording();
  for (int frame = 1; frame <= 19; ++frame) {
    rec.clear();
    game.run();
    ASSERT_TRUE(w().exists(id)) << frame;
    EXPECT_NEAR(n->alpha, 0.5 - 0.025 * frame, 1e-9);
    const draw_record* t = rec.last("text_transformed");
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->text, "2");
    const double scale = 1 + 3 / n->alpha;
    EXPECT_NEAR(t->args[2], scale, 1e-9);
    EXPECT_NEAR(t->args[3], scale, 1e-9);
    EXPECT_EQ(t->args[0], 600);
    EXPECT_EQ(t->state.h, halign::center);
    EXPECT_EQ(t->state.blend, blend_mode::additive);
    EXPECT_NEAR(t->state.alpha, n->alpha, 1e-9);
    EXPECT_TRUE(t->state.col == c_cyan);
  }
  game.run();
  EXPECT_FALSE(w().exists(id));
}

// -- the heart monitor -----------------------------------------------------------------------

// A controller and nothing else, so the clock holds still at what a test sets.
class bare_controller final : public board_controller {};

class heart_test : public attempt_test {
 protected:
  board_controller* c = nullptr;
  std::set<entity_id> seen;

  void SetUp() override {
    attempt_test::SetUp();
    empty_playground();
    c = w().create<bare_controller>(0, 0);
    w().create<guiheart>(0, 0);
  }
  // Frames (counted from now, 1 first) in which a new pulse appeared.
  std::vector<int> pulse_frames(int frames) {
    std::vector<int> out;
    for (int f = 1; f <= frames; ++f) {
      game.run();
      for (heartbeat* h : w().each<heartbeat>(true))
        if (seen.insert(h->id()).second) out.push_back(f);
    }
    return out;
  }
};

TEST_F(heart_test, PulsesQuickenAsTimeRunsDownToHalfASecond) {
  struct beat_case {
    double time;
    int interval;
  };
  // The threshold is time / 2, not below 30; a pulse comes one frame after it is exceeded.
  const beat_case cases[] = {{120, 61}, {90, 46}, {70, 36}, {61, 31}, {60, 31}, {30, 31}, {1, 31}};
  for (const beat_case& bc : cases) {
    SCOPED_TRACE(bc.time);
    for (entity* e : w().each<heartbeat>(true)) e->destroy();
    w().first<guiheart>()->cycles = 0;
    c->time = bc.time;
    const std::vector<int> f = pulse_frames(3 * bc.interval);
    ASSERT_EQ(f.size(), 3u);
    EXPECT_EQ(f[0], bc.interval);
    EXPECT_EQ(f[1] - f[0], bc.interval);
    EXPECT_EQ(f[2] - f[1], bc.interval);
  }
}

TEST_F(heart_test, TimeOutFlattensTheMonitor) {
  c->time = 10;
  ASSERT_FALSE(pulse_frames(40).empty());
  c->time = 0;
  EXPECT_TRUE(pulse_frames(300).empty());
  EXPECT_EQ(w().first<guiheart>()->my_time, 0);
  // The pulses already running finish and go.
  EXPECT_FALSE(w().exists<heartbeat>(true));
}

TEST_F(heart_test, PulsesGoOnAfterAWinAtTheQuickestRate) {
  c->time = 100;
  pulse_frames(10);
  c->connected = 1;
  // The tally drains the clock after a win; the monitor keeps the time it last saw.
  c->time = 0;
  const std::vector<int> f = pulse_frames(200);
  EXPECT_EQ(w().first<guiheart>()->my_time, 100);
  ASSERT_GE(f.size(), 3u);
  EXPECT_EQ(f[2] - f[1], 31);
}

TEST_F(heart_test, PulseHurriesOverTheSpikesAndLeavesSeventeenFramesAfterTheEnd) {
  const path& p = heartbeat_path(w());
  heartbeat* h = w().create<heartbeat>(0, 0);
  EXPECT_EQ(h->x, p.points().front().x);
  EXPECT_EQ(h->y, heartbeat_baseline);
  EXPECT_GT(h->depth, -10);  // behind the HUD frame, seen through its slot
  const entity_id id = h->id();
  double last_x = h->x;
  double last_pos = h->path_position;
  int frames = 0, fast = 0, slow = 0;
  while (h->path_ended == 0 && frames < 1000) {
    const bool flat = h->y == heartbeat_baseline;
    game.run();
    ++frames;
    if (h->path_ended == 1) break;
    const double moved = (h->path_position - last_pos) * p.length();
    EXPECT_NEAR(moved, flat ? 7 : 14, 1e-6) << "frame " << frames;
    (flat ? slow : fast) += 1;
    EXPECT_GE(h->x, last_x);
    last_x = h->x;
    last_pos = h->path_position;
  }
  ASSERT_EQ(h->path_ended, 1);
  EXPECT_GT(fast, 0);
  EXPECT_GT(slow, 0);
  EXPECT_EQ(h->x, p.points().back().x);
  EXPECT_EQ(h->y, heartbeat_baseline);
  // The trail lives on for the end frame and 16 more, drawing in behind the pulse.
  EXPECT_GT(h->ribbon().size(), 2u);
  game.run(15);
  ASSERT_TRUE(w().exists(id));
  EXPECT_LT(h->ribbon().size(), 2u);
  game.run();
  EXPECT_FALSE(w().exists(id));
}

TEST_F(heart_test, PulseRibbonIsGreenSeventyPercentOfThePulseWide) {
  const picture_def* pulse = gfx::picture_info(art_registry::get().picture("heartbeat_pulse"));
  ASSERT_NE(pulse, nullptr);
  w().create<heartbeat>(0, 0);
  recording_gfx& rec = *game.recording();
  game.run(3);
  rec.clear();
  game.run();
  const draw_record* strip = rec.last("primitive");
  ASSERT_NE(strip, nullptr);
  ASSERT_GE(strip->vertices.size(), 4u);
  const std::size_t n = strip->vertices.size();
  const auto& a = strip->vertices[n - 2];
  const auto& b = strip->vertices[n - 1];
  EXPECT_NEAR(std::hypot(a.x - b.x, a.y - b.y), std::floor(pulse->width * 0.7), 1e-6);
  EXPECT_TRUE(a.col == c_green);
  EXPECT_NEAR(a.alpha, 0.6, 1e-9);
  EXPECT_EQ(strip->state.blend, blend_mode::additive);
}

TEST(heartbeat_path_test, FlatStretchesOnTheBaselineWithSpikesAndTheBootsShiftPerWorld) {
  world booted(services{}), other(services{});
  const path& p = heartbeat_path(booted);
  ASSERT_GE(p.size(), 3u);
  EXPECT_EQ(p.points().front().y, heartbeat_baseline);
  EXPECT_EQ(p.points().back().y, heartbeat_baseline);
  int flat = 0, spikes = 0;
  for (std::size_t i = 1; i < p.size(); ++i) {
    const point a = p.points()[i - 1], b = p.points()[i];
    EXPECT_GT(b.x, a.x);
    if (a.y == heartbeat_baseline && b.y == heartbeat_baseline) ++flat;
    if (b.y < heartbeat_baseline - 5) ++spikes;
  }
  EXPECT_GE(flat, 3);
  EXPECT_GE(spikes, 3);

  const std::vector<point> before = p.points();
  boot_state(booted).heartbeat_shift = 171;
  heartbeat_path(booted);
  boot_state(booted).heartbeat_shift = 171;  // a second boot of the same world
  ASSERT_EQ(&heartbeat_path(booted), &p);
  ASSERT_EQ(p.size(), before.size());
  for (std::size_t i = 0; i < before.size(); ++i) {
    EXPECT_EQ(p.points()[i].x, before[i].x + 171);
    EXPECT_EQ(p.points()[i].y, before[i].y);
  }
  // A world that was not booted keeps the narrow layout's trace.
  const path& narrow = heartbeat_path(other);
  ASSERT_EQ(narrow.size(), before.size());
  for (std::size_t i = 0; i < before.size(); ++i) EXPECT_EQ(narrow.points()[i].x, before[i].x);
}

}  // namespace
}  // namespace vm::game::test_play
