// When a power-up may be used, the one rule the pause panel and the result screen share.
#include "play/powerups.h"

#include "harness/board_fixture.h"

namespace vm::game::test_board {
namespace {

// Adds nothing to the board fixture; it only gives these tests a suite name of their own.
class powerups_test : public board_test {};

TEST_F(powerups_test, each_waits_for_its_own_kind_and_its_own_limit) {
  // The level has no switches, so the switch count in each case is the one set by hand.
  load(record(0, 4, tc_emitter, 0) + record(10, 0, tc_receiver, 2));
  game_gui& ctrl = *the_game_gui(game.w());
  // Must differ from every power-up number, so that a case using it leaves all three counters at
  // zero.
  constexpr int none = -1;
  const struct {
    const char* name;
    int number;
    double clock, meter, switches;
    int running;  // the power-up under way, or none
    // What a time power-up would add. The clock and this together may reach 240 but not pass it:
    // 180 + 60 is allowed, 181 + 60 is not.
    double seconds;
    bool usable;
  } cases[] = {
      {"time up to the clock's most", powerup_time, 120, 0, 0, none, 120, true},
      {"time past the clock's most", powerup_time, 121, 0, 0, none, 120, false},
      {"time counted as fewer seconds", powerup_time, 180, 0, 0, none, 60, true},
      {"time counted as fewer seconds, past the most", powerup_time, 181, 0, 0, none, 60, false},
      {"time while time runs", powerup_time, 10, 0, 0, powerup_time, 60, false},
      {"time while nitro runs", powerup_time, 10, 0, 0, powerup_nitro, 60, true},
      {"nitro at a meter of 8", powerup_nitro, 60, 8, 0, none, 120, true},
      {"nitro below a meter of 8", powerup_nitro, 60, 7.5, 0, none, 120, false},
      {"nitro while nitro runs", powerup_nitro, 60, 200, 0, powerup_nitro, 120, false},
      {"nitro while the nanobots run", powerup_nitro, 60, 200, 0, powerup_nanobots, 120, true},
      {"nanobots with a switch standing", powerup_nanobots, 60, 0, 1, none, 120, true},
      {"nanobots with no switch standing", powerup_nanobots, 60, 0, 0, none, 120, false},
      {"nanobots while the nanobots run", powerup_nanobots, 60, 0, 3, powerup_nanobots, 120, false},
      {"nanobots while time runs", powerup_nanobots, 60, 0, 3, powerup_time, 120, true},
      {"no such power-up", 3, 0, 255, 3, none, 0, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ctrl.time = c.clock;
    ctrl.set_switches(c.switches);
    // The cases share one controller, so all three counters are written each time; otherwise a
    // power-up running in one case would still be running in the next.
    ctrl.power_up_time = c.running == powerup_time ? 30 : 0;
    ctrl.power_up_nitro = c.running == powerup_nitro ? 1 : 0;
    ctrl.power_up_nanobots = c.running == powerup_nanobots ? 20 : 0;
    // The meter is handed in rather than set on the beam.
    EXPECT_EQ(powerup_usable(c.number, ctrl, c.meter, c.seconds), c.usable);
  }
}

}  // namespace
}  // namespace vm::game::test_board
