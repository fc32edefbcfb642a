// The social sign-in process: polls the social service until the player is known, then starts
// the download of the progress copy kept under the player's id.
#pragma once

#include <functional>

#include "platform/entity.h"
#include "platform/kv_map.h"
#include "platform/world.h"

namespace vm::game {

// Lives across scenes and through the menu's suspensions; it has no place on the screen.
class fb_init final : public entity {
 public:
  static constexpr int status_timer = 0;
  static constexpr int profile_timer = 1;

  kv_map response;  // the answer to the profile request
  int profile_request = -1;

  void create() override;
  void timer(int n) override;
  void async(const async_event& ev) override;
  void removed() override;

 private:
  void ask_for_login(const std::string& status);
  void end_sign_in();
};

// Creates the sign-in process unless one exists; true when it made one.
bool start_fb_init(world& w);
// Creates it without looking, as the renewal of a stored sign-in at start-up does.
void create_fb_init(world& w);

// Signs out at once: forgets the player, writes the sign-out to the settings file and signs
// out of the social service.
void fb_sign_out(world& w);

// Whether this build can sign in at all: without an application id nothing is ever sent.
bool sign_in_available(const world& w);

}  // namespace vm::game
