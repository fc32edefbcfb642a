// Checks levels side by side on worker threads, one level a worker at a time; the results come
// back in the order of the levels asked for. (The tools' own threads: the game itself runs its
// searches through its job service.)
#pragma once

#include <algorithm>
#include <atomic>
#include <functional>
#include <future>
#include <thread>
#include <vector>

#include "solver/check.h"

namespace vm::levels {

// How many workers to use when none is asked for: every core.
inline int default_workers() { return int(std::max(1u, std::thread::hardware_concurrency())); }

// Checks every level; `done` is called on the calling thread for each result, in order, as
// soon as it and those before it are in.
inline void check_side_by_side(const file_places& places, const std::vector<int>& levels,
                               const solver::search_limits& limits, int workers,
                               const std::function<void(const solver::level_result&)>& done) {
  std::vector<std::promise<solver::level_result>> promised(levels.size());
  std::vector<std::future<solver::level_result>> results;
  for (auto& p : promised) results.push_back(p.get_future());
  std::atomic<std::size_t> next{0};
  std::vector<std::thread> pool;
  const int n = std::clamp(workers, 1, int(std::max<std::size_t>(1, levels.size())));
  for (int t = 0; t < n; ++t) {
    pool.emplace_back([&] {
      for (std::size_t i = next++; i < levels.size(); i = next++) {
        promised[i].set_value(solver::check_level(places, levels[i], limits));
      }
    });
  }
  for (auto& r : results) done(r.get());
  for (std::thread& t : pool) t.join();
}

}  // namespace vm::levels
