// Switches read the settings when they are made, so a screen that is reopened shows them rightly.
#include "ui/sound_switches.h"

#include "art/menu_art.h"
#include "content/globals.h"
#include "content/settings.h"
#include "content/sound.h"
#include "platform/numbers.h"
#include "platform/world.h"
#include "ui/overlays.h"

namespace vm::game {
namespace {

// The sound plays at any setting but 0 (an edited file may hold 0.3), so the switches call
// that on too, and show and flip what plays.
bool sound_on(double setting) { return setting != 0; }

// The sound switches keep working while the coin shop is open above the pause panel (the
// other switches hold still under it); a dialog or popup over them still stops them.
void sound_switch_release(generic_button& b, double& status) {
  if (confirm_open(b.w()) || beneath_overlay(b)) return;
  b.button_release();
  status = sound_on(status) ? 0 : 1;
}

}  // namespace

// -- the music switch ------------------------------------------------------------------------

void msw_mus::create() {
  g_mswitch::create();
  icon = art_registry::get().picture(art::icon_music);
  status = glob(w()).vol_mus;
}

void msw_mus::press() {
  if (!confirm_open(w()) && !beneath_overlay(*this)) button_press();
}

void msw_mus::release() {
  world& wd = w();
  if (confirm_open(wd)) return;
  sound_switch_release(*this, status);
  globals& g = glob(w());
  if (sound_on(status)) {
    g.vol_mus = 1;
    play_mus(w(), which_mus(w()));
  } else {
    g.vol_mus = 0;
    wd.svc().sound->stop_all();
  }
  save_setting(w(), "SETTINGS", "music", g.vol_mus);
}

bool msw_mus::shows_on() const { return sound_on(status); }

// -- the sound switch ------------------------------------------------------------------------

void msw_sfx::create() {
  g_mswitch::create();
  icon = art_registry::get().picture(art::icon_sound);
  status = glob(w()).vol_sfx;
}

void msw_sfx::press() {
  if (confirm_open(w()) || beneath_overlay(*this)) return;
  button_press();
  globals& g = glob(w());
  g.vol_sfx = sound_on(status) ? 0 : 1;
  save_setting(w(), "SETTINGS", "sfx", g.vol_sfx);
}

void msw_sfx::release() { sound_switch_release(*this, status); }

bool msw_sfx::shows_on() const { return sound_on(status); }

}  // namespace vm::game
