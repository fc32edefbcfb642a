// The sound helpers obey the music and effects switches as on/off flags.
#include "content/sound.h"

#include <gtest/gtest.h>

#include "content/globals.h"
#include "harness/test_game.h"
#include "platform/synth.h"

namespace vm::game {
namespace {

// The globals are reset before each test, which leaves both switches on. A test that turns one off
// therefore does not silence the next.
class sound_test : public ::testing::Test {
 protected:
  test::test_game game;
  sound_id beep = no_sound;
  sound_id tune = no_sound;
  void SetUp() override {
    reset_globals(game.w());
    beep = art_registry::get().add_sound(
        {"test_beep", [] { return synth::tone(synth::wave::sine, 440, 0.1); }});
    tune = art_registry::get().add_sound(
        {"test_tune", [] { return synth::tone(synth::wave::sine, 220, 1.0); }, true});
  }
};

TEST_F(sound_test, effects_play_once_at_priority_ten_unless_switched_off) {
  glob(game.w()).vol_sfx = 0.3;  // any value but 0 is on, and the gain is not taken from it
  const voice_id v = play_sfx(game.w(), beep);
  EXPECT_NE(v, no_voice);
  ASSERT_EQ(game.sound().log.size(), 1u);
  EXPECT_EQ(game.sound().log[0].priority, 10);
  EXPECT_FALSE(game.sound().log[0].loop);
  glob(game.w()).vol_sfx = 0;
  EXPECT_EQ(play_sfx(game.w(), beep), no_voice);
  // A call made while effects are off adds nothing to the log, so the switch is tested before the
  // sound output is reached.
  EXPECT_EQ(game.sound().log.size(), 1u);
}

TEST_F(sound_test, music_loops_at_priority_five_and_is_not_restarted_while_it_plays) {
  const voice_id first = play_mus(game.w(), tune);
  ASSERT_NE(first, no_voice);
  EXPECT_TRUE(game.sound().log.back().loop);
  EXPECT_EQ(game.sound().log.back().priority, 5);
  // Asking for the tune that is playing gives back its voice and starts nothing, so a caller may
  // ask repeatedly without the music jumping to its beginning.
  EXPECT_EQ(play_mus(game.w(), tune), first);
  EXPECT_EQ(game.sound().log.size(), 1u);
  game.sound().stop_all();
  EXPECT_NE(play_mus(game.w(), tune), first);
  glob(game.w()).vol_mus = 0;
  // The tune has to be stopped first. Otherwise the voice still playing could be returned, and the
  // switch would not be what decides the result.
  game.sound().stop_all();
  EXPECT_EQ(play_mus(game.w(), tune), no_voice);
}

// The choice depends on the name of the running scene. The two sounds have no generator because
// only their ids are compared and neither is played.
TEST_F(sound_test, each_scene_has_its_music) {
  const sound_id menu = art_registry::get().add_sound({"music_menu", {}, true});
  const sound_id play = art_registry::get().add_sound({"music_play", {}, true});
  for (const char* name : {"menu", "playground"}) {
    scene s;
    s.name = name;
    game.w().add_scene(s);
  }
  game.w().start_scene("menu");
  EXPECT_EQ(which_mus(game.w()), menu);
  game.w().start_scene("playground");
  EXPECT_EQ(which_mus(game.w()), play);
}

TEST_F(sound_test, only_phones_tablets_and_browsers_are_mobile) {
  EXPECT_EQ(mobile_device(game.w()), 0);
  EXPECT_TRUE(game.logged("This is not a mobile device!"));
  // Each system is set on the same running world, so the answer must follow the current system and
  // not one remembered from the first call.
  for (os_kind os : {os_kind::linux, os_kind::windows, os_kind::macos, os_kind::other}) {
    game.sys().set_os(os);
    EXPECT_EQ(mobile_device(game.w()), 0);
  }
  for (os_kind os : {os_kind::android, os_kind::ios, os_kind::winphone, os_kind::browser}) {
    game.sys().set_os(os);
    EXPECT_EQ(mobile_device(game.w()), 1);
  }
}

}  // namespace
}  // namespace vm::game
