// The command line and input scripts: good forms read, bad ones refused with a reason.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/app.h"
#include "platform/log.h"

namespace vm {
namespace {

TEST(command_line, reads_every_option) {
  std::string error;
  auto o = parse_command_line(
      {"--headless", "--frames",   "120",       "--seed",          "42",      "--save-dir",
       "s",          "--data-dir", "d",         "--screenshot-at", "5:a.png", "--screenshot-at",
       "9:b/c.png",  "--script",   "x.txt",     "--level",         "17",      "--report",
       "r.json",     "--editor",   "--realtime"},
      error);
  // An ASSERT, because the checks below dereference the result.
  ASSERT_TRUE(o) << error;
  EXPECT_TRUE(o->headless);
  EXPECT_EQ(o->frames, 120);
  EXPECT_EQ(o->seed, 42u);
  EXPECT_EQ(o->save_dir, "s");
  EXPECT_EQ(o->data_dir, "d");
  // A repeated --screenshot-at adds an entry instead of replacing the last one, and the entries
  // keep the order they were given in.
  ASSERT_EQ(o->screenshots.size(), 2u);
  EXPECT_EQ(o->screenshots[1].first, 9);
  EXPECT_EQ(o->screenshots[1].second, "b/c.png");
  EXPECT_EQ(o->script, "x.txt");
  EXPECT_EQ(o->level, 17);
  EXPECT_EQ(o->report, "r.json");
  EXPECT_TRUE(o->editor);
  EXPECT_TRUE(o->realtime);
  // No arguments at all is a valid command line, with both switches off.
  EXPECT_FALSE(parse_command_line({}, error)->editor);
  EXPECT_FALSE(parse_command_line({}, error)->realtime);
}

TEST(command_line, refuses_bad_arguments_with_a_reason) {
  // Each row has one fault: a missing, empty or malformed value, or an unknown option. Screenshot
  // frames start at 1, so "0:a.png" is refused.
  const std::vector<std::vector<std::string>> bad{
      {"--frames"},
      {"--frames", "-3"},
      {"--frames", "12x"},
      {"--seed", "abc"},
      {"--screenshot-at", "5"},
      {"--screenshot-at", "0:a.png"},
      {"--screenshot-at", "x:a.png"},
      {"--screenshot-at", "5:"},
      {"--level", "-1"},
      {"--save-dir", ""},
      {"--wat"},
      {"--report"},
  };
  for (const auto& args : bad) {
    // Declared inside the loop, so a message left by an earlier row cannot pass for this row's
    // reason.
    std::string error;
    EXPECT_FALSE(parse_command_line(args, error)) << args[0];
    EXPECT_FALSE(error.empty()) << args[0];
  }
}

TEST(input_script, reads_frame_stamped_events_and_skips_bad_lines_with_a_log_line) {
  log_capture(true);
  log_clear_captured();
  log_to_stderr(false);
  const auto events = parse_script(
      "# a tap on the title\n"
      "10 press 683 400\n"
      "\n"
      "11 move 690.5 401\r\n"
      "12 release 690 401\n"
      "13 key 27\n"
      "14 press 1\n"
      "x press 1 2\n"
      "15 jump 1 2\n"
      "0 key 8\n"
      "16 key 8 9\n");
  ASSERT_EQ(events.size(), 4u);
  EXPECT_EQ(events[0].frame, 10);
  EXPECT_EQ(events[0].ev.kind, input_kind::press);
  EXPECT_DOUBLE_EQ(events[1].ev.x, 690.5);
  EXPECT_EQ(events[2].ev.kind, input_kind::release);
  EXPECT_EQ(events[3].ev.key, 27);
  const auto& log = log_captured();
  EXPECT_EQ(log.size(), 5u);
  EXPECT_EQ(log.front(), "Script line 7 ignored: 14 press 1");
  log_capture(false);
  log_to_stderr(true);
}

// Keys carry the modifiers written after them, in any order; the wheel carries its notches.
TEST(input_script, reads_key_modifiers_and_wheel_lines) {
  log_capture(true);
  log_clear_captured();
  log_to_stderr(false);
  // One script line and the event it should give. For a refused line only the text and kept are
  // read.
  struct line_case {
    const char* line;
    bool kept;
    input_kind kind;
    int key;
    int mods;
    double wheel;
  };
  // The window's far edges are inclusive: 1366 768 is kept, while 1367 and -0.5 are refused.
  // Modifier words go with keys alone, so "press 1 2 shift" is a bad line.
  const line_case cases[] = {
      {"5 key 9 shift", true, input_kind::key, 9, mod_shift, 0},
      {"5 key 13 alt", true, input_kind::key, 13, mod_alt, 0},
      {"5 key 69 ctrl shift", true, input_kind::key, 69, mod_ctrl | mod_shift, 0},
      {"5 key 122", true, input_kind::key, 122, 0, 0},
      {"5 wheel -2", true, input_kind::wheel, 0, 0, -2},
      {"5 wheel 0.5", true, input_kind::wheel, 0, 0, 0.5},
      {"5 key 9 meta", false, input_kind::key, 0, 0, 0},
      {"5 key 9 shift 4", false, input_kind::key, 0, 0, 0},
      {"5 wheel", false, input_kind::wheel, 0, 0, 0},
      {"5 wheel 1 2", false, input_kind::wheel, 0, 0, 0},
      {"5 press 1 2 shift", false, input_kind::press, 0, 0, 0},
      // Numbers the game could not use: not finite, or off the window.
      {"5 press nan 2", false, input_kind::press, 0, 0, 0},
      {"5 move 3 inf", false, input_kind::move, 0, 0, 0},
      {"5 release -infinity 3", false, input_kind::release, 0, 0, 0},
      {"5 press 1367 2", false, input_kind::press, 0, 0, 0},
      {"5 press 2 -0.5", false, input_kind::press, 0, 0, 0},
      {"5 press 1e308 2", false, input_kind::press, 0, 0, 0},
      {"5 wheel nan", false, input_kind::wheel, 0, 0, 0},
      {"5 wheel 1e9", false, input_kind::wheel, 0, 0, 0},
      {"5 press 1366 768", true, input_kind::press, 0, 0, 0},
  };
  for (const line_case& c : cases) {
    // Cleared for each row, so the log holds at most this line's complaint. Each parse is a script
    // of its own, which is why the number expected is always 1.
    log_clear_captured();
    const auto events = parse_script(c.line);
    // An ASSERT, because the checks below read events[0].
    ASSERT_EQ(events.size(), c.kept ? 1u : 0u) << c.line;
    if (!c.kept) {
      EXPECT_EQ(log_captured(),
                std::vector<std::string>{std::string("Script line 1 ignored: ") + c.line});
      continue;
    }
    // Fields the line does not mention must stay zero: a wheel line has no key or modifiers, and a
    // key line has no notches.
    EXPECT_EQ(events[0].ev.kind, c.kind) << c.line;
    EXPECT_EQ(events[0].ev.key, c.key) << c.line;
    EXPECT_EQ(events[0].ev.mods, c.mods) << c.line;
    EXPECT_DOUBLE_EQ(events[0].ev.wheel_dy, c.wheel) << c.line;
  }
  log_capture(false);
  log_to_stderr(true);
}

}  // namespace
}  // namespace vm
