// Local notifications on a Linux desktop: each reminder is a transient systemd user timer that
// runs notify-send when it fires.
#pragma once

#include <string>
#include <vector>

#include "platform/social.h"
#include "platform/system.h"

namespace vm {

// What a program printed on its standard output and how it ended (127 when it could not run).
struct process_result {
  int exit_code = -1;
  std::string out;
};

// Runs a program with exactly these arguments (argv[0] is looked up on the PATH), waits for it
// and gives its output. No shell ever sees the arguments.
class process_runner {
 public:
  virtual ~process_runner() = default;
  virtual process_result run(const std::vector<std::string>& argv) = 0;
};

// The real runner: posix_spawnp, standard error silenced.
class spawn_runner final : public process_runner {
 public:
  process_result run(const std::vector<std::string>& argv) override;
};

// The programs the back-end calls, named so that a test or a packager may point elsewhere.
struct systemd_programs {
  std::string systemd_run = "systemd-run";
  std::string systemctl = "systemctl";
  std::string notify_send = "notify-send";
};

// Every timer of the game is named "voltmender-reminder-" + the escaped tag + "-" + its id, so
// walking and cancelling never touch another program's timers. Where no user systemd answers,
// one log line says reminders are unavailable and every call does nothing.
class systemd_notifications final : public notifications {
 public:
  // `clock` gives the now that fire times are measured from; `runner` outlives the back-end.
  explicit systemd_notifications(const system_services& clock);
  systemd_notifications(const system_services& clock, process_runner& runner,
                        systemd_programs programs = {});

  int schedule(double fire_at, const std::string& title, const std::string& text,
               const std::string& tag) override;
  // The walk gives each timer's id, tag and fire time; systemd does not list the texts.
  std::vector<pending_notification> pending() const override;
  void cancel(int id) override;

  // Whether a user systemd answered the first question put to it (asked at most once).
  bool available() const;

 private:
  struct timer_unit {
    std::string unit;  // the whole name, ".timer" included
    pending_notification note;
  };
  std::vector<timer_unit> walk() const;

  spawn_runner own_runner_;
  const system_services& clock_;
  process_runner& runner_;
  systemd_programs programs_;
  mutable int available_ = -1;  // -1 not asked yet
};

inline constexpr const char* reminder_unit_prefix = "voltmender-reminder-";

// A data tag made safe for a unit name and read back: letters, digits and "_" stay, every
// other byte becomes ":" and two hex digits.
std::string escape_unit_tag(const std::string& tag);
std::string unescape_unit_tag(const std::string& escaped);

}  // namespace vm
