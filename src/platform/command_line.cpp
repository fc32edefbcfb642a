// The command line and input scripts: parsing only, so both can be tested alone.
#include <cmath>
#include <sstream>
#include <vector>

#include "platform/app.h"
#include "platform/log.h"
#include "platform/parse_number.h"

namespace vm {
namespace {

// A finite number within lo..hi: "nan", "inf" and far-off values would reach the game's
// arithmetic as they are.
bool parse_double(const std::string& s, double& out, double lo, double hi) {
  // std::stod throws when the text holds no number, as with an empty word, or one too large for a
  // double; both end as a plain false.
  try {
    std::size_t used = 0;
    out = std::stod(s, &used);
    // stod stops at the first character it cannot use, so the length check refuses "12px", where
    // it reads 2 of 4 characters. `out` may already be written when this returns false, so callers
    // must drop the value.
    return used == s.size() && std::isfinite(out) && out >= lo && out <= hi;
  } catch (...) {
    return false;
  }
}

// Scripts point within the design window; the wheel turns a few notches at a time.
constexpr double script_width = 1366;
constexpr double script_height = 768;
constexpr double most_wheel_notches = 100;

}  // namespace

// This list is kept by hand beside the option tests in parse_command_line; a new option needs an
// entry in both.
std::string usage_text() {
  return "Usage: voltmender [options]\n"
         "  --headless            no window or sound; frames run unpaced\n"
         "  --realtime            headless frames keep the window's pace of 60 a second\n"
         "  --frames N            exit after N frames\n"
         "  --seed S              seed of the random streams\n"
         "  --save-dir DIR        folder of settings, progress and inventory\n"
         "  --data-dir DIR        folder of the content files\n"
         "  --screenshot-at N:FILE  save frame N as a PNG (repeatable)\n"
         "  --script FILE         replay frame-stamped input\n"
         "  --level N             start straight in play on level N\n"
         "  --editor              start in the level editor (the game's development mode)\n"
         "  --report FILE         write a JSON summary of the game's state at exit\n"
         "  --help                show this text\n";
}

// Reads from the first element, so `args` must not include the program's name. The first bad
// argument ends the parse; a repeated option overwrites its earlier value, except that screenshots
// add up.
std::optional<app_options> parse_command_line(const std::vector<std::string>& args,
                                              std::string& error) {
  app_options o;
  // Steps `i` onto the value, so the main loop does not read it again as an option. The value is
  // taken as it stands: "--script --headless" names a script called "--headless".
  auto need = [&](std::size_t& i, const std::string& flag) -> const std::string* {
    if (i + 1 >= args.size()) {
      error = flag + " needs a value";
      return nullptr;
    }
    return &args[++i];
  };
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    if (a == "--headless") {
      o.headless = true;
    } else if (a == "--realtime") {
      o.realtime = true;
    } else if (a == "--editor") {
      o.editor = true;
    } else if (a == "--help" || a == "-h") {
      o.help = true;
    } else if (a == "--frames") {
      const std::string* v = need(i, a);
      if (!v) return std::nullopt;
      // -1 means no limit inside app_options, but it cannot be asked for here; leaving the option
      // out is the way to get it.
      if (!parse_number(*v, o.frames) || o.frames < 0) {
        error = "--frames needs a whole number of at least 0, not '" + *v + "'";
        return std::nullopt;
      }
    } else if (a == "--seed") {
      const std::string* v = need(i, a);
      if (!v) return std::nullopt;
      if (!parse_number(*v, o.seed)) {
        error = "--seed needs a whole number of at least 0, not '" + *v + "'";
        return std::nullopt;
      }
      // Tells an explicit "--seed 1" from the default, which is also 1.
      o.seed_given = true;
    } else if (a == "--save-dir" || a == "--data-dir" || a == "--script") {
      const std::string* v = need(i, a);
      if (!v) return std::nullopt;
      // An empty folder in app_options selects the default place and an empty script means none,
      // so an empty value would pass for an option never given.
      if (v->empty()) {
        error = a + " needs a non-empty value";
        return std::nullopt;
      }
      (a == "--save-dir" ? o.save_dir : a == "--data-dir" ? o.data_dir : o.script) = *v;
    } else if (a == "--screenshot-at") {
      const std::string* v = need(i, a);
      if (!v) return std::nullopt;
      // Only the first colon splits, so the file name may hold more: "30:a:b.png" saves frame 30
      // to "a:b.png".
      const auto colon = v->find(':');
      std::int64_t frame = 0;
      if (colon == std::string::npos || colon + 1 >= v->size() ||
          !parse_number(v->substr(0, colon), frame) || frame < 1) {
        error = "--screenshot-at needs FRAME:FILE with FRAME from 1, not '" + *v + "'";
        return std::nullopt;
      }
      o.screenshots.emplace_back(frame, v->substr(colon + 1));
    } else if (a == "--level") {
      const std::string* v = need(i, a);
      if (!v) return std::nullopt;
      if (!parse_number(*v, o.level) || o.level < 0) {
        error = "--level needs a level number of at least 0, not '" + *v + "'";
        return std::nullopt;
      }
    } else if (a == "--report") {
      const std::string* v = need(i, a);
      if (!v) return std::nullopt;
      o.report = *v;
    } else {
      error = "Unknown option '" + a + "'";
      return std::nullopt;
    }
  }
  return o;
}

// Events keep the order of their lines and are not sorted. app_run::frame stops at the first event
// still to come, so a line for frame 10 placed after one for frame 20 is played at frame 20.
std::vector<script_event> parse_script(const std::string& text) {
  std::vector<script_event> out;
  std::istringstream in(text);
  std::string line;
  int number = 0;
  while (std::getline(in, line)) {
    // Blank and comment lines count too, so the number in the log matches the script's own lines.
    ++number;
    // With Windows line endings a blank line would still hold "\r" and be logged as unreadable.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    const auto first = line.find_first_not_of(" \t");
    if (first == std::string::npos || line[first] == '#') continue;
    std::istringstream words(line);
    std::string frame_s, verb, a, b;
    words >> frame_s >> verb >> a >> b;
    std::vector<std::string> rest;
    for (std::string word; words >> word;) rest.push_back(word);
    script_event se;
    bool ok = parse_number(frame_s, se.frame) && se.frame >= 1;
    if (ok && verb == "key") {
      // The code, then any modifiers held with it: shift, ctrl, alt.
      se.ev.kind = input_kind::key;
      ok = parse_number(a, se.ev.key);
      // For a key, `b` is already the first modifier: "40 key 65 shift ctrl" leaves only "ctrl" in
      // `rest`, so "shift" goes back in front and one loop checks both.
      if (!b.empty()) rest.insert(rest.begin(), b);
      for (const std::string& m : rest) {
        const int bit = m == "shift"  ? mod_shift
                        : m == "ctrl" ? mod_ctrl
                        : m == "alt"  ? mod_alt
                                      : 0;
        // One unknown modifier refuses the whole line, rather than sending the key without it.
        ok = ok && bit != 0;
        se.ev.mods |= bit;
      }
    } else if (ok && verb == "wheel") {
      se.ev.kind = input_kind::wheel;
      ok = parse_double(a, se.ev.wheel_dy, -most_wheel_notches, most_wheel_notches) && b.empty() &&
           rest.empty();
    } else if (ok && (verb == "press" || verb == "move" || verb == "release")) {
      se.ev.kind = verb == "press"  ? input_kind::press
                   : verb == "move" ? input_kind::move
                                    : input_kind::release;
      // Both edges are accepted, so x may be 1366 itself; a missing coordinate is an empty word,
      // which parse_double refuses.
      ok = parse_double(a, se.ev.x, 0, script_width) &&
           parse_double(b, se.ev.y, 0, script_height) && rest.empty();
      se.ev.raw_x = se.ev.x;
      se.ev.raw_y = se.ev.y;
    } else {
      ok = false;
    }
    if (!ok) {
      log_line("Script line " + std::to_string(number) + " ignored: " + line);
      continue;
    }
    out.push_back(se);
  }
  return out;
}

}  // namespace vm
