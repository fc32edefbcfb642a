// voltmender-monkey: the monkey over the whole game; exits 1 on a dead end or growing memory.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "monkey.h"

namespace {

// Reads the options into monkey_options, lets run_monkey play the whole run, then prints the
// scenes seen, the dead ends and the memory figures from its result. The numeric options go
// through whole, which accepts only non-negative numbers with nothing after them. The exit status
// is 1 for a dead end or growing memory, 2 for a bad command line and 0 otherwise.
bool whole(const char* text, long long& out) {
  char* end = nullptr;
  out = std::strtoll(text, &end, 10);
  return end != text && *end == '\0' && out >= 0;
}

}  // namespace

int main(int argc, char** argv) {
  vm::monkey::monkey_options opts;
  opts.data_dir = VM_MONKEY_DATA_DIR;
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    long long n = 0;
    // The number is read as part of the condition, so a bad one such as "--frames 10x" falls
    // through to the usage text, as does an option without its value.
    if (i + 1 < argc && (a == "--frames" || a == "--seed" || a == "--dead-end-frames") &&
        whole(argv[i + 1], n)) {
      if (a == "--frames")
        opts.frames = n;
      else if (a == "--seed")
        opts.seed = static_cast<std::uint64_t>(n);
      else
        opts.dead_end_frames = int(std::min(n, 1000000LL));
      ++i;
    } else if (i + 1 < argc && (a == "--data-dir" || a == "--save-dir")) {
      (a == "--data-dir" ? opts.data_dir : opts.save_dir) = argv[++i];
    } else {
      std::fprintf(stderr,
                   "Usage: voltmender-monkey [--frames N] [--seed S] [--dead-end-frames N] "
                   "[--data-dir DIR] [--save-dir DIR]\n");
      return 2;
    }
  }
  const vm::monkey::monkey_result r = vm::monkey::run_monkey(opts);
  std::printf("Monkey: %lld frames, seed %llu, %d launches\n", static_cast<long long>(r.frames),
              static_cast<unsigned long long>(opts.seed), r.launches);
  std::printf("Scenes seen:");
  for (const auto& s : r.scenes_seen) std::printf(" %s", s.c_str());
  std::printf("\n");
  std::printf("Dead ends: %zu\n", r.dead_ends.size());
  for (const auto& d : r.dead_ends)
    std::printf("  frame %lld: scene %s, camera (%.0f, %.0f), %d entities answer a press\n",
                static_cast<long long>(d.frame), d.scene.c_str(), d.camera_x, d.camera_y,
                d.answering);
  const double mib = 1024.0 * 1024.0;
  // heap_at_warm stays 0 when the run ends before warm_frames, so with --frames 1000 against the
  // default 30000 only the end figures are printed.
  if (r.heap_at_warm > 0)
    std::printf("Memory at frame %lld: heap %.1f MiB, resident %.1f MiB\n",
                static_cast<long long>(opts.warm_frames), r.heap_at_warm / mib,
                r.rss_at_warm / mib);
  std::printf("Memory at the end: heap %.1f MiB, resident %.1f MiB\n", r.heap_at_end / mib,
              r.rss_at_end / mib);
  if (r.memory_grows) std::printf("Memory keeps growing after the warm-up\n");
  return r.dead_ends.empty() && !r.memory_grows ? 0 : 1;
}
