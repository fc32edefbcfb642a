// The desktop's reminders as systemd user timers: the exact programs run, and what is read back.
#include "platform/systemd_notifications.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "platform/headless/fake_services.h"
#include "platform/log.h"

namespace vm {
namespace {

using args = std::vector<std::string>;

// Records every program run and answers with what the test's function says.
class recording_runner final : public process_runner {
 public:
  // Until a test sets its own answer, each program succeeds with exit code 0 and prints nothing.
  std::function<process_result(const args&)> answer = [](const args&) {
    return process_result{0, ""};
  };
  // Kept in call order and compared whole, so an extra, missing or reordered program fails a test
  // just as a wrong argument does.
  std::vector<args> runs;
  process_result run(const args& argv) override {
    runs.push_back(argv);
    return answer(argv);
  }
};

// Asked once by each notifications object before it runs anything else; a nonzero exit makes
// reminders unavailable.
const args probe = {"systemctl", "--user", "show-environment"};
// The fake manager answers only an exact match of these arguments, so a change to the real command
// must be made here too.
const args walk = {"systemctl",     "--user",     "list-timers",          "--all",
                   "--output=json", "--no-pager", "voltmender-reminder-*"};

// A user manager holding these timers, as list-timers prints them.
std::function<process_result(const args&)> manager(const std::string& timers_json) {
  // The JSON is captured by value because the returned function outlives the call that made it.
  // Programs other than the walk succeed with no output, which lets the probe and systemd-run
  // pass.
  return [timers_json](const args& a) {
    if (a == walk) return process_result{0, timers_json};
    return process_result{0, ""};
  };
}

class systemd_notifications_test : public ::testing::Test {
 protected:
  void SetUp() override {
    log_capture(true);
    log_clear_captured();
    // A round number of seconds, so expected times are easy to read: a week later is 1800604800,
    // which list-timers gives in microseconds as 1800604800000000.
    clock.set_now(1.8e9);
  }
  // Capture is not part of the fixture object, so it has to be switched off here or it would carry
  // on into the tests that follow.
  void TearDown() override { log_capture(false); }
  // Counts whole lines that are equal, so a message with anything added before or after it does
  // not count.
  int logged(const std::string& line) const {
    const auto& l = log_captured();
    return int(std::count(l.begin(), l.end(), line));
  }
  fake_system clock;
  recording_runner runner;
};

TEST_F(systemd_notifications_test, ScheduleRunsNotifySendFromATimerNamedByTagAndId) {
  const struct {
    const char* name;
    std::string timers;  // what the walk finds first
    std::string tag;
    double delay;
    std::string unit;
    int id;
  } cases[] = {
      {"none yet", "[]", "play_reminder", 604800, "voltmender-reminder-play_reminder-1", 1},
      {"after our 3 and 7, beside another program's 40",
       R"([{"unit":"voltmender-reminder-play_reminder-3.timer","next":1.9e15},
           {"unit":"voltmender-reminder-x-7.timer","next":1.9e15},
           {"unit":"backup-40.timer","next":1.9e15}])",
       "play_reminder", 60, "voltmender-reminder-play_reminder-8", 8},
      {"a tag with a dash and a space", "[]", "sale-2 x", 3600,
       "voltmender-reminder-sale:2d2:20x-1", 1},
      {"a time already past fires at once", "[]", "t", -50, "voltmender-reminder-t-1", 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    runner.runs.clear();
    runner.answer = manager(c.timers);
    // A new object for each case probes again, which is why every expected list starts with the
    // probe.
    systemd_notifications n(clock, runner);
    // A text a shell would act on reaches notify-send as one argument, untouched.
    const std::string text = "Come back; $(rm -rf ~) 'now' \"please\"";
    // The new id is one above the highest found under the game's prefix, whatever the tag: 3 and 7
    // give 8, the foreign 40 is passed over, and an empty list gives 1.
    EXPECT_EQ(n.schedule(clock.now() + c.delay, "Voltmender", text, c.tag), c.id);
    // The delay is in whole seconds and at least 1: 604800 stays as it is, while -50 becomes 1.
    const long long secs = std::max(1LL, static_cast<long long>(c.delay));
    const args run = {"systemd-run",
                      "--user",
                      "--quiet",
                      "--collect",
                      "--unit=" + c.unit,
                      "--on-active=" + std::to_string(secs),
                      "--timer-property=AccuracySec=1min",
                      "--",
                      "notify-send",
                      "--app-name=Voltmender",
                      "Voltmender",
                      text};
    EXPECT_EQ(runner.runs, (std::vector<args>{probe, walk, run}));
  }
}

TEST_F(systemd_notifications_test, TheWalkKeepsOnlyTheGamesPendingTimers) {
  // Only the first two entries count. Each of the others breaks one rule: a next time that is null
  // or 0, an id that is missing or not a number, a suffix other than .timer, a prefix that is
  // absent or not at the start, no unit at all, or an entry that is no object.
  runner.answer = manager(R"([
      {"unit":"voltmender-reminder-play_reminder-2.timer","next":1800604800000000,"left":1},
      {"unit":"voltmender-reminder-sale:2d2:20x-5.timer","next":1800000060000000},
      {"unit":"voltmender-reminder-play_reminder-3.timer","next":null},
      {"unit":"voltmender-reminder-play_reminder-4.timer","next":0},
      {"unit":"voltmender-reminder-nonumber.timer","next":1800000060000000},
      {"unit":"voltmender-reminder-play_reminder-x9.timer","next":1800000060000000},
      {"unit":"voltmender-reminder-play_reminder-6.service","next":1800000060000000},
      {"unit":"other-voltmender-reminder-play_reminder-7.timer","next":1800000060000000},
      {"unit":"logrotate.timer","next":1800000060000000},
      {"next":1800000060000000},
      "junk"])");
  systemd_notifications n(clock, runner);
  const std::vector<pending_notification> p = n.pending();
  ASSERT_EQ(p.size(), 2u);
  EXPECT_EQ(p[0].id, 2);
  EXPECT_EQ(p[0].tag, "play_reminder");
  // The microseconds of list-timers come back as seconds: 1800604800000000 / 1000000 = 1800604800.
  EXPECT_DOUBLE_EQ(p[0].fire_at, 1800604800);
  EXPECT_EQ(p[1].id, 5);
  // The tag is unescaped on the way back: in sale:2d2:20x, :2d is the dash and :20 the space.
  EXPECT_EQ(p[1].tag, "sale-2 x");

  // Output that is empty, not JSON, not an array, or an array of plain numbers gives no reminders
  // and must not throw.
  for (const char* broken : {"", "not json", "{}", "[1,2]"}) {
    runner.answer = manager(broken);
    EXPECT_TRUE(n.pending().empty()) << broken;
  }
}

TEST_F(systemd_notifications_test, CancelStopsOnlyTheTimerOfThatId) {
  runner.answer = manager(R"([{"unit":"voltmender-reminder-play_reminder-2.timer","next":1e15},
                              {"unit":"voltmender-reminder-other-3.timer","next":1e15}])");
  systemd_notifications n(clock, runner);
  n.cancel(2);
  // An unknown id still costs a walk but leads to no stop, hence the lone walk at the end of the
  // expected runs. The probe is not repeated.
  n.cancel(99);
  const args stop = {"systemctl", "--user", "stop", "voltmender-reminder-play_reminder-2.timer"};
  EXPECT_EQ(runner.runs, (std::vector<args>{probe, walk, stop, walk}));
}

TEST_F(systemd_notifications_test, WithoutAUserSystemdItSaysSoOnceAndRunsNothingMore) {
  const struct {
    // 127 means the program could not be started, any other failure that no user manager answered;
    // the log tells the two apart.
    int probe_exit;
    std::string line;
  } cases[] = {{1, "Reminders unavailable: no user systemd answers"},
               {127, "Reminders unavailable: systemctl cannot be run"}};
  for (const auto& c : cases) {
    log_clear_captured();
    runner.runs.clear();
    runner.answer = [&](const args&) { return process_result{c.probe_exit, ""}; };
    systemd_notifications n(clock, runner);
    EXPECT_EQ(n.schedule(clock.now() + 60, "Voltmender", "text", "play_reminder"), -1);
    EXPECT_TRUE(n.pending().empty());
    n.cancel(1);
    EXPECT_FALSE(n.available());
    EXPECT_EQ(logged(c.line), 1) << c.line;
    // The failed probe is remembered: schedule, pending, cancel and available together run one
    // program and log one line.
    EXPECT_EQ(runner.runs, std::vector<args>{probe});
  }
}

TEST_F(systemd_notifications_test, AFailedSystemdRunIsLoggedAndGivesNoId) {
  runner.answer = [](const args& a) {
    // The probe and the walk succeed here, so the failure can come only from systemd-run itself.
    return process_result{a[0] == "systemd-run" ? 1 : 0, a == walk ? "[]" : ""};
  };
  systemd_notifications n(clock, runner);
  EXPECT_EQ(n.schedule(clock.now() + 60, "Voltmender", "text", "play_reminder"), -1);
  EXPECT_EQ(logged("Reminder not scheduled: systemd-run ended with 1"), 1);
}

TEST(unit_tag, EscapesAllButLettersDigitsAndUnderscoreAndReadsBack) {
  // An escaped byte is a colon and two lowercase hex digits. The dash must be escaped because it
  // separates tag and id in the unit name, and the colon because it starts an escape. Escaping
  // goes by bytes, so a two-byte UTF-8 letter becomes two escapes.
  const struct {
    std::string tag, escaped;
  } cases[] = {{"play_reminder", "play_reminder"}, {"a-b", "a:2db"},       {"a:b", "a:3ab"},
               {"x y/z.", "x:20y:2fz:2e"},         {"\xc3\xa9", ":c3:a9"}, {"", ""}};
  for (const auto& c : cases) {
    EXPECT_EQ(escape_unit_tag(c.tag), c.escaped) << c.tag;
    EXPECT_EQ(unescape_unit_tag(c.escaped), c.tag) << c.escaped;
  }
}

TEST(spawn_runner, PassesEachArgumentAsItIsAndReportsHowTheProgramEnded) {
  spawn_runner r;
  // printf repeats its format for each argument left, so three arguments give three bars. A shell
  // in between would have run the echo and id commands and dropped the quotes.
  const process_result echoed = r.run({"printf", "%s|", "a b", "$(echo x); `id`", "'q'"});
  EXPECT_EQ(echoed.exit_code, 0);
  EXPECT_EQ(echoed.out, "a b|$(echo x); `id`|'q'|");
  EXPECT_EQ(r.run({"false"}).exit_code, 1);
  EXPECT_EQ(r.run({"voltmender-no-such-program"}).exit_code, 127);
}

// The real runner with programs that are not there: the unavailable path a desktop without
// systemd takes, without touching any user manager this machine may have.
TEST(systemd_notifications_real, ProgramsThatCannotRunMakeRemindersUnavailable) {
  // This test has no fixture, so it turns log capture on and off itself.
  log_capture(true);
  log_clear_captured();
  fake_system clock;
  spawn_runner r;
  // The expected log line names the second of these, the program used for the probe, so the
  // message must take its name from this struct.
  systemd_programs missing{"voltmender-no-systemd-run", "voltmender-no-systemctl",
                           "voltmender-no-notify-send"};
  systemd_notifications n(clock, r, missing);
  EXPECT_EQ(n.schedule(clock.now() + 60, "Voltmender", "text", "play_reminder"), -1);
  EXPECT_TRUE(n.pending().empty());
  const auto& l = log_captured();
  EXPECT_EQ(std::count(l.begin(), l.end(),
                       "Reminders unavailable: voltmender-no-systemctl cannot be run"),
            1);
  log_capture(false);
}

}  // namespace
}  // namespace vm
