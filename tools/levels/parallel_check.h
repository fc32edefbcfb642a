// Checks levels side by side on worker threads, one level a worker at a time; the results come
// back in the order of the levels asked for. (The tools' own threads: the game itself runs its
// searches through its job service.)
#pragma once

#include <algorithm>
#include <atomic>
#include <functional>
#include <future>
#include <string>
#include <thread>
#include <vector>

#include "board/element.h"
#include "content/content_files.h"
#include "content/level_codec.h"
#include "solver/check.h"

namespace vm::levels {

// How many workers to use when none is asked for: every core.
inline int default_workers() { return int(std::max(1u, std::thread::hardware_concurrency())); }

// A guess at how long a level's search takes, to start the longest first: its mirrors, each
// worth more the more switches and elements they have to serve.
inline long search_weight(const std::string& level) {
  long mirrors = 0, switches = 0, elements = 0;
  for (const game::element_record& r : game::read_level(level).records) {
    ++elements;
    if (r.code == game::tc_mirror) ++mirrors;
    if (r.code == game::tc_switch) ++switches;
  }
  return mirrors * (1 + switches) * 16 + elements;
}

// Checks every level, the heaviest-looking first so that the longest searches do not start
// last; `done` is called on the calling thread for each result, in the order of `levels`, as
// soon as it and those before it are in.
inline void check_side_by_side(const file_places& places, const std::vector<int>& levels,
                               const solver::search_limits& limits, int workers,
                               const std::function<void(const solver::level_result&)>& done) {
  std::vector<std::promise<solver::level_result>> promised(levels.size());
  std::vector<std::future<solver::level_result>> results;
  for (auto& p : promised) results.push_back(p.get_future());
  std::vector<std::size_t> order(levels.size());
  std::vector<std::string> text(levels.size());
  std::vector<long> weight(levels.size());
  for (std::size_t i = 0; i < levels.size(); ++i) {
    order[i] = i;
    text[i] = game::level_string(places, levels[i]);
    weight[i] = search_weight(text[i]);
  }
  std::stable_sort(order.begin(), order.end(),
                   [&](std::size_t a, std::size_t b) { return weight[a] > weight[b]; });
  std::atomic<std::size_t> next{0};
  std::vector<std::thread> pool;
  const int n = std::clamp(workers, 1, int(std::max<std::size_t>(1, levels.size())));
  for (int t = 0; t < n; ++t) {
    pool.emplace_back([&] {
      for (std::size_t k = next++; k < levels.size(); k = next++) {
        const std::size_t i = order[k];
        promised[i].set_value(solver::check_level_string(text[i], levels[i], limits));
      }
    });
  }
  for (auto& r : results) done(r.get());
  for (std::thread& t : pool) t.join();
}

}  // namespace vm::levels
