// Calls systemd-run and systemctl with argument vectors; titles and texts are never parsed by a
// shell, and only timers under the game's own prefix are walked or stopped.
#include "platform/systemd_notifications.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <nlohmann/json.hpp>
#include <utility>

#include "platform/log.h"

namespace vm {

// Reminders live in systemd's own timer list, and no copy is kept here: the tag and id are packed
// into each unit's name and read back from it. schedule() builds that name, walk() lists the
// timers and takes the names apart again, and pending() and cancel() both work from what walk()
// returns. The calls to systemctl and systemd-run go through the process runner, which blocks
// until the program ends. The first call to available() decides, for the life of the object,
// whether the others do anything.
process_result spawn_runner::run(const std::vector<std::string>& argv) {
  process_result result;
  if (argv.empty()) return result;
  int out[2];
  if (pipe(out) != 0) return result;
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addclose(&actions, out[0]);
  posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
  posix_spawn_file_actions_addclose(&actions, out[1]);
  posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
  std::vector<char*> args;
  args.reserve(argv.size() + 1);
  for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
  args.push_back(nullptr);
  pid_t pid = -1;
  const int spawned = posix_spawnp(&pid, args[0], &actions, nullptr, args.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  // The parent has to give up its write end before reading, or read() would never report the end
  // of the output.
  close(out[1]);
  if (spawned != 0) {
    close(out[0]);
    result.exit_code = 127;
    return result;
  }
  char buf[4096];
  // The output is drained before waitpid: a child that filled the pipe while nobody read it would
  // block and never exit.
  for (ssize_t n; (n = read(out[0], buf, sizeof buf)) != 0;) {
    if (n < 0) {
      if (errno == EINTR) continue;
      break;
    }
    result.out.append(buf, std::size_t(n));
  }
  close(out[0]);
  int status = 0;
  while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
  }
  // A death by signal is reported as shells do, as 128 plus the signal number, so SIGKILL (9)
  // gives 137.
  result.exit_code = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  return result;
}

// "-" is escaped too, so the last dash of a unit name is the one before the id, and ":" itself
// becomes ":3a", which keeps the mapping reversible. For example "a-b" becomes "a:2db".
std::string escape_unit_tag(const std::string& tag) {
  static const char hex[] = "0123456789abcdef";
  std::string out;
  for (const unsigned char c : tag) {
    if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_') {
      out += char(c);
    } else {
      out += ':';
      out += hex[c >> 4];
      out += hex[c & 15];
    }
  }
  return out;
}

// A colon without two lowercase hex digits after it is kept as it stands, so a name that
// escape_unit_tag() did not make still yields a tag.
std::string unescape_unit_tag(const std::string& escaped) {
  auto digit = [](char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
  };
  std::string out;
  for (std::size_t i = 0; i < escaped.size(); ++i) {
    if (escaped[i] == ':' && i + 2 < escaped.size() && digit(escaped[i + 1]) >= 0 &&
        digit(escaped[i + 2]) >= 0) {
      out += char(digit(escaped[i + 1]) * 16 + digit(escaped[i + 2]));
      i += 2;
    } else {
      out += escaped[i];
    }
  }
  return out;
}

// own_runner_ is declared before runner_, so it already exists when the reference is bound to it.
systemd_notifications::systemd_notifications(const system_services& clock)
    : clock_(clock), runner_(own_runner_) {}

systemd_notifications::systemd_notifications(const system_services& clock, process_runner& runner,
                                             systemd_programs programs)
    : clock_(clock), runner_(runner), programs_(std::move(programs)) {}

bool systemd_notifications::available() const {
  if (available_ < 0) {
    // The cheapest question the user manager answers; it fails at once without a user bus.
    const process_result r = runner_.run({programs_.systemctl, "--user", "show-environment"});
    available_ = r.exit_code == 0 ? 1 : 0;
    if (!available_)
      log_line(r.exit_code == 127
                   ? "Reminders unavailable: " + programs_.systemctl + " cannot be run"
                   : std::string("Reminders unavailable: no user systemd answers"));
  }
  return available_ == 1;
}

std::vector<systemd_notifications::timer_unit> systemd_notifications::walk() const {
  std::vector<timer_unit> out;
  if (!available()) return out;
  const process_result r =
      runner_.run({programs_.systemctl, "--user", "list-timers", "--all", "--output=json",
                   "--no-pager", std::string(reminder_unit_prefix) + "*"});
  if (r.exit_code != 0) return out;
  // With exceptions turned off, bad JSON gives a discarded value, which the array check below
  // turns into an empty list.
  const nlohmann::json list = nlohmann::json::parse(r.out, nullptr, false);
  if (!list.is_array()) return out;
  const std::string prefix = reminder_unit_prefix;
  const std::string suffix = ".timer";
  for (const nlohmann::json& t : list) {
    if (!t.is_object() || !t.contains("unit") || !t["unit"].is_string()) continue;
    const std::string unit = t["unit"].get<std::string>();
    // The name must be longer than prefix and suffix together, which also keeps the substr length
    // below from wrapping. compare() gives nonzero for a mismatch.
    if (unit.size() <= prefix.size() + suffix.size() || unit.compare(0, prefix.size(), prefix) ||
        unit.compare(unit.size() - suffix.size(), suffix.size(), suffix))
      continue;
    // An elapsed timer has no next time: it is no longer pending.
    const auto next = t.find("next");
    if (next == t.end() || !next->is_number() || next->get<double>() <= 0) continue;
    const std::string middle =
        unit.substr(prefix.size(), unit.size() - prefix.size() - suffix.size());
    // "voltmender-reminder-a:2db-7.timer" leaves "a:2db-7" here, which splits into the tag "a-b"
    // and the id 7. An empty tag leaves "-7", which is accepted.
    const auto dash = middle.rfind('-');
    if (dash == std::string::npos || dash + 1 >= middle.size()) continue;
    const std::string number = middle.substr(dash + 1);
    // Nine digits at most keep the number within a 32-bit int, so std::stoi cannot throw for
    // range.
    if (!std::all_of(number.begin(), number.end(), [](char c) { return c >= '0' && c <= '9'; }) ||
        number.size() > 9)
      continue;
    timer_unit u;
    u.unit = unit;
    u.note.id = std::stoi(number);
    u.note.tag = unescape_unit_tag(middle.substr(0, dash));
    u.note.fire_at = next->get<double>() / 1e6;  // microseconds since the epoch
    out.push_back(std::move(u));
  }
  return out;
}

int systemd_notifications::schedule(double fire_at, const std::string& title,
                                    const std::string& text, const std::string& tag) {
  if (!available()) return -1;
  int id = 1;
  // The new id is one above the highest still pending: 2 and 5 give 6, and none gives 1. An id can
  // therefore come back once its timer is gone.
  for (const timer_unit& u : walk()) id = std::max(id, u.note.id + 1);
  // The timer is set by a delay rather than a date. A fire time that is already past, or less than
  // half a second away, becomes one second.
  const long long delay = std::max(1LL, std::llround(fire_at - clock_.now()));
  const std::string unit = reminder_unit_prefix + escape_unit_tag(tag) + "-" + std::to_string(id);
  // "--" ends systemd-run's own options, and what follows is the command the timer starts.
  // AccuracySec lets systemd fire up to a minute late, and --collect unloads the unit even after a
  // failure, which frees its name.
  const process_result r =
      runner_.run({programs_.systemd_run, "--user", "--quiet", "--collect", "--unit=" + unit,
                   "--on-active=" + std::to_string(delay), "--timer-property=AccuracySec=1min",
                   "--", programs_.notify_send, "--app-name=Voltmender", title, text});
  if (r.exit_code != 0) {
    log_line("Reminder not scheduled: " + programs_.systemd_run + " ended with " +
             std::to_string(r.exit_code));
    return -1;
  }
  return id;
}

std::vector<pending_notification> systemd_notifications::pending() const {
  std::vector<pending_notification> out;
  for (timer_unit& u : walk()) out.push_back(std::move(u.note));
  return out;
}

// Stopping a transient timer unloads it, so it never fires. An id that is not pending matches
// nothing.
void systemd_notifications::cancel(int id) {
  for (const timer_unit& u : walk())
    if (u.note.id == id) runner_.run({programs_.systemctl, "--user", "stop", u.unit});
}

}  // namespace vm
