// The whole start-up runs once, in the creation of `init`, and then opens the splash scene.
#include "startup/boot.h"

#include <algorithm>

#include "content/content_files.h"
#include "content/globals.h"
#include "content/settings.h"
#include "content/sound.h"
#include "content/upcalls.h"
#include "platform/files.h"
#include "platform/gfx.h"
#include "platform/log.h"
#include "platform/numbers.h"
#include "progress/inventory.h"
#include "progress/store.h"
#include "startup/shot_counter.h"
#include "startup/window_state.h"
#include "ui/focus.h"

namespace vm::game {

// Takes a world from its reset state to its opening scene. define_globals fills the shared globals
// from the settings file and the build's defaults and creates the screenshot and focus entities;
// configure_view then sizes the scenes, and set_particles puts the particle handles into the same
// globals. init::create runs them in that order and stops after the first if it has left a
// non-zero exit code. The start options decide the scene at the end: the editor first, then a
// requested level, then the splash.
startup_options& start_options(world& w) { return w.part<startup_options>(); }

boot_results& boot_state(world& w) { return w.part<boot_results>(); }

// Searches packs, then robots, then levels, and stops at the first match. The loop runs over
// g.pack_number, so define_globals must have set it. Packs and robots count from 0 in the loops
// but are stored from 1, while k already starts at 1: a match at p = 1, r = 0, k = 4 stores pack
// 2, robot 1, level 4.
bool select_global_level(world& w, int level) {
  globals& g = glob(w);
  const file_places& places = w.places;
  g.level_selected = level;
  for (int p = 0; p < int(g.pack_number); ++p) {
    const int robots = pack_robot_count(places, p);
    for (int r = 0; r < robots; ++r) {
      const int levels = robot_level_count(places, p, r);
      for (int k = 1; k <= levels; ++k) {
        if (robot_level(places, p, r, k) != level) continue;
        g.pack_selected = p + 1;
        g.robot_selected = r + 1;
        g.level_selected_rel = k;
        g.rs_levels = levels;
        g.rs_draw = robot_draw(places, p, r);
        g.robots_in_pack = robots;
        return true;
      }
    }
  }
  return false;
}

void read_service_addresses(world& w) {
  globals& g = glob(w);
  const build_settings& b = build();
  const auto peek = [&w](const char* key, const std::string& def) {
    return peek_setting(w, "SERVICES", key, def);
  };
  g.services.maker_base_url = peek("maker_base_url", b.maker_base_url);
  g.services.social.app_id = g.facebook_app_id;
  g.services.social.client_token = peek("social_client_token", b.social_client_token);
  g.services.social.device_url = peek("social_device_url", b.social_device_url);
  g.services.social.token_url = peek("social_token_url", b.social_token_url);
  g.services.social.graph_url = peek("social_graph_url", b.social_graph_url);
}

// On unplayable content this returns early with exit_code at 1 and the settings unread, so a
// caller has to check exit_code before using the globals.
void define_globals(world& w) {
  reset_globals(w);
  globals& g = glob(w);
  remove_leftover_temporaries(w.places.save_dir);
  // Content that cannot be played ends the run before anything is read or written.
  if (const std::string problem = content_folder_problem(w.places); !problem.empty()) {
    log_line(problem);
    w.exit_code = 1;
    w.svc().sys->end_game();
    return;
  }

  g.switchs = 0;
  g.level = 0;
  g.selected = no_entity;
  g.selector_rot = 0;

  g.vol_mus = load_setting(w, "SETTINGS", "music", 0.7);
  g.vol_sfx = load_setting(w, "SETTINGS", "sfx", 0.7);
  g.notifications = load_setting(w, "SETTINGS", "notifications", 1.0);
  g.directional = load_setting(w, "SETTINGS", "directional", 1.0);
  g.unseen_achievements = load_setting(w, "SETTINGS", "unseen_achievements", 0.0);
  g.Auth = load_setting(w, "FACEBOOK", "authorised", 0.0);
  // Counts the present start as well: a stored 4 becomes 5, and a first run gives 1.
  g.times_loaded = load_setting(w, "STATS", "loads", 0.0) + 1;
  save_setting(w, "STATS", "loads", g.times_loaded);

  g.name.clear();
  g.facebook_app_id = peek_setting(w, "SERVICES", "social_app_id", build().facebook_app_id);
  // Has to follow the line above, because it copies g.facebook_app_id into the social settings,
  // and has to precede social_net->init, which is handed those settings.
  read_service_addresses(w);
  g.my_fb_id = -1;

  // The upcalls are optional hooks, so each is tested before it is called.
  if (upcalls_of(w).create_maker_requests) upcalls_of(w).create_maker_requests(w);

  // The wide layout's heartbeat trace; a second boot of the same world leaves it where it is.
  boot_state(w).heartbeat_shift = 171;

  audio& a = *w.svc().sound;
  a.set_master_gain(0.7);
  a.set_channels(truthy(mobile_device(w)) ? 32 : 200);

  w.svc().social_net->init(g.services.social);
  if (truthy(g.Auth) && upcalls_of(w).create_fb_init) upcalls_of(w).create_fb_init(w);

  // -1 stands for nothing selected; select_global_level replaces these with real values when it
  // finds a level.
  g.pack_selected = -1;
  g.robot_selected = -1;
  save_setting(w, "LEVELS", "packs", 3.0);
  g.pack_number = 3;
  g.robots_in_pack = -1;
  g.rs_draw = -1;
  g.rs_levels = -1;
  g.level_selected = -1;
  g.level_selected_rel = -1;
  g.initial_menu = 0;
  g.glitches_gen = 0;

  load_inventory(w);
  define_levels(w);

  for (auto& column : g.grid) column.fill(0);

  g.mess = load_messages(w.places);

  open_every_pack(w);

  w.create<shot_counter>(0, 0);
  w.create<focus_ring>(0, 0);
}

// Scales the width to a height of 768, then takes half of what it lacks of 1366 off the full
// margin. 1024 x 768 lacks 342, so 171 - 171 gives 0; 1280 x 800 scales to 1228.8, lacks 137.2,
// and 171 - 68 gives 103.
double display_margin(double W, double H) {
  // Written as a negated test so that a NaN height is caught along with zero and negative ones,
  // before the division.
  if (!(H > 0)) return 171;
  const double scaled = W * 768 / H;
  const double margin = 171 - idiv(1366 - scaled, 2);
  // A display wider than 16:9 overshoots and is cut back: 2400 x 1080 works out at 341 and becomes
  // 171. One narrower than 4:3 would go below 0.
  return std::clamp(margin, 0.0, 171.0);
}

// The logical height stays at 768 and the width alone varies, from 1024 without a margin to 1366
// with 171 on both sides; a margin of 103 gives 1230.
void configure_view(world& w) {
  globals& g = glob(w);
  double W = 1366, H = 768;
  if (truthy(mobile_device(w))) {
    W = w.svc().sys->display_width();
    H = w.svc().sys->display_height();
  } else {
    // W and H keep their 1366 x 768 here, so the margin comes out at the full 171 whatever size
    // restore_window asks for later.
    w.svc().sys->set_window_size(1366, 768);
  }
  g.x_margin = display_margin(W, H);
  const int width = int(1024 + 2 * g.x_margin);
  auto& scenes = w.scenes();
  // Starts at the current scene, so any scene earlier in the order keeps its old size.
  for (std::size_t i = w.scene_index(); i < scenes.size(); ++i) {
    scene& s = scenes[i];
    s.width = width;
    s.height = 768;
    s.view0.enabled = true;
    s.view0.visible = true;
    s.view0.w = width;
    s.view0.h = 768;
    s.view0.y = 0;
    // Keeps the playground's middle in sight on narrow displays: with no margin the view shows x
    // from 171 to 1195 of a 1366-wide layout, and with the full margin it starts at 0.
    s.view0.x = s.name == "playground" ? 171 - g.x_margin : 0;
  }
  // The whole screen follows the first scene's size at once; later scenes set theirs.
  w.svc().graphics->set_logical_size(width, 768);
}

void set_particles(world& w) {
  globals& g = glob(w);
  particle_system& ps = w.particles();
  // A non-owning pointer to the world's own system, so it must not be used after the world is
  // gone.
  g.parts_system = &ps;
  ps.depth = -101;

  // The three kinds, field by field in the order particle_kind declares them.
  const colour cyan = colour::hex(0x00FFFF), red = colour::hex(0xFF0000),
               orange = colour::hex(0xFFA040);
  g.particle1 = ps.add_kind({.shape = particle_shape::square,
                             .size_min = 0.8,
                             .size_max = 1,
                             .size_wiggle = 1,
                             .xscale = 0.15,
                             .yscale = 0.15,
                             .colour_start = cyan,
                             .colour_end = cyan,
                             .alpha_start = 0.8,
                             .alpha_end = 0.8,
                             .speed_min = 5,
                             .speed_max = 20,
                             .dir_min = 0,
                             .dir_max = 360,
                             .life_min = 1,
                             .life_max = 15,
                             .additive = true});
  // Unlike the first kind this one turns, from a random start angle, and blends from red to
  // orange. Fields left out of an initialiser take the defaults of particle_kind.
  g.particle2 = ps.add_kind({.shape = particle_shape::square,
                             .size_min = 0.8,
                             .size_max = 1,
                             .size_wiggle = 1,
                             .xscale = 0.15,
                             .yscale = 0.15,
                             .colour_start = red,
                             .colour_end = orange,
                             .alpha_start = 1,
                             .alpha_end = 1,
                             .speed_min = 2,
                             .speed_max = 10,
                             .dir_min = 0,
                             .dir_max = 360,
                             .orient_min = 0,
                             .orient_max = 360,
                             .orient_incr = 1,
                             .orient_wiggle = 10,
                             .life_min = 5,
                             .life_max = 10,
                             .additive = true});
  // Lives far longer than the other two, 200 to 250 against at most 15, and starts slowly, with
  // speed_incr and dir_incr changing its course as it goes.
  g.particle5 = ps.add_kind({.shape = particle_shape::disk,
                             .size_min = 0.8,
                             .size_max = 1,
                             .xscale = 0.15,
                             .yscale = 0.15,
                             .colour_start = red,
                             .colour_end = orange,
                             .alpha_start = 0.8,
                             .alpha_end = 0.8,
                             .speed_min = 2,
                             .speed_max = 4,
                             .speed_incr = 3,
                             .dir_min = 0,
                             .dir_max = 360,
                             .dir_incr = 10,
                             .life_min = 200,
                             .life_max = 250,
                             .additive = true});
}

// The settings batch is a local, so it ends on every way out of this method, the early returns
// included.
void init::create() {
  sprite = art_registry::get().picture("maker_logo");
  // Every default the start-up writes back goes to the settings file in one write.
  const settings_batch batch(w());
  define_globals(w());
  if (w().exit_code != 0) return;  // content that cannot be played: the run ends now
  configure_view(w());
  // Comes after configure_view, whose default window size would otherwise replace the restored
  // one.
  restore_window(w());
  set_particles(w());
  w().svc().stats->start(build().analytics_account);
  w().svc().stats->screen_view("Voltmender");
  glob(w()).editor_mode = start_options(w()).editor;
  // The editor wins when a start level is given too.
  if (start_options(w()).editor) {
    w().goto_scene("editor");
    return;
  }
  if (const int level = start_options(w()).start_level; level >= 0) {
    // An unknown level is logged and the playground still opens, with level_selected set but the
    // pack and robot still at -1.
    if (!select_global_level(w(), level)) log_line("No pack names level " + std::to_string(level));
    w().goto_scene("playground");
    return;
  }
  w().goto_scene("splash");
}

void init::draw(gfx& g) {
  const scene& s = w().current();
  g.sprite(sprite, 0, s.width / 2.0, s.height / 2.0);
}

}  // namespace vm::game
