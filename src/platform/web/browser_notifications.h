// Reminders in a browser: a page cannot wake a closed tab a week later, so none are offered.
#pragma once

#include <string>
#include <vector>

#include "platform/social.h"

namespace vm {

class browser_notifications final : public notifications {
 public:
  int schedule(double, const std::string&, const std::string&, const std::string&) override {
    return -1;
  }
  std::vector<pending_notification> pending() const override { return {}; }
  void cancel(int) override {}
  bool offered() const override { return false; }
};

}  // namespace vm
