// The music and sound switches, shared by the settings screen and the pause panel.
#pragma once

#include "ui/buttons.h"

namespace vm::game {

// Turns the music on and off; the setting is saved at once.
class msw_mus final : public g_mswitch {
 public:
  void create() override;
  void press() override;
  void release() override;

 private:
  bool shows_on() const override;
};

// Its setting changes on the press, before the switch flips on the release.
class msw_sfx final : public g_mswitch {
 public:
  void create() override;
  void press() override;
  void release() override;

 private:
  bool shows_on() const override;
};

}  // namespace vm::game
