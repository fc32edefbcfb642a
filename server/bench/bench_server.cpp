// Uploads per second and their latency (p50, p99) at 50 loopback clients at once, each a
// player saving a full-size progress copy, on SQLite and on PostgreSQL.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <nlohmann/json.hpp>
#include <thread>

#include "support.h"

namespace {

using namespace vm::server;
using namespace vm::server::testing;

// One thread, one token and one HTTP client exist per count here, so an iteration makes 50 x 60 =
// 3000 uploads.
constexpr int clients = 50;
constexpr int uploads_per_client = 60;

// A copy the size of a whole game: three packs of eight robots of ten levels.
std::string full_copy(int round) {
  // Scores and maps derive from the round, so successive bodies differ while the set of keys stays
  // the same.
  nlohmann::ordered_json j = {{"version", 8}, {"Last_opened_pack", 1}};
  // Two upper-case hex digits, for 0 to 255 only: 10 gives "0A", and achievement 16 below becomes
  // "10".
  const auto hex2 = [](int n) {
    static constexpr char d[] = "0123456789ABCDEF";
    return std::string{d[n >> 4], d[n & 15]};
  };
  for (int p = 0; p < 3; ++p) {
    const std::string pk = "pck_" + hex2(p);
    // Eight set bits, one for each of the pack's eight robots.
    j[pk + "_robotmap"] = 255;
    j[pk + "_solvedrobotmap"] = round % 256;
    j[pk + "_percentage"] = round % 101;
    for (int r = 0; r < 8; ++r) {
      const std::string rk = pk + "_rbt_" + hex2(r);
      // The lowest round % 10 bits are set: round 3 gives 7, round 10 starts again at 0.
      j[rk + "_levelmap"] = (1 << (round % 10)) - 1;
      j[rk + "_percentage"] = round % 101;
      for (int l = 0; l < 10; ++l) {
        j[rk + "_lvl_" + hex2(l) + "_perc"] = (round * 7 + l) % 101;
        j[rk + "_lvl_" + hex2(l) + "_high"] = round * 13 + l;
      }
    }
  }
  for (int a = 1; a <= 16; ++a) j["achievement_" + hex2(a)] = round % 4;
  j["stats_games"] = round;
  return j.dump();
}

void uploads(benchmark::State& state, const std::string& db_url) {
  std::map<std::string, std::string> table;
  // Client c's token maps to the id it also sends as fb: token-7 goes with 5007.
  for (int c = 0; c < clients; ++c) table["token-" + std::to_string(c)] = std::to_string(5000 + c);
  const std::unique_ptr<storage> db = open_storage(db_url);
  table_verifier tokens(table);
  // Declared after the storage and the verifier it is given, so it is destroyed before them.
  running_server server(*db, tokens);
  std::vector<std::string> bodies;
  // Built and encoded before the clock starts, so the cost stays out of the timings; the threads
  // only read them.
  for (int round = 0; round < uploads_per_client; ++round)
    bodies.push_back(encode(full_copy(round)));

  for (auto _ : state) {
    // Sized before the threads start, and each thread appends only to its own slot, so no lock is
    // needed.
    std::vector<std::vector<double>> latencies(clients);
    std::atomic<int> failures = 0;
    const auto start = std::chrono::steady_clock::now();
    std::vector<std::thread> threads;
    for (int c = 0; c < clients; ++c) {
      threads.emplace_back([&, c] {
        const auto client = server.client();
        const httplib::Headers auth = {{"Authorization", "Bearer token-" + std::to_string(c)}};
        for (const std::string& body : bodies) {
          const auto t0 = std::chrono::steady_clock::now();
          const auto r = client->Post("/vm/savedata.php?", auth,
                                      "sc=" + body + "&fb=" + std::to_string(5000 + c),
                                      "application/x-www-form-urlencoded");
          const auto t1 = std::chrono::steady_clock::now();
          // A missing response counts as a failure too; failed uploads still add to the latencies
          // and the rate.
          if (!r || r->status != 200) ++failures;
          latencies[std::size_t(c)].push_back(
              std::chrono::duration<double, std::milli>(t1 - t0).count());
        }
      });
    }
    // Once joined, no thread writes any more, so the latencies can be read.
    for (std::thread& t : threads) t.join();
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    // The registrations use manual time, so this wall time, thread start-up included, is what gets
    // reported.
    state.SetIterationTime(seconds);
    std::vector<double> all;
    for (const auto& l : latencies) all.insert(all.end(), l.begin(), l.end());
    std::sort(all.begin(), all.end());
    state.counters["uploads_per_s"] = double(all.size()) / seconds;
    state.counters["p50_ms"] = all[all.size() / 2];
    // With 3000 sorted samples this is index 2970, and p50 is index 1500.
    state.counters["p99_ms"] = all[all.size() * 99 / 100];
    state.counters["failed"] = double(failures.load());
    state.counters["copy_bytes"] = double(bodies.back().size());
  }
}

void BM_uploads_sqlite(benchmark::State& state) {
  temp_dir dir;
  uploads(state, "sqlite:" + dir.path() + "/bench.sqlite");
}

void BM_uploads_postgresql(benchmark::State& state) {
  // Static, so one cluster serves every call in the process, each run taking its own database from
  // it.
  static pg_cluster cluster;
  if (!cluster.running()) {
    state.SkipWithError(("PostgreSQL did not start: " + cluster.reason()).c_str());
    // After SkipWithError this loop makes no iterations.
    for (auto _ : state) {
    }
    return;
  }
  uploads(state, cluster.fresh_database());
}

// One bounded burst each: 50 clients x 60 uploads.
BENCHMARK(BM_uploads_sqlite)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_uploads_postgresql)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
