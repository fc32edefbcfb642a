// The SDL audio back-end: a float stereo device whose callback runs the mixer.
#include "platform/sdl/sdl_audio.h"

#include <SDL.h>

#include <string>
#include <type_traits>

#include "platform/log.h"

namespace vm {

static_assert(std::is_same_v<std::uint8_t, Uint8>, "the callback is declared without SDL types");

// Every call first brings the voices up to now, then holds the device lock,
// the same lock SDL holds around the callback.
class sdl_audio::guard {
 public:
  explicit guard(const sdl_audio& a) : a_(a) {
    a_.catch_up();
    if (a_.device_ != 0) SDL_LockAudioDevice(a_.device_);
  }
  ~guard() {
    if (a_.device_ != 0) SDL_UnlockAudioDevice(a_.device_);
  }
  guard(const guard&) = delete;
  guard& operator=(const guard&) = delete;

 private:
  const sdl_audio& a_;
};

sdl_audio::sdl_audio(mixer::sample_source source)
    : mixer_(std::move(source)), clock_start_(std::chrono::steady_clock::now()) {
  // SDL counts subsystem starts, so starting it here as well is harmless when
  // the app already has, and the matching quit leaves the app's start alone.
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    log_line(std::string("audio: no sound, SDL audio could not start: ") + SDL_GetError());
    return;
  }
  owns_subsystem_ = true;
  open_device();
}

sdl_audio::~sdl_audio() {
  close_device();
  if (owns_subsystem_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void sdl_audio::open_device() {
  SDL_AudioSpec want{};
  want.freq = audio_rate;
  want.format = AUDIO_F32SYS;
  want.channels = 2;
  want.samples = 1024;
  want.callback = &sdl_audio::callback;
  want.userdata = this;
  SDL_AudioSpec have{};
  // No changes allowed: SDL converts to whatever the hardware wants, so the
  // callback always sees 44100 Hz float stereo.
  device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
  if (device_ == 0) {
    log_line(std::string("audio: no sound, the audio device could not be opened: ") +
             SDL_GetError());
    return;
  }
  SDL_PauseAudioDevice(device_, 0);
}

void sdl_audio::close_device() const {
  if (device_ == 0) return;
  SDL_CloseAudioDevice(device_);
  device_ = 0;
}

void sdl_audio::callback(void* self, std::uint8_t* stream, int len) {
  // SDL holds the device lock for the whole callback.
  auto& a = *static_cast<sdl_audio*>(self);
  const int frames = len / int(2 * sizeof(float));
  a.mixer_.mix(reinterpret_cast<float*>(stream), frames, 2);
}

void sdl_audio::catch_up() const {
  if (device_ != 0) {
    if (SDL_GetAudioDeviceStatus(device_) != SDL_AUDIO_STOPPED) return;
    log_line("audio: the audio device was lost, carrying on without sound");
    close_device();
    clock_start_ = std::chrono::steady_clock::now();
    clock_samples_ = 0;
    return;
  }
  const std::chrono::duration<double> elapsed = std::chrono::steady_clock::now() - clock_start_;
  const auto due = std::int64_t(elapsed.count() * audio_rate);
  mixer_.advance(due - clock_samples_);
  clock_samples_ = due;
}

voice_id sdl_audio::play(sound_id snd, int priority, bool loop) {
  mixer_.samples(snd);  // a first synthesis happens here, not under the lock
  const guard g(*this);
  return mixer_.play(snd, priority, loop);
}

void sdl_audio::stop(voice_id v) {
  const guard g(*this);
  mixer_.stop(v);
}

void sdl_audio::stop_sound(sound_id snd) {
  const guard g(*this);
  mixer_.stop_sound(snd);
}

void sdl_audio::stop_all() {
  const guard g(*this);
  mixer_.stop_all();
}

bool sdl_audio::is_playing(voice_id v) const {
  const guard g(*this);
  return mixer_.is_playing(v);
}

bool sdl_audio::sound_playing(sound_id snd) const {
  const guard g(*this);
  return mixer_.sound_playing(snd);
}

void sdl_audio::set_pitch(sound_id snd, double pitch) {
  const guard g(*this);
  mixer_.set_pitch(snd, pitch);
}

double sdl_audio::pitch(sound_id snd) const {
  const guard g(*this);
  return mixer_.pitch(snd);
}

void sdl_audio::set_master_gain(double g) {
  const guard lock(*this);
  mixer_.set_master_gain(g);
}

double sdl_audio::master_gain() const {
  const guard g(*this);
  return mixer_.master_gain();
}

void sdl_audio::set_channels(int n) {
  const guard g(*this);
  mixer_.set_channels(n);
}

int sdl_audio::channels() const {
  const guard g(*this);
  return mixer_.channels();
}

int sdl_audio::voices_playing() const {
  const guard g(*this);
  return mixer_.voices_playing();
}

}  // namespace vm
