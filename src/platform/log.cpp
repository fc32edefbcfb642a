// The debug log: one line per call, written through at once so a crash loses nothing.
#include "platform/log.h"

#include <cstdio>

namespace vm {
namespace {
// Sends each line to stderr, an open file and a list in memory, each switched independently. All
// functions work on one shared state object, which is created on first use, and nothing here takes
// a lock.
struct log_state {
  std::FILE* file = nullptr;
  bool capture = false;
  bool to_stderr = true;
  std::vector<std::string> lines;
};
log_state& state() {
  static log_state s;
  return s;
}
}  // namespace

void log_line(std::string_view line) {
  auto& s = state();
  if (s.to_stderr) {
    std::fwrite(line.data(), 1, line.size(), stderr);
    std::fputc('\n', stderr);
  }
  if (s.file) {
    std::fwrite(line.data(), 1, line.size(), s.file);
    std::fputc('\n', s.file);
    std::fflush(s.file);
  }
  if (s.capture) s.lines.emplace_back(line);
}

void log_open_file(const std::string& path) {
  // Closes an earlier file first so its handle is not lost; mode "w" then empties an existing
  // file.
  log_close_file();
  state().file = std::fopen(path.c_str(), "w");
  if (!state().file) std::fprintf(stderr, "Cannot open the log file %s\n", path.c_str());
}

void log_close_file() {
  if (state().file) std::fclose(state().file);
  // Clearing the pointer makes a repeated close harmless and stops log_line from writing to a
  // closed file.
  state().file = nullptr;
}

void log_capture(bool on) { state().capture = on; }
const std::vector<std::string>& log_captured() { return state().lines; }
void log_clear_captured() { state().lines.clear(); }
void log_to_stderr(bool on) { state().to_stderr = on; }

}  // namespace vm
