// The runtime's frame: handler order, creation and removal, timers, suspension, scenes, paths.
#include "platform/world.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/gfx.h"
#include "test_world.h"

namespace vm {
namespace {

using test::test_world;

// Shared by all tracers, so that the order between entities shows. Creating a tracer also writes
// to it, which is why tests clear it just before the frames they check.
std::vector<std::string> trace;

// Writes every handler it receives into the trace.
class tracer final : public entity {
 public:
  explicit tracer(std::string name = "t") : name_(std::move(name)) {
    // The box is centred on the entity and 20 wide: a tracer at (100, 100) is hit from about 90 to
    // 110 on both axes.
    use_hit_box = true;
    hit_box = {-10, -10, 20, 20};
  }
  void create() override { note("create"); }
  void step() override { note("step"); }
  void timer(int n) override { note("timer" + std::to_string(n)); }
  void draw(gfx&) override { note("draw"); }
  void draw_gui(gfx&) override { note("draw_gui"); }
  void press() override { note("press"); }
  void release() override { note("release"); }
  void global_press() override { note("global_press"); }
  void global_release() override { note("global_release"); }
  void key(int code) override { note("key" + std::to_string(code)); }
  void async(const async_event& ev) override { note("async" + std::to_string(ev.id)); }
  void path_end() override { note("path_end"); }
  void removed() override { note("removed"); }

 private:
  // Entries read name:event, so a test can look for one entity, one event or both.
  void note(const std::string& what) { trace.push_back(name_ + ":" + what); }
  std::string name_;
};

class world_test : public ::testing::Test {
 protected:
  void SetUp() override {
    trace.clear();
    scene s;
    s.name = "boot";
    game.w().add_scene(s);
    s.name = "menu";
    game.w().add_scene(s);
    game.w().start_scene("boot");
  }
  test_world game;
};

TEST_F(world_test, one_frame_runs_async_timers_input_step_paths_draw_in_that_order) {
  // The path is 10 long and is walked at 20 a frame, so its end event falls in the one frame that
  // is run.
  path line({{0, 0}, {10, 0}});
  auto* t = game.w().create<tracer>(100, 100);
  // A count of 1 fires in the very next frame.
  t->timers[3] = 1;
  t->path_start(line, 20, path_end_action::stop, false);
  async_event ev;
  ev.id = 7;
  game.w().queue_async(ev);
  game.press(100, 100);
  game.key(27);
  // Drops the create entry, leaving only what the frame itself causes.
  trace.clear();
  game.run(1);
  const std::vector<std::string> want{"t:async7",   "t:timer3", "t:global_press",
                                      "t:press",    "t:key27",  "t:step",
                                      "t:path_end", "t:draw",   "t:draw_gui"};
  EXPECT_EQ(trace, want);
}

TEST_F(world_test, draw_runs_once_a_frame_by_depth_then_screen_space) {
  // Created in an order that differs from their depths, so drawing in creation order would fail.
  // The greatest depth is drawn first and the lowest ends up on top.
  auto* back = game.w().create<tracer>(0, 0, "back");
  auto* front = game.w().create<tracer>(0, 0, "front");
  auto* mid = game.w().create<tracer>(0, 0, "mid");
  back->depth = 10;
  front->depth = -5;
  mid->depth = 0;
  trace.clear();
  game.run(1);
  std::vector<std::string> draws;
  for (const auto& s : trace)
    if (s.find(":draw") != std::string::npos) draws.push_back(s);
  // The screen-space pass starts only after every entity has drawn in the scene, and goes by depth
  // as well.
  const std::vector<std::string> want{"back:draw",     "mid:draw",     "front:draw",
                                      "back:draw_gui", "mid:draw_gui", "front:draw_gui"};
  EXPECT_EQ(draws, want);
}

// Creates a child in its step and removes a sibling in its first step.
class spawner final : public entity {
 public:
  entity_id victim = no_entity;
  entity_id child = no_entity;
  void step() override {
    // The id guards against a second child: without it every step would create another.
    if (child == no_entity) child = w().create<tracer>(0, 0, "child")->id();
    w().remove(victim);
    victim = no_entity;
  }
};

TEST_F(world_test, creation_is_immediate_and_removal_stops_events_at_once) {
  // The spawner has to be created before the victim, so that its step comes first and can remove
  // the victim before that one steps.
  auto* s = game.w().create<spawner>(0, 0);
  auto* v = game.w().create<tracer>(0, 0, "victim");
  // The id is saved now because the pointer must not be used once the victim is removed.
  const entity_id vid = v->id();
  s->victim = vid;
  trace.clear();
  game.run(1);
  // The child ran its create at once but steps from the next frame; the
  // victim was removed before its own step.
  EXPECT_EQ(trace.front(), "child:create");
  EXPECT_EQ(std::count(trace.begin(), trace.end(), "child:step"), 0);
  EXPECT_EQ(std::count(trace.begin(), trace.end(), "victim:step"), 0);
  EXPECT_EQ(std::count(trace.begin(), trace.end(), "victim:removed"), 1);
  EXPECT_EQ(game.w().find(vid), nullptr);
  EXPECT_FALSE(game.w().exists(vid));
  game.run(1);
  // One step over two frames: none in the frame that created the child, one in the next.
  EXPECT_EQ(std::count(trace.begin(), trace.end(), "child:step"), 1);
}

TEST_F(world_test, ids_are_above_zero_and_never_reused) {
  std::vector<entity_id> ids;
  for (int i = 0; i < 5; ++i) {
    auto* e = game.w().create<tracer>(0, 0);
    ids.push_back(e->id());
    e->destroy();
    // A whole frame passes after each removal, giving the world its chance to let the old entity
    // go; even then the next id must be higher.
    game.run(1);
  }
  for (std::size_t i = 0; i < ids.size(); ++i) {
    EXPECT_GT(ids[i], 0);
    if (i) {
      EXPECT_GT(ids[i], ids[i - 1]);
    }
  }
  // Neither the no_entity mark nor 0 ever finds an entity, so both can stand for nobody.
  EXPECT_EQ(game.w().find(no_entity), nullptr);
  EXPECT_EQ(game.w().find(0), nullptr);
}

// Empty kinds, there only to be told apart by type: a query for the base must also find the
// derived one, and never the unrelated one.
class base_kind : public entity {};
class derived_kind final : public base_kind {};
class other_kind final : public entity {};

TEST_F(world_test, queries_by_kind_include_derived_kinds_and_skip_suspended_ones) {
  auto* a = game.w().create<base_kind>(0, 0);
  auto* b = game.w().create<derived_kind>(500, 0);
  game.w().create<other_kind>(0, 0);
  EXPECT_EQ(game.w().count<base_kind>(), 2);
  EXPECT_EQ(game.w().first<base_kind>(), a);
  // The unrelated entity was created after b, yet the last of this kind is still b.
  EXPECT_EQ(game.w().last<base_kind>(), b);
  EXPECT_EQ(game.w().count<derived_kind>(), 1);
  game.w().suspend(b->id());
  EXPECT_EQ(game.w().count<base_kind>(), 1);
  // Passing true counts suspended entities too.
  EXPECT_EQ(game.w().count<base_kind>(true), 2);
  EXPECT_EQ(game.w().get<derived_kind>(b->id()), b);  // found by id while suspended
  a->destroy();
  // Both reasons for not counting apply at once: a was destroyed, with no frame run since, and b
  // still exists but is suspended.
  EXPECT_FALSE(game.w().exists<base_kind>());
}

TEST_F(world_test, timers_fire_after_their_count_of_frames_and_once) {
  auto* t = game.w().create<tracer>(0, 0);
  t->timers[0] = 3;
  t->timers[11] = 1;
  trace.clear();
  std::vector<int> fired_at;
  for (int f = 1; f <= 5; ++f) {
    // Cleared before each frame, so an entry found afterwards belongs to frame f.
    trace.clear();
    game.run(1);
    for (const auto& s : trace)
      if (s == "t:timer0") fired_at.push_back(f);
    if (f == 1) {
      EXPECT_NE(std::find(trace.begin(), trace.end(), "t:timer11"), trace.end());
    }
  }
  EXPECT_EQ(fired_at, std::vector<int>{3});
  // A timer that has fired rests at -1, which means off; it does not start over.
  EXPECT_EQ(t->timers[0], -1);
}

TEST_F(world_test, suspension_by_rectangle_stops_events_drawing_and_timers) {
  auto* in = game.w().create<tracer>(100, 100, "in");
  auto* out = game.w().create<tracer>(900, 100, "out");
  in->timers[0] = 1;
  // The rectangle spans x from 0 to 500, so it takes in the entity at 100 and leaves out the one
  // at 900.
  game.w().suspend_region({0, 0, 500, 768});
  EXPECT_TRUE(in->suspended());
  EXPECT_FALSE(out->suspended());
  trace.clear();
  // Aimed straight at the suspended entity, to show that input does not reach it either.
  game.press(100, 100);
  game.run(3);
  // The search from position 0 finds only a prefix, so this fails for any entry written by the
  // suspended entity.
  for (const auto& s : trace) EXPECT_NE(s.rfind("in:", 0), 0u) << s;
  EXPECT_EQ(in->timers[0], 1);  // waits while suspended
  game.w().resume_region({0, 0, 500, 768});
  trace.clear();
  // The count of 1 was kept through the three suspended frames, so the timer fires in the first
  // frame after resuming.
  game.run(1);
  EXPECT_NE(std::find(trace.begin(), trace.end(), "in:timer0"), trace.end());
  // Suspending everything outside a rectangle.
  game.w().suspend_region({0, 0, 500, 768}, false);
  EXPECT_FALSE(in->suspended());
  EXPECT_TRUE(out->suspended());
}

TEST_F(world_test, scene_change_after_the_frame_keeps_persistent_entities) {
  auto* keep = game.w().create<tracer>(0, 0, "keep");
  keep->persistent = true;
  auto* gone = game.w().create<tracer>(0, 0, "gone");
  // The start function runs after this entity has been removed, so it may hold only the id and not
  // the pointer.
  const entity_id gone_id = gone->id();
  int started = 0;
  // Runs when the scene begins, not when it is asked for. It captures the test's locals by
  // reference, which is fine because the change happens within the run below.
  game.w().find_scene("menu")->start = [&](world& w) {
    ++started;
    EXPECT_FALSE(w.exists(gone_id));  // the old scene is cleared first
    w.create<tracer>(0, 0, "fresh");
  };
  // Set on the stored scene before it starts; the last check sees the drawing target take this
  // width.
  game.w().find_scene("menu")->width = 1024;
  game.w().find_scene("menu")->view0.w = 1024;
  // Only asks for the change. The current frame is finished first, so the old scene's entities
  // still get their step.
  game.w().goto_scene("menu");
  EXPECT_EQ(game.w().scene_name(), "boot");  // not yet
  trace.clear();
  game.run(1);
  EXPECT_EQ(game.w().scene_name(), "menu");
  EXPECT_EQ(started, 1);
  EXPECT_NE(std::find(trace.begin(), trace.end(), "gone:step"),
            trace.end());  // the frame ran whole
  EXPECT_NE(std::find(trace.begin(), trace.end(), "gone:removed"), trace.end());
  EXPECT_EQ(std::find(trace.begin(), trace.end(), "keep:removed"), trace.end());
  EXPECT_TRUE(game.w().exists(keep->id()));
  EXPECT_EQ(game.graphics().target_width(), 1024);
}

TEST_F(world_test, press_and_release_reach_only_the_entity_under_the_pointer) {
  auto* a = game.w().create<tracer>(100, 100, "a");
  game.w().create<tracer>(300, 100, "b");
  // A screen point has the view's corner added to it: screen (50, 100) is scene (100, 100), on a,
  // and screen (250, 100) is scene (300, 100), on b.
  game.w().current_view().x = 50;  // the pointer goes through the view
  trace.clear();
  game.press(50, 0);  // scene (100, 0): above a
  game.run(1);
  EXPECT_EQ(std::find(trace.begin(), trace.end(), "a:press"), trace.end());
  trace.clear();
  game.press(50, 100);
  // Both inputs fall in one frame. The release goes to the entity under the pointer at that
  // moment, not to the one that was pressed, while the global release reaches everyone.
  game.release(250, 100);
  game.run(1);
  EXPECT_NE(std::find(trace.begin(), trace.end(), "a:press"), trace.end());
  EXPECT_NE(std::find(trace.begin(), trace.end(), "b:release"), trace.end());
  EXPECT_EQ(std::find(trace.begin(), trace.end(), "a:release"), trace.end());
  EXPECT_NE(std::find(trace.begin(), trace.end(), "a:global_release"), trace.end());
  // The pointer keeps both places: x in the scene, gui_x on the screen without the view.
  EXPECT_DOUBLE_EQ(game.w().pointer().x, 300);
  EXPECT_DOUBLE_EQ(game.w().pointer().gui_x, 250);
  EXPECT_TRUE(game.w().pointer().released);
  EXPECT_FALSE(game.w().pointer().held);
  (void)a;
}

TEST_F(world_test, paths_run_forwards_and_backwards_to_their_end_event) {
  path p({{0, 0}, {30, 0}, {30, 40}});  // 70 long
  auto* fwd = game.w().create<tracer>(0, 0, "fwd");
  auto* back = game.w().create<tracer>(0, 0, "back");
  fwd->path_start(p, 10, path_end_action::stop, true);
  // A negative speed walks the path from its far end, and the entity is put there at once, before
  // any frame runs.
  back->path_start(p, -20, path_end_action::stop, true);
  EXPECT_DOUBLE_EQ(back->x, 30);
  EXPECT_DOUBLE_EQ(back->y, 40);
  // After three frames the forward one is 30 along, right at the corner. The backward one has done
  // 60 of 70, which leaves it 10 from the start on the first leg.
  game.run(3);
  EXPECT_NEAR(fwd->x, 30, 1e-9);
  EXPECT_NEAR(fwd->y, 0, 1e-9);
  EXPECT_TRUE(back->on_path());
  EXPECT_NEAR(back->x, 10, 1e-9);
  EXPECT_NEAR(back->y, 0, 1e-9);
  trace.clear();
  game.run(1);  // the backward one runs out of path in its fourth frame
  EXPECT_EQ(std::count(trace.begin(), trace.end(), "back:path_end"), 1);
  EXPECT_EQ(std::count(trace.begin(), trace.end(), "fwd:path_end"), 0);
  // Its fourth step would reach 80, past the 70 there are, so it stops exactly on the path's first
  // point.
  EXPECT_NEAR(back->x, 0, 1e-9);
  EXPECT_NEAR(fwd->x, 30, 1e-9);
  EXPECT_NEAR(fwd->y, 10, 1e-9);  // 40 along: on the second leg
  trace.clear();
  // Frames five to seven take the forward one from 40 to 70, the exact length, and reaching the
  // end counts as ending.
  game.run(3);
  EXPECT_EQ(std::count(trace.begin(), trace.end(), "fwd:path_end"), 1);
  EXPECT_NEAR(fwd->y, 40, 1e-9);
  EXPECT_FALSE(fwd->on_path());
  trace.clear();
  game.run(2);
  EXPECT_EQ(std::count(trace.begin(), trace.end(), "fwd:path_end"), 0);  // stopped for good
  EXPECT_EQ(std::count(trace.begin(), trace.end(), "back:path_end"), 0);
}

TEST_F(world_test, a_relative_path_starts_where_the_entity_stands) {
  path p({{0, 0}, {100, 0}});
  auto* t = game.w().create<tracer>(500, 300);
  // The last argument decides what the points mean: true takes them as scene positions, false as
  // offsets from where the entity stands. Two frames of 25 lead from 500 to 550.
  t->path_start(p, 25, path_end_action::stop, false);
  game.run(2);
  EXPECT_NEAR(t->x, 550, 1e-9);
  EXPECT_NEAR(t->y, 300, 1e-9);
}

TEST_F(world_test, a_yes_no_question_takes_the_input_and_answers_by_event) {
  auto* t = game.w().create<tracer>(683, 384);  // under the dialog
  const int id = game.w().ask_yes_no("Delete the level?");
  // The question is open as soon as it is asked, without a frame in between.
  ASSERT_NE(game.w().prompt(), nullptr);
  trace.clear();
  game.key(key_back);  // the back key answers no
  game.run(2);
  // The key is spent on the dialog and never reaches the entity; only the answer does, as an event
  // carrying the question's id.
  EXPECT_EQ(std::find(trace.begin(), trace.end(), "t:key8"), trace.end());
  EXPECT_NE(std::find(trace.begin(), trace.end(), "t:async" + std::to_string(id)), trace.end());
  EXPECT_EQ(game.w().prompt(), nullptr);
  (void)t;
}

// Remembers the answers it is sent.
class listener final : public entity {
 public:
  std::vector<async_event> got;
  void async(const async_event& ev) override { got.push_back(ev); }
};

TEST_F(world_test, a_withdrawn_message_closes_or_leaves_the_queue_and_nothing_else_moves) {
  auto* l = game.w().create<listener>(0, 0);
  // One prompt shows at a time, so the question opens and the two messages wait behind it in the
  // order they were asked.
  const int question = game.w().ask_yes_no("Delete the level?");
  const int first = game.w().show_message("first");
  const int second = game.w().show_message("second");
  game.w().withdraw_message(question);  // not a message: it stays
  game.w().withdraw_message(first);     // still queued: it never shows
  ASSERT_NE(game.w().prompt(), nullptr);
  EXPECT_EQ(game.w().prompt()->id, question);
  // Answers the question with no. The next in the queue would have been the first message, but it
  // was withdrawn, so the second one shows.
  game.key(key_back);
  game.run(1);
  ASSERT_NE(game.w().prompt(), nullptr);
  EXPECT_EQ(game.w().prompt()->id, second);
  game.w().withdraw_message(second);  // shown: it closes as if its OK were pressed
  // An id that was never given out changes nothing.
  game.w().withdraw_message(9999);
  game.run(1);
  EXPECT_EQ(game.w().prompt(), nullptr);
  // Two answers for three prompts: the message withdrawn from the queue sends none. Status 0 is
  // the question's no, status 1 the closed message's OK.
  ASSERT_EQ(l->got.size(), 2u);
  EXPECT_EQ(l->got[0].id, question);
  EXPECT_EQ(l->got[0].status, 0);
  EXPECT_EQ(l->got[1].id, second);
  EXPECT_EQ(l->got[1].status, 1);
}

TEST_F(world_test, an_integer_prompt_returns_the_typed_number) {
  auto* l = game.w().create<listener>(0, 0);
  const int id = game.w().ask_integer("Level number", 12);
  // The field starts with 12. Two back keys empty it, the digits make 407 and 13, the Enter key,
  // accepts it. Keys queued together are handled in the order they came.
  for (int k : {int(key_back), int(key_back), int('4'), int('0'), int('7'), 13}) game.key(k);
  game.run(2);
  ASSERT_EQ(l->got.size(), 1u);
  EXPECT_EQ(l->got[0].id, id);
  EXPECT_EQ(l->got[0].from, async_event::source::prompt);
  EXPECT_EQ(l->got[0].status, 1);
  EXPECT_DOUBLE_EQ(l->got[0].value, 407);
}

TEST_F(world_test, web_replies_arrive_as_events_with_their_id) {
  auto* l = game.w().create<listener>(0, 0);
  const int id = game.web().get("https://example.invalid/news");
  // The reply is only handed to the fake here; the entity hears of it in the next frame, matched
  // to its request by id.
  game.web().reply(id, 0, "hello");
  game.run(1);
  ASSERT_EQ(l->got.size(), 1u);
  EXPECT_EQ(l->got[0].from, async_event::source::http);
  EXPECT_EQ(l->got[0].id, id);
  EXPECT_EQ(l->got[0].body, "hello");
}

// Parts of a world: the state a layer above keeps per world.
struct tally {
  int count = 0;
};
// Apart from the tracers' list, because this one is written by destructors while a world is being
// torn down.
std::vector<std::string> part_trace;
struct first_part {
  int value = 0;
  ~first_part() { part_trace.push_back("first"); }
};
struct second_part {
  ~second_part() { part_trace.push_back("second"); }
};
// Reads a part while it goes, as an entity holding the game's state would.
class part_reader final : public entity {
 public:
  ~part_reader() override {
    // Works only if the parts still exist while entities are destroyed; the expected 7 shows that
    // it is the original part and not a new one holding 0.
    part_trace.push_back("entity saw " + std::to_string(w().part<first_part>().value));
  }
};

TEST(world_parts, each_world_makes_its_own_parts_on_first_use_and_keeps_them) {
  // Parts need no drawing, sound or files, so bare worlds with empty services will do.
  world a(services{}), b(services{});
  a.part<tally>().count = 3;
  EXPECT_EQ(b.part<tally>().count, 0);
  b.part<tally>().count = 5;
  EXPECT_EQ(a.part<tally>().count, 3);
  // The same object comes back each time, so a reference to a part can be kept while other parts
  // are added.
  EXPECT_EQ(&a.part<tally>(), &a.part<tally>());
  EXPECT_NE(&a.part<tally>(), &b.part<tally>());
  // Another type is another part, however the two were numbered.
  EXPECT_EQ(a.part<first_part>().value, 0);
  EXPECT_EQ(a.part<tally>().count, 3);
}

TEST(world_parts, parts_outlive_the_entities_and_go_newest_first) {
  part_trace.clear();
  {
    // The inner block ends the world's life before the trace is compared.
    world w(services{});
    w.part<first_part>().value = 7;
    w.create<part_reader>(0, 0);
    // Asking for a part is enough to make it. This one is made after first_part and therefore goes
    // before it.
    w.part<second_part>();
  }
  const std::vector<std::string> want{"entity saw 7", "second", "first"};
  EXPECT_EQ(part_trace, want);
}

// Keys reach handlers with the modifiers held with them; the wheel's notches add up within a
// frame, are gone the next, and an open dialog keeps them from the entities.
TEST_F(world_test, keys_carry_their_modifiers_and_the_wheel_sums_a_frames_notches) {
  struct key_reader final : entity {
    std::vector<std::pair<int, int>> seen;
    // Modifiers are read inside the handler, since they belong to the key being handled and not to
    // the frame: three keys of one frame arrive with three different sets.
    void key(int code) override { seen.emplace_back(code, w().key_mods()); }
  };
  auto* r = game.w().create<key_reader>(0, 0);
  game.key(key_tab, mod_shift);
  game.key(key_enter, mod_ctrl);
  game.key(key_letter('q'));
  game.wheel(1);
  game.wheel(2);
  game.run(1);
  // The letter key arrives as 81, the code of capital Q, though it was asked for in lower case.
  const std::vector<std::pair<int, int>> want{{9, mod_shift}, {13, mod_ctrl}, {81, 0}};
  EXPECT_EQ(r->seen, want);
  EXPECT_DOUBLE_EQ(game.w().pointer().wheel, 3);
  game.run(1);
  EXPECT_DOUBLE_EQ(game.w().pointer().wheel, 0);
  game.w().ask_yes_no("Leave?");
  game.wheel(-1);
  // The turn made under the dialog is dropped, so the pointer still shows 0 and not -1.
  game.run(1);
  EXPECT_DOUBLE_EQ(game.w().pointer().wheel, 0);
}

// F11 and Alt+Enter belong to the window in every scene and dialog: they toggle fullscreen,
// tell whoever remembers the window, and reach no entity. Plain Enter is the game's.
TEST_F(world_test, f11_and_alt_enter_toggle_fullscreen_and_reach_no_entity) {
  struct key_reader final : entity {
    std::vector<int> seen;
    void key(int code) override { seen.push_back(code); }
  };
  auto* r = game.w().create<key_reader>(0, 0);
  int told = 0;
  game.w().window_changed = [&](world&) { ++told; };
  // Each row starts from the state the row before it left. Shift or Ctrl held as well does not
  // stop the toggle, and Enter without Alt leaves the window as it was.
  const struct {
    int key, mods;
    bool fullscreen_after;
  } presses[] = {{key_f11, 0, true},
                 {key_enter, mod_alt, false},
                 {key_enter, 0, false},
                 {key_f11, mod_shift, true},
                 {key_enter, mod_alt | mod_ctrl, false}};
  for (const auto& p : presses) {
    game.key(p.key, p.mods);
    // One frame for each press, so that every toggle is checked on its own.
    game.run(1);
    EXPECT_EQ(game.sys().fullscreen(), p.fullscreen_after) << p.key << " " << p.mods;
  }
  // Five presses, one of them plain Enter, make four changes.
  EXPECT_EQ(told, 4);
  EXPECT_EQ(r->seen, std::vector<int>{key_enter});
  // An open dialog does not keep the window from its key.
  game.w().ask_yes_no("Leave?");
  // The rows ended in a window, so this press goes to fullscreen, and the question stays open.
  game.key(key_f11);
  game.run(1);
  EXPECT_TRUE(game.sys().fullscreen());
  EXPECT_NE(game.w().prompt(), nullptr);
}

}  // namespace
}  // namespace vm
