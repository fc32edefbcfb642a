// The splash scene: the maker's logo and web address for three seconds, then the menu.
#pragma once

#include "platform/entity.h"
#include "platform/jobs.h"

namespace vm::game {

// While the logo stands, a job makes the title's music and pictures, and the menu comes once
// they are ready. Work that fails, or is not done some seconds after the three, is left to
// the menu, which makes what it needs when it first needs it.
class splash final : public entity {
 public:
  // How long after its three seconds the splash waits for the title's music and pictures.
  static constexpr int longest_wait = 5 * 60;

  void create() override;
  void step() override;
  void timer(int n) override;
  void async(const async_event& ev) override;
  void draw(gfx& g) override;
  void removed() override;

  bool preparing() const { return job_ != -1; }

 private:
  void prepare_title();
  void leave_when_ready();

  job_id job_ = -1;
  bool time_up_ = false;
  bool leaving_ = false;
  int waited_ = 0;
};

}  // namespace vm::game
