// Screenshots are numbered across runs through the "sshot" setting.
#include "startup/shot_counter.h"

#include <cmath>

#include "content/globals.h"
#include "content/settings.h"
#include "platform/files.h"
#include "platform/input.h"
#include "platform/log.h"
#include "platform/world.h"

namespace vm::game {

// Keeps one running screenshot number in the globals, loaded at creation, used in the file name
// and saved after each shot.
void shot_counter::create() {
  persistent = true;
  glob(w()).sshot_numb = load_setting(w(), "DEV", "sshot", 0.0);
}

void shot_counter::key(int code) {
  if (code != key_f12) return;
  globals& g = glob(w());
  const std::string folder = join_path(w().places.working_dir, "Screens");
  // A failed folder leaves the number unchanged, so no number is skipped.
  if (!make_dirs(folder)) {
    log_line("Cannot create the screenshot folder " + folder);
    return;
  }
  const std::string file =
      join_path(folder, "Screen_" + std::to_string(std::llround(g.sshot_numb)) + ".png");
  w().screenshot_this_frame(file);
  g.sshot_numb += 1;
  // Saved at once: after Screen_7.png the setting holds 8, where the next run continues.
  save_setting(w(), "DEV", "sshot", g.sshot_numb);
}

}  // namespace vm::game
