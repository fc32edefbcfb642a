// The splash stands on a light card so the maker's address reads in black.
#include "startup/splash.h"

#include <memory>
#include <utility>
#include <vector>

#include "art/menu_art.h"
#include "content/globals.h"
#include "platform/gfx.h"
#include "platform/log.h"
#include "platform/numbers.h"
#include "platform/world.h"

namespace vm::game {
namespace {

// What the job makes: the title's music and the strips of its pictures.
struct title_art {
  sound_id music = no_sound;
  // Stays empty when the music needed no synthesis; async then leaves the registry's samples
  // alone.
  pcm samples;
  std::vector<std::pair<picture_id, image>> pictures;
};

}  // namespace

// Starts the three-second timer and the title job side by side; leave_when_ready lets the later of
// the two open the menu.
void splash::create() {
  audio& a = *w().svc().sound;
  a.stop_all();
  if (glob(w()).vol_mus != 0 || glob(w()).vol_sfx != 0) {
    a.play(art_registry::get().sound("jingle"), 10, false);
  }
  sprite = art_registry::get().picture("maker_logo");
  timers[0] = 3 * frame_rate;
  prepare_title();
}

// The work owns copies of the definitions it paints and synthesises from, so it reads
// nothing the game's thread may change; one sound or one picture a slice.
void splash::prepare_title() {
  // Returning here, or below with nothing to make, leaves job_ at -1, so the splash waits for its
  // timer alone.
  if (!w().svc().work) return;
  const art_registry& reg = art_registry::get();
  std::function<pcm()> synth;
  const sound_id music = reg.sound(art::title_music);
  if (const sound_def* def = reg.sound_at(music); def && def->synth && !reg.has_samples(music))
    synth = def->synth;
  std::vector<std::pair<picture_id, picture_def>> wanted;
  for (const char* name : art::title_pictures) {
    const picture_id pic = reg.picture(name);
    if (w().g().wants_picture(pic)) wanted.emplace_back(pic, *reg.picture_at(pic));
  }
  if (!synth && wanted.empty()) return;
  auto made = std::make_shared<title_art>();
  const double scale = w().g().picture_scale();
  made->music = music;
  std::size_t next = 0;
  // The mutable lambda keeps its place between slices. With music and two pictures, the first call
  // synthesises, the next two paint, and the fourth hands over the shared result.
  job_ = w().svc().work->submit(
      "title_art",
      [synth, wanted, made, next, scale](const std::stop_token&) mutable -> slice_result {
        if (synth) {
          made->samples = synth();
          synth = nullptr;
          return more_to_do();
        }
        if (next < wanted.size()) {
          const auto& [pic, def] = wanted[next++];
          made->pictures.emplace_back(pic, art_registry::paint_strip(def, scale));
          return more_to_do();
        }
        return finished_with(made);
      });
}

void splash::step() {
  if (!time_up_ || leaving_) return;
  // waited_ counts steps after the timer has run out, so the job has the three seconds and then up
  // to 300 steps more.
  if (++waited_ >= longest_wait && preparing()) {
    log_line("The title's music and pictures are not ready after the splash; the menu makes them");
    w().svc().work->cancel("title_art");
    // Makes preparing() false so the splash can leave, and makes async ignore a result that still
    // arrives.
    job_ = -1;
  }
  leave_when_ready();
}

void splash::timer(int n) {
  if (n != 0) return;
  time_up_ = true;
  leave_when_ready();
}

void splash::async(const async_event& ev) {
  if (ev.from != async_event::source::job || ev.id != job_ || job_ == -1) return;
  // Cleared before the result is examined, so success and failure both let the splash leave.
  job_ = -1;
  // The pointer form of any_cast gives null for an empty or differently typed result, which the
  // test below treats as a failure.
  const auto* made = std::any_cast<std::shared_ptr<title_art>>(&ev.result);
  if (ev.status != 0 || !made || !*made) {
    log_line(
        "The title's music and pictures could not be made during the splash; the menu makes "
        "them");
  } else {
    title_art& art = **made;
    if (!art.samples.samples.empty())
      art_registry::get().keep_samples(art.music, std::move(art.samples));
    for (auto& [pic, strip] : art.pictures) w().g().take_picture(pic, std::move(strip));
  }
  leave_when_ready();
}

// Reached from step, timer and async, in whichever order they come; leaving_ makes sure the menu
// is requested once.
void splash::leave_when_ready() {
  if (!time_up_ || leaving_ || preparing()) return;
  leaving_ = true;
  w().goto_scene("menu");
}

// Going away with the job still running cancels it, since its result would have no taker.
void splash::removed() {
  if (preparing() && w().svc().work) w().svc().work->cancel("title_art");
}

void splash::draw(gfx& g) {
  const scene& s = w().current();
  const double cx = s.width / 2.0;
  const double cy = s.height / 2.0;
  g.rectangle(0, 0, s.width, s.height, false, colour::hex(0xE8F4F8), 1);
  g.sprite(sprite, 0, cx, cy);
  g.set_font(font_role::web_address);
  g.set_colour(c_black);
  g.set_alpha(1);
  g.set_halign(halign::center);
  g.set_valign(valign::middle);
  g.text(cx, cy + 200, build().maker_web_address);
}

}  // namespace vm::game
