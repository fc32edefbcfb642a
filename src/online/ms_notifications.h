// The weekly play reminder and the settings screen's switch that turns it on and off.
#pragma once

#include "platform/gfx.h"
#include "ui/boxed.h"

namespace vm::game {

inline constexpr const char* play_reminder_tag = "play_reminder";
inline constexpr double reminder_delay = 7 * 24 * 3600.0;

// Schedules the play reminder one week from now.
void notification_play_reminder(world& w);
// Cancels every pending play reminder (the device's other notifications stay), then schedules
// a new one while reminders are on.
void remove_notifications(world& w);

// Turning it on schedules one reminder; nothing renews it when it fires or the game starts.
class ms_notifications final : public boxed_switch {
 public:
  void create() override;
  void step() override;
  void draw(gfx& g) override;
};

}  // namespace vm::game
