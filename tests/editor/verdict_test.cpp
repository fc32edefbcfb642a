// The editor's verdict keeper: the search's stop token, the verdict and hints of the job's work,
// and the entity that asks the job service about the board as it stands.
#include <gtest/gtest.h>

#include <any>
#include <atomic>
#include <chrono>
#include <memory>
#include <stop_token>
#include <string>
#include <thread>
#include <vector>

#include "art/catalogue.h"
#include "board/element.h"
#include "content/level_codec.h"
#include "editor/ed_verdict.h"
#include "harness/level_records.h"
#include "harness/test_game.h"
#include "platform/headless/recording_gfx.h"
#include "platform/thread_jobs.h"
#include "platform/world.h"
#include "solver/board_errors.h"
#include "solver/check.h"

namespace vm::editor {
namespace {

using game::tc_atile_4;
using game::tc_emitter;
using game::tc_mirror;
using game::tc_receiver;
using test::record;
using kind = board_verdict::kind;

// The beam leaves the emitter going right and meets the mirror at (7,4); the receiver above it
// faces down, so the mirror must stand at 4 (or 20): six turns clockwise from 10.
const std::string one_mirror =
    record(1, 4, tc_emitter) + record(7, 4, tc_mirror, 10) + record(7, 1, tc_receiver, 3);

// Every line of the mirrors can be tried, and none reaches the receiver behind its walls: the
// search runs to its budget.
std::string mirror_field() {
  std::string s = record(0, 4, tc_emitter);
  int k = 0;
  for (int c = 2; c <= 12; c += 2) {
    for (int r = 0; r <= 8; r += 2, ++k) s += record(c, r, tc_mirror, 1 + (k * 7) % 31);
  }
  return s + record(14, 8, tc_receiver, 2) + record(13, 8, tc_atile_4) + record(14, 7, tc_atile_4);
}

board_verdict run_work(const std::string& level, const std::stop_token& stop = {}) {
  const slice_result r = verdict_work(level)(stop);
  EXPECT_TRUE(r.finished);
  return std::any_cast<board_verdict>(r.result);
}

TEST(verdict_work, judges_the_board_as_the_level_checker_does) {
  struct row {
    const char* name;
    std::string level;
    kind outcome;
    std::string line;
  } rows[] = {
      {"winnable", one_mirror, kind::solved, "resoluble en 6 giros"},
      {"walled-in receiver",
       record(1, 4, tc_emitter) + record(5, 4, tc_mirror, 3) + record(5, 1, tc_mirror, 5) +
           record(10, 4, tc_receiver, 2) + record(9, 4, tc_atile_4) + record(11, 4, tc_atile_4) +
           record(10, 3, tc_atile_4) + record(10, 5, tc_atile_4),
       kind::unsolvable, "irresoluble: the beam never reaches the receiver's open side"},
      {"empty", "", kind::not_proven, "sin prueba: no level string"},
      {"no receiver", record(1, 4, tc_emitter) + record(7, 4, tc_mirror, 10), kind::not_proven,
       "sin prueba: 0 receivers (one needed)"},
  };
  for (const row& c : rows) {
    const board_verdict v = run_work(c.level);
    EXPECT_EQ(v.outcome, c.outcome) << c.name;
    EXPECT_EQ(verdict_line(v), c.line) << c.name;
    EXPECT_EQ(v.level_string, c.level) << c.name;
    EXPECT_EQ(v.hints.empty(), c.outcome != kind::solved) << c.name;
    EXPECT_EQ(v.why.empty(), c.outcome == kind::solved) << c.name;
  }
}

TEST(verdict_hints, put_each_mirror_the_win_moves_where_the_win_leaves_it) {
  // The mirror at (9,1) ends its two turns on 0, which as byte 0 would make it start anywhere:
  // its hint is 16, the same line.
  const std::string level = record(1, 4, tc_emitter) + record(5, 4, tc_mirror, 9) +
                            record(5, 1, tc_mirror, 21) + record(12, 1, tc_receiver, 2) +
                            record(9, 1, tc_mirror, 30);
  const board_verdict v = run_work(level);
  ASSERT_EQ(v.outcome, kind::solved);
  const solver::level_result checked = solver::check_level_string(level, 0);
  EXPECT_EQ(v.turns, checked.fewest);

  // The simulator playing the win leaves each hinted mirror on its hint's line.
  const solver::sim_state start =
      solver::start_state(solver::read_board(level).records, solver::standard_opening);
  const solver::played won = solver::play_moves(start, checked.shortest.moves);
  ASSERT_TRUE(won.won);
  ASSERT_EQ(v.hints.size(), checked.shortest.mirrors().size());
  for (const hint_mark& h : v.hints) {
    const int at = won.end.grid[std::size_t(game::cell_index(h.column, h.row))];
    ASSERT_GE(at, 0);
    EXPECT_EQ(int(won.end.el[std::size_t(at)].position) % 16, h.position % 16)
        << h.column << "," << h.row;
    EXPECT_GT(h.position, 0);
  }
  EXPECT_EQ(v.hints.back().column, 9);
  EXPECT_EQ(v.hints.back().position, 16);

  // The board with every hinted mirror set to its hint wins without a move.
  std::vector<game::element_record> records = game::read_level(level).records;
  for (const hint_mark& h : v.hints) {
    for (game::element_record& r : records) {
      if (r.column == h.column && r.row == h.row) r.bytes[0] = h.position;
    }
  }
  const std::string hinted = game::write_level(records);
  EXPECT_TRUE(solver::replay(hinted, {}).won);
  EXPECT_EQ(run_work(hinted).turns, 0);
}

TEST(verdict_stop, a_raised_token_ends_the_search_on_a_big_board_at_once) {
  const std::string field = mirror_field();
  std::stop_source stop;
  stop.request_stop();
  solver::search_limits limits;
  limits.stop = stop.get_token();
  const solver::search_outcome found = solver::search(
      solver::start_state(solver::read_board(field).records, solver::standard_opening), limits);
  EXPECT_EQ(found.cut, "stopped");
  EXPECT_LE(found.boards, 1u);
  const board_verdict v = run_work(field, stop.get_token());
  EXPECT_EQ(v.outcome, kind::not_proven);
  EXPECT_EQ(v.why, "stopped");

  // Raised while the search runs: left alone it would end only at its budget.
  std::stop_source later;
  limits.stop = later.get_token();
  limits.max_seconds = 600;
  solver::level_result r;
  std::thread searching([&] { r = solver::check_level_string(field, 0, limits); });
  std::this_thread::sleep_for(std::chrono::milliseconds(30));
  later.request_stop();
  searching.join();
  EXPECT_EQ(r.outcome, solver::verdict::not_proven);
  EXPECT_EQ(r.why, "stopped");
  EXPECT_EQ(solver::result_line(r), "level 0: not proven (stopped)");
}

TEST(verdict_jobs, a_newer_board_stops_the_running_search_and_only_its_answer_arrives) {
  struct watched {
    std::atomic<bool> started{false};
    std::atomic<bool> done{false};
    board_verdict got;
  };
  auto old_one = std::make_shared<watched>();
  thread_jobs work;
  const job_id stale = work.submit(
      "verdict", [old_one, inner = verdict_work(mirror_field())](const std::stop_token& stop) {
        old_one->started = true;
        slice_result r = inner(stop);
        old_one->got = std::any_cast<board_verdict>(r.result);
        old_one->done = true;
        return r;
      });
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
  while (!old_one->started && std::chrono::steady_clock::now() < deadline)
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  ASSERT_TRUE(old_one->started);
  const job_id newer = work.submit("verdict", verdict_work(one_mirror));

  std::vector<job_reply> replies;
  while (work.pending() > 0 && std::chrono::steady_clock::now() < deadline) {
    for (job_reply& r : work.poll()) replies.push_back(std::move(r));
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  for (job_reply& r : work.poll()) replies.push_back(std::move(r));
  ASSERT_EQ(replies.size(), 1u);
  EXPECT_EQ(replies[0].id, newer);
  EXPECT_NE(replies[0].id, stale);
  EXPECT_EQ(std::any_cast<board_verdict>(replies[0].result).outcome, kind::solved);
  // The worker runs one request at a time, so the stale search had given it back.
  ASSERT_TRUE(old_one->done);
  EXPECT_EQ(old_one->got.why, "stopped");
}

// Every job answer the world hands out, as entities hear them.
class job_ear final : public entity {
 public:
  std::vector<int> ids;
  void async(const async_event& ev) override {
    if (ev.from == async_event::source::job) ids.push_back(ev.id);
  }
};

// Stands in for the level compiler, which hands the keeper the board every frame.
class compiler_stand_in final : public entity {
 public:
  entity_id keeper = no_entity;
  std::string board;
  void step() override {
    if (auto* v = w().get<ed_verdict>(keeper)) v->consider(board);
  }
};

class verdict_keeper : public ::testing::Test {
 protected:
  test::test_game game;
  job_ear* ear = nullptr;
  ed_verdict* keeper = nullptr;

  void SetUp() override {
    art::register_all();
    for (const char* name : {"editor", "playground"}) {
      scene s;
      s.name = name;
      game.w().add_scene(s);
    }
    game.w().start_scene("editor");
    ear = game.w().create<job_ear>(0, 0);
    ear->persistent = true;
    keeper = game.w().create<ed_verdict>(1023, 767);
  }
  recording_gfx& rec() { return *game.recording(); }
};

TEST_F(verdict_keeper, answers_for_the_board_as_it_stands_and_draws_its_hints) {
  keeper->consider(mirror_field());
  keeper->consider(one_mirror);  // replaces the stale request before it ran
  EXPECT_EQ(verdict_line(keeper->current()), "comprobando...");
  game.run(2);
  ASSERT_EQ(ear->ids.size(), 1u);
  ASSERT_EQ(keeper->current().outcome, kind::solved);
  EXPECT_EQ(keeper->current().level_string, one_mirror);
  EXPECT_EQ(verdict_line(keeper->current()), "resoluble en 6 giros");

  // The same board again asks nothing more.
  keeper->consider(one_mirror);
  EXPECT_EQ(game.work().pending(), 0);
  EXPECT_EQ(keeper->current().outcome, kind::solved);

  const picture_id mirror = art_registry::get().picture("el_mirror");
  auto hint_sprites = [&] {
    int n = 0;
    for (const draw_record* r : rec().of("sprite")) {
      if (r->pic != mirror) continue;
      ++n;
      EXPECT_EQ(r->args[0], 4);    // the frame of the win's position
      EXPECT_EQ(r->args[1], 512);  // the centre of (7,4) on the editor's board
      EXPECT_EQ(r->args[2], 384);
    }
    return n;
  };
  rec().clear();
  game.run(1);
  EXPECT_EQ(hint_sprites(), 0) << "hints are drawn only when asked for";
  keeper->show_hints = true;
  rec().clear();
  game.run(1);
  EXPECT_EQ(hint_sprites(), 1);
  const draw_record* label = rec().last("text");
  ASSERT_NE(label, nullptr);
  EXPECT_EQ(label->text, "-6");

  // A changed board takes the verdict back to pending, and its hints go with it.
  keeper->consider(one_mirror + record(3, 3, tc_atile_4));
  EXPECT_EQ(keeper->current().outcome, kind::pending);
  EXPECT_TRUE(keeper->current().hints.empty());
}

TEST_F(verdict_keeper, a_scene_change_cancels_the_request_and_no_service_never_waits) {
  const entity_id kept = keeper->id();
  auto* compiler = game.w().create<compiler_stand_in>(1023, 767);
  compiler->keeper = kept;
  compiler->board = one_mirror;
  // The stand-in asks in its step, after the frame's answers: the request waits for the next.
  game.w().goto_scene("playground");
  game.run(1);
  EXPECT_EQ(game.w().get<ed_verdict>(kept), nullptr);
  EXPECT_EQ(game.work().pending(), 0);
  game.run(2);
  EXPECT_TRUE(ear->ids.empty());

  game.w().svc().work = nullptr;
  auto* alone = game.w().create<ed_verdict>(1023, 767);
  alone->consider(one_mirror);
  EXPECT_EQ(alone->current().outcome, kind::not_proven);
  EXPECT_EQ(verdict_line(alone->current()), "sin prueba: no job service");
  game.run(1);
  EXPECT_EQ(alone->current().outcome, kind::not_proven);
}

}  // namespace
}  // namespace vm::editor
