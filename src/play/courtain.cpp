// The halves start together (opening) or a screen apart (closing) and speed up to 40 px a
// frame; the gears ride on the half whose side of the screen they stand on.
#include "play/courtain.h"

#include "content/globals.h"
#include "content/sound.h"
#include "platform/world.h"
#include "play/countdown.h"
#include "play/menu_gear.h"
#include "play/tutorial_msg.h"

namespace vm::game {

namespace {

// Where the gears stand when the halves meet, how fast they turn and how large they are.
struct gear_place {
  double x, y, speed, size;
};
constexpr std::array<gear_place, 6> gear_places{{{480, 30, -1, 0.9},
                                                 {155, 110, 1, 0.5},
                                                 {210, 530, -1, 0.8},
                                                 {870, 400, 1, 1.2},
                                                 {945, 60, -1, 0.7},
                                                 {1300, 400, -1, 0.5}}};

// Halves this far apart uncover the whole view; past it a closing curtain starts.
constexpr double open_offset = 768;
// A closing curtain is shut once the halves overlap this much.
constexpr double shut_overlap = -40;

}  // namespace

void courtain::create() { depth = depth_curtain; }

void courtain::start_moving() {
  offset = direction_ < 0 ? open_offset : 0;
  for (std::size_t i = 0; i < gear_places.size(); ++i) {
    const gear_place& p = gear_places[i];
    menu_gear* g = create_menu_gear(w(), p.x, p.y, p.speed, p.size);
    g->depth = depth_curtain_gear;
    gears_[i] = g->id();
  }
  place_gears();
  init = 1;
  // The closing curtain's caller has usually started the sound already this frame.
  const sound_id snd = art_registry::get().sound("snd_transition");
  if (!w().svc().sound->sound_playing(snd)) play_sfx(w(), snd);
}

void courtain::place_gears() {
  const double half = w().current().width / 2.0;
  for (entity_id id : gears_) {
    if (menu_gear* g = w().get<menu_gear>(id))
      g->x = g->orig_x > half ? g->orig_x + offset : g->orig_x - offset;
  }
}

void courtain::opened() {
  world& wd = w();
  offset = open_offset;
  const scene& s = wd.current();
  const double px = s.width / 2.0 - 150 + s.view0.x;
  const double py = s.height / 2.0 - 100;
  globals& g = glob(w());
  // A retried attempt had gone live, so its pages were read already.
  const bool pages = tutorial_first_msg(int(g.level_selected)) >= 0 && !g.retry;
  g.retry = false;
  if (!pages) {
    wd.create<countdown>(px, py);
  } else {
    wd.create<tutorial_msg>(px, py);
  }
  destroy();
}

void courtain::step() {
  if (direction_ == 0) return;
  if (init == 0) start_moving();
  if (step_ >= 1 && step_ <= 39) step_ += 10;
  offset += step_ * direction_;
  place_gears();
  if (direction_ < 0) {
    // Shut: a retry asks for play again, a designer's trial goes back to its editor, the
    // rest to the menus.
    if (offset < shut_overlap) {
      const std::string to = !next_scene.empty()   ? next_scene
                             : glob(w()).trial_run ? "editor"
                                                   : "menu";
      w().goto_scene(to);
    }
  } else if (offset > open_offset && !w().exists<countdown>(true) &&
             !w().exists<tutorial_msg>(true)) {
    opened();
  }
}

void courtain::draw(gfx& g) {
  if (init != 1) return;
  const art_registry& art = art_registry::get();
  const scene& s = w().current();
  const double cx = s.view0.x + s.width / 2.0;
  const double cy = s.height / 2.0;
  g.sprite(art.picture("curtain_left"), 0, cx - offset, cy);
  g.sprite(art.picture("curtain_right"), 0, cx + offset, cy);
}

void courtain::removed() {
  for (entity_id id : gears_) w().remove(id);
}

courtain* create_courtain(world& w, double direction) {
  courtain* c = w.create<courtain>(0, 0);
  c->direction_ = direction;
  return c;
}

}  // namespace vm::game
