// The invite button of the settings screen: invites friends through the social service and
// pays coins for each one invited.
#pragma once

#include "platform/kv_map.h"
#include "ui/boxed.h"

namespace vm::game {

class mb_fb_invite final : public boxed_button {
 public:
  kv_map invite_map;  // the result of the last invite
  int invite_request = -1;
  double screen_top = 0;  // the thank-you popup opens 50 below it

  void create() override;
  void step() override;
  void async(const async_event& ev) override;
  void draw(gfx& g) override;

 private:
  void reward_invites();
};

// Coins paid for each friend invited.
inline constexpr double coins_per_invite = 10;

}  // namespace vm::game
