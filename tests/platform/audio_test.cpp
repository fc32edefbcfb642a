// Tests of the sound service: voice stealing, endings, pitch, gain, back-ends and synthesis
// helpers.
#include <SDL.h>
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "platform/art.h"
#include "platform/headless/null_audio.h"
#include "platform/log.h"
#include "platform/mixer.h"
#include "platform/sdl/sdl_audio.h"
#include "platform/synth.h"

namespace vm {
namespace {

// Sample counts below are multiples of this, so a length of frame * 3 lasts three calls of
// advance_frame() at pitch 1.
constexpr int frame = null_audio::samples_per_frame;

// Registers (once per name) a sound made of the given samples.
sound_id sound_of(const std::string& name, std::vector<float> samples) {
  // The generator owns the moved samples and returns a copy of them, so it can run more than once.
  // Since a name registers once, a name used by two tests has to describe the same samples, as
  // "ten_frames" does below.
  return art_registry::get().add_sound(
      {"audio_test_" + name, [s = std::move(samples)] { return pcm{s}; }, false});
}

// A constant sound, handy for reading gain straight off the output.
sound_id flat_sound(const std::string& name, int length, float value) {
  // The parentheses pick the vector's fill constructor; braces would ask for a list of two
  // elements.
  return sound_of(name, std::vector<float>(std::size_t(length), value));
}

// Frames a fresh voice of the sound plays before it has ended.
int frames_heard(null_audio& a, sound_id snd) {
  const voice_id v = a.play(snd, 1, false);
  int frames = 0;
  // The cap keeps a voice that never ends from hanging the test: the caller then sees 10000
  // instead of the count it expects.
  while (a.is_playing(v) && frames < 10000) {
    a.advance_frame();
    ++frames;
  }
  return frames;
}

// One row of the table: the voices in place before a new one is played, and what must have
// happened after it. The order of playing gives both a voice's age and the index that stolen
// refers to.
struct steal_case {
  const char* name;
  int channels;
  std::vector<int> playing;  // priorities, oldest first
  int priority;              // of the new voice
  int stolen;                // index into playing, -1 for none
  bool gets_voice;
};
// GoogleTest finds this by argument-dependent lookup and prints the row readably when a case
// fails.
void PrintTo(const steal_case& c, std::ostream* os) {
  *os << std::boolalpha << c.name << ": " << c.channels << " channels, playing "
      << ::testing::PrintToString(c.playing) << ", new priority " << c.priority << ", stolen "
      << c.stolen << ", gets a voice " << c.gets_voice;
}

class voice_stealing : public ::testing::TestWithParam<steal_case> {};

// Fills the mixer with looping voices, plays one more, then checks three things that must agree:
// whether the new voice got an id, which old voice fell silent, and how many remain.
TEST_P(voice_stealing, takes_the_lowest_oldest_voice_only_when_it_does_not_outrank) {
  const auto& c = GetParam();
  const sound_id snd = flat_sound("steal", frame * 10, 0.1f);
  null_audio a;
  a.set_channels(c.channels);
  std::vector<voice_id> voices;
  // Playing in table order makes a lower index an older voice. No row lists more voices than
  // channels, so nothing is stolen during this set-up.
  for (const int p : c.playing) voices.push_back(a.play(snd, p, true));

  const voice_id fresh = a.play(snd, c.priority, true);

  EXPECT_EQ(fresh != no_voice, c.gets_voice);
  if (c.gets_voice) {
    EXPECT_TRUE(a.is_playing(fresh));
    for (const voice_id v : voices) EXPECT_NE(fresh, v) << "voice ids are never reused";
  }
  for (std::size_t i = 0; i < voices.size(); ++i) {
    // A stolen of -1 equals no index, so each old voice is then expected to play on.
    EXPECT_EQ(a.is_playing(voices[i]), int(i) != c.stolen) << "voice " << i;
  }
  // With {10, 5, 10} and a new priority of 7 this is 3 + 1 - 1 = 3; a refused voice leaves the
  // count as it was.
  EXPECT_EQ(a.voices_playing(),
            int(voices.size()) + (c.gets_voice ? 1 : 0) - (c.stolen >= 0 ? 1 : 0));
}

// The rows pin the rule down: a free channel is used first, else the lowest priority loses its
// oldest voice, provided the new priority is at least equal. So 5 takes a 5, but 1 cannot take a
// 2. The last argument turns each row's name into part of the test name, so names must be unique
// and made of letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    cases, voice_stealing,
    ::testing::Values(steal_case{"free_channel_left", 3, {10, 10}, 1, -1, true},
                      steal_case{"equal_priority_takes_the_oldest", 2, {5, 5}, 5, 0, true},
                      steal_case{"takes_the_lowest_not_the_oldest", 3, {10, 5, 10}, 7, 1, true},
                      steal_case{"oldest_among_the_lowest", 3, {3, 9, 3}, 3, 0, true},
                      steal_case{"every_voice_outranks", 2, {10, 10}, 9, -1, false},
                      steal_case{"one_voice_outranks_the_rest_lower", 2, {10, 2}, 1, -1, false},
                      steal_case{"no_channels_at_all", 0, {}, 100, -1, false}),
    [](const auto& info) { return std::string(info.param.name); });

// The looping voice of priority 10 holds the only channel, so the call with priority 3 is refused.
// It still gets a log entry, with no_voice as its voice.
TEST(null_audio_test, logs_every_play_call_including_refused_ones) {
  const sound_id snd = flat_sound("log", frame, 0.1f);
  null_audio a;
  a.set_channels(1);
  const voice_id first = a.play(snd, 10, true);
  const voice_id refused = a.play(snd, 3, false);

  // An ASSERT, because the lines below index the log and must not run if it is shorter.
  ASSERT_EQ(a.log.size(), 2u);
  EXPECT_EQ(a.log[0].snd, snd);
  EXPECT_EQ(a.log[0].priority, 10);
  EXPECT_TRUE(a.log[0].loop);
  EXPECT_EQ(a.log[0].voice, first);
  EXPECT_EQ(a.log[1].priority, 3);
  EXPECT_FALSE(a.log[1].loop);
  EXPECT_EQ(refused, no_voice);
  EXPECT_EQ(a.log[1].voice, no_voice);
}

TEST(null_audio_test, a_one_shot_ends_after_its_length_and_a_loop_plays_on) {
  const sound_id snd = flat_sound("three_frames", frame * 3, 0.1f);
  null_audio a;
  const voice_id once = a.play(snd, 1, false);
  const voice_id looped = a.play(snd, 1, true);

  a.advance_frame();
  a.advance_frame();
  EXPECT_TRUE(a.is_playing(once));
  // The third frame uses up the last sample, and the voice counts as ended at once, not one frame
  // later.
  a.advance_frame();
  EXPECT_FALSE(a.is_playing(once));
  EXPECT_TRUE(a.is_playing(looped));

  for (int i = 0; i < 100; ++i) a.advance_frame();
  EXPECT_TRUE(a.is_playing(looped));
  EXPECT_TRUE(a.sound_playing(snd));
  // The ended one-shot no longer counts, though it shares its sound with the loop; sound_playing()
  // stays true until the loop is stopped as well.
  EXPECT_EQ(a.voices_playing(), 1);
  a.stop(looped);
  EXPECT_FALSE(a.sound_playing(snd));
}

TEST(null_audio_test, doubling_the_pitch_halves_the_time_a_sound_plays) {
  const sound_id snd = flat_sound("ten_frames", frame * 10, 0.1f);
  null_audio a;
  EXPECT_EQ(frames_heard(a, snd), 10);
  // Pitch belongs to the sound rather than to a voice, so setting it here reaches the voice that
  // frames_heard() starts next. Ten frames of samples read at double speed last 10 / 2 = 5 frames,
  // and at half speed 10 / 0.5 = 20.
  a.set_pitch(snd, 2);
  EXPECT_DOUBLE_EQ(a.pitch(snd), 2);
  EXPECT_EQ(frames_heard(a, snd), 5);
  a.set_pitch(snd, 0.5);
  EXPECT_EQ(frames_heard(a, snd), 20);
}

TEST(null_audio_test, pitch_changes_a_voice_already_playing_but_not_other_sounds) {
  const sound_id snd = flat_sound("ten_frames", frame * 10, 0.1f);
  const sound_id other = flat_sound("ten_frames_other", frame * 10, 0.1f);
  null_audio a;
  const voice_id v = a.play(snd, 1, false);
  const voice_id w = a.play(other, 1, false);
  for (int i = 0; i < 4; ++i) a.advance_frame();
  a.set_pitch(snd, 2);  // six frames of sound left, heard in three
  for (int i = 0; i < 3; ++i) a.advance_frame();
  EXPECT_FALSE(a.is_playing(v));
  // The other sound kept pitch 1, so only 4 + 3 = 7 of its ten frames have gone by.
  EXPECT_TRUE(a.is_playing(w));
  EXPECT_DOUBLE_EQ(a.pitch(other), 1);
}

TEST(null_audio_test, stop_sound_and_stop_all) {
  const sound_id snd = flat_sound("stop_a", frame, 0.1f);
  const sound_id other = flat_sound("stop_b", frame, 0.1f);
  null_audio a;
  const voice_id v1 = a.play(snd, 1, true);
  const voice_id v2 = a.play(snd, 1, true);
  const voice_id w = a.play(other, 1, true);

  a.stop_sound(snd);
  EXPECT_FALSE(a.is_playing(v1));
  EXPECT_FALSE(a.is_playing(v2));
  EXPECT_TRUE(a.is_playing(w));

  // Starts the first sound again beside the second, so that stop_all() has two different sounds to
  // silence.
  a.play(snd, 1, true);
  a.stop_all();
  EXPECT_EQ(a.voices_playing(), 0);
  EXPECT_FALSE(a.sound_playing(snd));
  EXPECT_FALSE(a.sound_playing(other));
  EXPECT_FALSE(a.is_playing(w));

  const voice_id after = a.play(snd, 1, true);
  EXPECT_TRUE(a.is_playing(after));
  // Ids are expected to rise, so an id kept from before stop_all() cannot come to mean a newer
  // voice.
  EXPECT_GT(after, w) << "voice ids are never reused";
  a.stop(no_voice);  // harmless
  EXPECT_TRUE(a.is_playing(after));
}

// Shrinking drops voices by the same order as stealing: lowest priority first, and the oldest
// among equals. Of priorities 1, 9 and 1, the first one goes.
TEST(null_audio_test, fewer_channels_keep_the_voices_that_would_survive_stealing) {
  const sound_id snd = flat_sound("shrink", frame, 0.1f);
  null_audio a;
  const voice_id low_old = a.play(snd, 1, true);
  const voice_id high = a.play(snd, 9, true);
  const voice_id low_new = a.play(snd, 1, true);
  a.set_channels(2);
  EXPECT_EQ(a.channels(), 2);
  EXPECT_TRUE(a.is_playing(high));
  EXPECT_TRUE(a.is_playing(low_new));
  EXPECT_FALSE(a.is_playing(low_old));

  // Counts out of range are clamped at both ends: -4 becomes 0, which also ends the voices still
  // playing, and 1 << 30 becomes max_channels.
  a.set_channels(-4);
  EXPECT_EQ(a.channels(), 0);
  EXPECT_EQ(a.voices_playing(), 0);
  a.set_channels(1 << 30);
  EXPECT_EQ(a.channels(), mixer::max_channels);
}

TEST(null_audio_test, unknown_sounds_and_bad_numbers_are_refused_with_a_log_line) {
  const sound_id snd = flat_sound("bad_numbers", frame, 0.1f);
  null_audio a;
  // Captures the expected complaints so they can be counted, and keeps them out of the test's
  // output.
  log_capture(true);
  log_to_stderr(false);
  log_clear_captured();

  EXPECT_EQ(a.play(no_sound, 1, false), no_voice);
  // An id well past the last registered sound, whatever other tests have added to the shared
  // registry.
  EXPECT_EQ(a.play(art_registry::get().sound_count() + 1000, 1, false), no_voice);
  a.set_pitch(snd, 3);
  a.set_pitch(snd, std::nan(""));
  a.set_master_gain(0.5);
  a.set_master_gain(INFINITY);
  // Takes a copy, so the lines stay available after capturing is switched off.
  const auto lines = log_captured();

  log_capture(false);
  log_to_stderr(true);
  EXPECT_EQ(a.voices_playing(), 0);
  // The refused NaN left the pitch at the 3 set before it, just as the refused infinity left the
  // gain at 0.5.
  EXPECT_DOUBLE_EQ(a.pitch(snd), 3);
  EXPECT_DOUBLE_EQ(a.master_gain(), 0.5);
  // Two refused plays, one NaN pitch and one infinite gain; the valid pitch and gain log nothing.
  EXPECT_EQ(lines.size(), 4u);
  // A finite pitch that is too low is clamped to the minimum, unlike NaN, which changes nothing.
  a.set_pitch(snd, -1);
  EXPECT_DOUBLE_EQ(a.pitch(snd), mixer::min_pitch);
}

// At priority 100 the empty sound would win the only channel if it went through stealing. Instead
// it gets a real id, so the caller does not take it for a refusal, and that id is already
// finished.
TEST(null_audio_test, an_empty_sound_plays_and_has_already_ended) {
  const sound_id empty = sound_of("empty", {});
  const sound_id holder = flat_sound("empty_holder", frame, 0.1f);
  null_audio a;
  a.set_channels(1);
  const voice_id held = a.play(holder, 1, true);
  const voice_id v = a.play(empty, 100, false);
  EXPECT_NE(v, no_voice);
  EXPECT_FALSE(a.is_playing(v));
  EXPECT_TRUE(a.is_playing(held)) << "a silent sound steals no channel";
}

// The mixer's output, read directly.
class mixer_test : public ::testing::Test {
 protected:
  // Mixes the next stretch into one channel. The buffer starts at 99, a value outside the clamped
  // range, so a sample the mixer failed to write would show up, silence included. Each call also
  // moves the voices on, so a second call continues where the first stopped.
  std::vector<float> mono(int frames) {
    std::vector<float> out(std::size_t(frames), 99.0f);
    m.mix(out.data(), frames, 1);
    return out;
  }
  // GoogleTest builds a new fixture for each test, so voices, pitch and gain do not carry over.
  mixer m;
};

TEST_F(mixer_test, master_gain_scales_the_mix_and_the_sum_is_clamped) {
  // The sound is constant and looped, so the position that earlier mono() calls left the voices at
  // does not affect the value read.
  const sound_id snd = flat_sound("flat_quarter", 64, 0.25f);
  m.play(snd, 1, true);
  EXPECT_FLOAT_EQ(mono(4)[3], 0.25f);
  m.play(snd, 1, true);
  // Two voices add up: 0.25 + 0.25.
  EXPECT_FLOAT_EQ(mono(4)[3], 0.5f);

  m.set_master_gain(0.5);
  EXPECT_FLOAT_EQ(mono(4)[3], 0.25f);
  m.set_master_gain(0);
  EXPECT_FLOAT_EQ(mono(4)[3], 0.0f);

  m.set_master_gain(4);
  EXPECT_FLOAT_EQ(mono(4)[3], 1.0f) << "2 x 0.25 x 4 clamps to 1";
  // A negative gain is clamped to 0, whereas an infinite one is refused and keeps the old value.
  m.set_master_gain(-2);
  EXPECT_DOUBLE_EQ(m.master_gain(), 0);
}

TEST_F(mixer_test, stereo_output_carries_the_same_sound_on_both_sides) {
  const sound_id snd = sound_of("negative_ramp", {-0.1f, -0.2f, -0.3f});
  m.play(snd, 1, false);
  // Four frames of two interleaved samples. The sound has three samples, so the last pair must be
  // written as silence.
  std::vector<float> out(8, 99.0f);
  m.mix(out.data(), 4, 2);
  EXPECT_EQ(out, (std::vector<float>{-0.1f, -0.1f, -0.2f, -0.2f, -0.3f, -0.3f, 0, 0}));
}

TEST_F(mixer_test, a_loop_wraps_and_a_one_shot_falls_silent) {
  const sound_id snd = sound_of("three_steps", {0.1f, 0.2f, 0.3f});
  const voice_id looped = m.play(snd, 1, true);
  // Seven samples are two full rounds of three and the first of the next. The exact comparison
  // also requires that samples pass unaltered at the default pitch and gain.
  EXPECT_EQ(mono(7), (std::vector<float>{0.1f, 0.2f, 0.3f, 0.1f, 0.2f, 0.3f, 0.1f}));
  // Stopped first, or the loop would be added to the one-shot mixed next.
  m.stop(looped);

  const voice_id once = m.play(snd, 1, false);
  EXPECT_EQ(mono(5), (std::vector<float>{0.1f, 0.2f, 0.3f, 0, 0}));
  EXPECT_FALSE(m.is_playing(once));
}

TEST_F(mixer_test, half_pitch_interpolates_between_samples) {
  const sound_id snd = sound_of("peak", {0.0f, 0.8f, 0.0f});
  m.set_pitch(snd, 0.5);
  const voice_id v = m.play(snd, 1, false);
  // The read position moves by 0.5: 0, 0.5, 1, 1.5, 2, 2.5. Position 0.5 lies halfway between 0.0
  // and 0.8 and so gives 0.4. The three samples fill six outputs, and the seventh is past the end.
  const auto out = mono(7);
  const std::vector<float> expected{0.0f, 0.4f, 0.8f, 0.4f, 0.0f, 0.0f, 0.0f};
  for (std::size_t i = 0; i < expected.size(); ++i) EXPECT_NEAR(out[i], expected[i], 1e-6) << i;
  EXPECT_FALSE(m.is_playing(v));
}

TEST_F(mixer_test, a_custom_sample_source_replaces_the_registry) {
  const pcm tone{{0.5f, 0.5f}};
  // The lambda holds tone by reference, so tone is declared first and outlives the mixer. A null
  // pointer means the sound is unknown, which makes play(8) below return no_voice.
  mixer own([&tone](sound_id snd) { return snd == 7 ? &tone : nullptr; });
  const voice_id v = own.play(7, 1, false);
  std::vector<float> out(3);
  own.mix(out.data(), 3, 1);
  EXPECT_EQ(out, (std::vector<float>{0.5f, 0.5f, 0.0f}));
  EXPECT_FALSE(own.is_playing(v));
  EXPECT_EQ(own.play(8, 1, false), no_voice);
}

// Restores an environment variable when the test ends.
class scoped_env {
 public:
  // The old value is copied into a string before setenv(), which may invalidate the pointer from
  // getenv(). The name is kept as a pointer only, so it has to outlive this object; string
  // literals do.
  scoped_env(const char* name, const char* value) : name_(name) {
    if (const char* old = std::getenv(name)) old_ = old;
    setenv(name, value, 1);
  }
  ~scoped_env() {
    // An empty optional means the variable was not set at all, which differs from being set to an
    // empty string, so it is removed rather than blanked.
    if (old_) {
      setenv(name_, old_->c_str(), 1);
    } else {
      unsetenv(name_);
    }
  }
  // A copy would restore the variable a second time, perhaps after someone else had changed it.
  scoped_env(const scoped_env&) = delete;
  scoped_env& operator=(const scoped_env&) = delete;

 private:
  const char* name_;
  std::optional<std::string> old_;
};

TEST(sdl_audio_test, plays_on_the_dummy_driver) {
  // Declared before the audio object, so the variable is in place while that object starts up and
  // is restored only after it is destroyed.
  const scoped_env driver("SDL_AUDIODRIVER", "dummy");
  const sound_id snd = flat_sound("sdl_loop", frame, 0.1f);
  sdl_audio a;
  ASSERT_TRUE(a.has_device()) << SDL_GetError();
  // Looped, because the sound is one frame long and a one-shot could run out during the sleep
  // below.
  const voice_id v = a.play(snd, 5, true);
  EXPECT_TRUE(a.is_playing(v));
  a.set_pitch(snd, 1.5);
  a.set_master_gain(0.5);
  EXPECT_DOUBLE_EQ(a.pitch(snd), 1.5);
  EXPECT_EQ(a.channels(), mixer::default_channels);
  // Let the device's thread mix a few buffers under the lock.
  std::this_thread::sleep_for(std::chrono::milliseconds(60));
  EXPECT_TRUE(a.is_playing(v));
  a.stop_all();
  EXPECT_FALSE(a.sound_playing(snd));
}

TEST(sdl_audio_test, without_a_device_sounds_run_on_the_clock) {
  // If SDL's audio is already running, the driver name set below would no longer decide which
  // driver is used, so the test could not create the case it is about.
  if (SDL_WasInit(SDL_INIT_AUDIO) != 0) GTEST_SKIP() << "SDL audio is already started here";
  const scoped_env driver("SDL_AUDIODRIVER", "no_such_driver");
  const sound_id short_snd = flat_sound("sdl_short", audio_rate / 100, 0.1f);
  log_capture(true);
  log_to_stderr(false);
  log_clear_captured();
  // Capturing surrounds just the construction, so the single line expected below comes from
  // failing to open a device.
  sdl_audio a;
  const auto lines = log_captured();
  log_capture(false);
  log_to_stderr(true);

  EXPECT_FALSE(a.has_device());
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_NE(lines[0].find("audio"), std::string::npos) << lines[0];
  const voice_id once = a.play(short_snd, 1, false);
  const voice_id looped = a.play(short_snd, 1, true);
  EXPECT_TRUE(a.is_playing(looped));
  // Ten milliseconds of sound; waiting far longer makes the end certain.
  std::this_thread::sleep_for(std::chrono::milliseconds(100));
  // Nothing in this test moves the voices on by hand, so the passing of time alone must end the
  // one-shot while the loop continues.
  EXPECT_FALSE(a.is_playing(once));
  EXPECT_TRUE(a.is_playing(looped));
}

// --- synthesis helpers ---

// Rising zero crossings: the number of whole cycles, give or take one.
int rising_crossings(const pcm& p, std::size_t from = 0, std::size_t to = SIZE_MAX) {
  int n = 0;
  // Cuts the default SIZE_MAX down to the sound's length, so leaving out the last argument means
  // "to the end".
  to = std::min(to, p.samples.size());
  // Starts one past from, because each step compares a sample with the one before it. A wave that
  // begins at zero and rises is therefore not counted at its start.
  for (std::size_t i = from + 1; i < to; ++i) {
    if (p.samples[i - 1] < 0 && p.samples[i] >= 0) ++n;
  }
  return n;
}

// The largest distance from zero on either side; an empty sound gives 0.
float peak(const pcm& p) {
  float m = 0;
  for (const float s : p.samples) m = std::max(m, std::abs(s));
  return m;
}

}  // namespace
// In the wave's own namespace, where the test's printer looks for it.
namespace synth {
// There is no default branch, so a compiler that checks switches over enums can point out a wave
// added without a name here.
void PrintTo(wave w, std::ostream* os) {
  switch (w) {
    case wave::sine:
      *os << "sine";
      return;
    case wave::square:
      *os << "square";
      return;
    case wave::saw:
      *os << "saw";
      return;
    case wave::triangle:
      *os << "triangle";
      return;
    case wave::noise:
      *os << "noise";
      return;
  }
}
}  // namespace synth
namespace {

class wave_shapes : public ::testing::TestWithParam<synth::wave> {};

TEST_P(wave_shapes, have_their_frequency_length_and_amplitude) {
  const pcm p = synth::tone(GetParam(), 441, 0.5, 0.6);
  EXPECT_EQ(p.samples.size(), std::size_t(audio_rate / 2));
  // 441 Hz for half a second is 220.5 cycles. The margin of one covers the half cycle and where in
  // its cycle a shape begins.
  EXPECT_NEAR(rising_crossings(p), 220, 1);
  EXPECT_NEAR(peak(p), 0.6, 0.01);
}

// Noise is left out: its sign changes at random, so crossings would not count cycles.
INSTANTIATE_TEST_SUITE_P(oscillators, wave_shapes,
                         ::testing::Values(synth::wave::sine, synth::wave::square, synth::wave::saw,
                                           synth::wave::triangle));

TEST(synth_test, noise_is_repeatable_for_a_seed_and_stays_in_range) {
  const pcm a = synth::tone(synth::wave::noise, audio_rate, 0.1, 1.0, 42);
  const pcm b = synth::tone(synth::wave::noise, audio_rate, 0.1, 1.0, 42);
  const pcm c = synth::tone(synth::wave::noise, audio_rate, 0.1, 1.0, 43);
  EXPECT_EQ(a.samples, b.samples);
  EXPECT_NE(a.samples, c.samples);
  EXPECT_LE(peak(a), 1.0f);
  double mean = 0;
  for (const float s : a.samples) mean += s;
  EXPECT_NEAR(mean / double(a.samples.size()), 0, 0.05);
  // White noise changes nearly every sample; pitched noise holds its value.
  const pcm low = synth::tone(synth::wave::noise, 100, 0.1, 1.0, 42);
  int changes = 0;
  for (std::size_t i = 1; i < low.samples.size(); ++i)
    changes += low.samples[i] != low.samples[i - 1];
  // At 100 Hz for 0.1 s the noise holds about 10 values, which gives 9 or 10 changes depending on
  // whether the first value counts.
  EXPECT_NEAR(changes, 10, 1);
}

TEST(synth_test, a_sweep_glides_from_one_frequency_to_the_other) {
  const std::size_t tenth = audio_rate / 10;
  for (const auto shape : {synth::glide::exponential, synth::glide::linear}) {
    const pcm p = synth::sweep(synth::wave::sine, 200, 1600, 1.0, 1.0, shape);
    ASSERT_EQ(p.samples.size(), std::size_t(audio_rate));
    const int start = rising_crossings(p, 0, tenth);
    // The last tenth of a second, up to the end of the sound.
    const int end = rising_crossings(p, p.samples.size() - tenth);
    EXPECT_LT(start, 40);  // 22 to 27 cycles in the first tenth
    EXPECT_GT(end, 135);   // 144 to 153 in the last
  }
  // A linear glide is half way at the middle; an exponential one at
  // the geometric mean of its ends.
  const pcm lin = synth::sweep(synth::wave::sine, 200, 1600, 1.0, 1.0, synth::glide::linear);
  // The shape is left out, so this line also requires the default glide to be the exponential one.
  const pcm exp = synth::sweep(synth::wave::sine, 200, 1600, 1.0, 1.0);
  const std::size_t mid = audio_rate / 2;
  // The window is a tenth of a second around the middle. Linear: (200 + 1600) / 2 = 900 Hz, so 90
  // cycles. Exponential: the root of 200 x 1600 is about 566 Hz, so about 57.
  EXPECT_NEAR(rising_crossings(lin, mid - tenth / 2, mid + tenth / 2), 90, 2);
  EXPECT_NEAR(rising_crossings(exp, mid - tenth / 2, mid + tenth / 2), 57, 2);
}

TEST(synth_test, envelope_rises_decays_holds_and_releases_to_zero) {
  // Attack 0.1 s, decay 0.1 s, sustain level 0.5 and release 0.2 s. In a one-second sound the
  // level peaks at 0.1 and settles at 0.2, and the release runs from 0.8 to 1.0.
  const synth::adsr env{0.1, 0.1, 0.5, 0.2};
  struct point {
    double t, level;
  };
  for (const auto& p :
       {point{0, 0}, point{0.05, 0.5}, point{0.1, 1}, point{0.15, 0.75}, point{0.2, 0.5},
        point{0.5, 0.5}, point{0.8, 0.5}, point{0.9, 0.25}, point{1.0, 0}}) {
    EXPECT_NEAR(synth::envelope_at(env, p.t, 1.0), p.level, 1e-9) << "at " << p.t;
  }
  // Too short for every stage: the release starts mid-attack, from where it got to.
  EXPECT_NEAR(synth::envelope_at(env, 0.05, 0.25), 0.5, 1e-9);
  // The release began at 0.25 - 0.2 = 0.05 with level 0.5. Halfway through its 0.2 s, half of that
  // is left.
  EXPECT_NEAR(synth::envelope_at(env, 0.15, 0.25), 0.25, 1e-9);

  // A square wave stays at full magnitude, so the absolute value of a sample reads the envelope's
  // level directly.
  pcm p = synth::tone(synth::wave::square, 100, 1.0);
  synth::envelope(p, env);
  EXPECT_EQ(p.samples.front(), 0.0f);
  EXPECT_EQ(p.samples.back(), 0.0f);
  EXPECT_NEAR(std::abs(p.samples[std::size_t(audio_rate / 2)]), 0.5, 1e-3);
  EXPECT_NEAR(peak(p), 1.0, 1e-3);
}

// The cut-off of 500 Hz is five times the low tone and a sixteenth of the high one, so the first
// must pass almost whole and the second nearly vanish.
TEST(synth_test, low_pass_softens_high_tones_far_more_than_low_ones) {
  pcm low = synth::tone(synth::wave::sine, 100, 0.2);
  pcm high = synth::tone(synth::wave::sine, 8000, 0.2);
  synth::low_pass(low, 500);
  synth::low_pass(high, 500);
  EXPECT_GT(peak(low), 0.95f);
  EXPECT_LT(peak(high), 0.15f);
}

TEST(synth_test, normalise_mix_and_concat) {
  pcm quiet = synth::tone(synth::wave::triangle, 220, 0.1, 0.2);
  synth::normalise(quiet, 0.9);
  EXPECT_NEAR(peak(quiet), 0.9, 1e-6);
  // Silence has no peak to scale by, so normalise() must leave it alone rather than divide by
  // zero.
  pcm silent = synth::silence(0.1);
  synth::normalise(silent);
  EXPECT_EQ(peak(silent), 0.0f);

  const pcm a{{0.5f, 0.5f}};
  const pcm b{{0.25f, 0.25f, 0.25f}};
  // The mix is as long as its longest part, and past the end of the shorter one only the longer is
  // heard. These values are exact in binary, so the sums can be compared exactly.
  EXPECT_EQ(synth::mix({a, b}).samples, (std::vector<float>{0.75f, 0.75f, 0.25f}));
  EXPECT_EQ(synth::concat({a, b}).samples, (std::vector<float>{0.5f, 0.5f, 0.25f, 0.25f, 0.25f}));

  pcm base = a;
  // The offset of 1 / audio_rate seconds is one sample, and the gain of 2 turns 0.25 into 0.5. The
  // second value becomes 0.5 + 0.5 = 1.0, and base grows from two samples to four.
  synth::mix_into(base, b, 1.0 / audio_rate, 2.0);
  EXPECT_EQ(base.samples, (std::vector<float>{0.5f, 1.0f, 0.5f, 0.5f}));
  synth::clamp(base);  // already in range
  // Scaling alone does not limit: the values become 2, 4, 2 and 2, and the clamp then brings them
  // to 1.
  synth::scale(base, 4);
  synth::clamp(base);
  EXPECT_EQ(base.samples, (std::vector<float>{1.0f, 1.0f, 1.0f, 1.0f}));

  // Negative and NaN durations count as no samples, so a tone of -2 seconds is empty instead of
  // asking for an absurd size.
  EXPECT_EQ(synth::samples_for(-1), 0);
  EXPECT_EQ(synth::samples_for(NAN), 0);
  EXPECT_EQ(synth::tone(synth::wave::sine, 440, -2).samples.size(), 0u);
  EXPECT_DOUBLE_EQ(synth::seconds_of(synth::silence(0.5)), 0.5);
}

}  // namespace
}  // namespace vm
