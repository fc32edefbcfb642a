// The application: command line, back-ends, and the paced (or unpaced) frame loop.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/input.h"

namespace vm {

class world;

struct app_options {
  bool headless = false;
  // Headless frames kept at the window's 60 a second, for runs that meet real servers.
  bool realtime = false;
  std::int64_t frames = -1;  // run this many frames, then exit 0; -1 runs until closed
  std::uint64_t seed = 1;
  bool seed_given = false;
  std::string save_dir;  // empty: the platform's per-user folder
  std::string data_dir;  // empty: data/ beside the executable
  std::vector<std::pair<std::int64_t, std::string>> screenshots;  // frame, file
  std::string script;
  int level = -1;       // start straight in play on this level
  bool editor = false;  // start in the level editor, and let Escape in play return to it
  std::string report;   // JSON summary of the state written here at exit
  bool help = false;
};

// Parses the command line; on a bad argument returns nullopt and sets error.
std::optional<app_options> parse_command_line(const std::vector<std::string>& args,
                                              std::string& error);
std::string usage_text();

// One line of an input script: what happens at the start of frame `frame`
// (frames count from 1). Coordinates are design pixels of the window.
struct script_event {
  std::int64_t frame = 0;
  input_event ev;
};
// Parses a script; lines that cannot be read are logged and skipped.
std::vector<script_event> parse_script(const std::string& text);

// Runs the game: `setup` registers the scenes (the first one added starts).
// Returns the process exit code.
int run_app(const app_options& opts, const std::function<void(world&, const app_options&)>& setup);

}  // namespace vm
