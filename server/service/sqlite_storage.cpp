// Storage in one SQLite file: WAL, a busy timeout, and BEGIN IMMEDIATE around each merge.
#include <sqlite3.h>

#include <mutex>
#include <type_traits>

#include "service/connection_pool.h"
#include "service/storage.h"

namespace vm::server {
namespace {

constexpr int busy_timeout_ms = 10000;

class sqlite_connection final {
 public:
  explicit sqlite_connection(const std::string& path) {
    const int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX;
    if (sqlite3_open_v2(path.c_str(), &db_, flags, nullptr) != SQLITE_OK) {
      const std::string why = db_ ? sqlite3_errmsg(db_) : "out of memory";
      sqlite3_close(db_);
      db_ = nullptr;
      throw storage_error("cannot open SQLite file " + path + ": " + why);
    }
    sqlite3_busy_timeout(db_, busy_timeout_ms);
    exec("PRAGMA journal_mode=WAL");
    // In WAL a commit survives a crash of the server; only a power loss may undo the last ones.
    exec("PRAGMA synchronous=NORMAL");
    exec(
        "CREATE TABLE IF NOT EXISTS copies (id TEXT PRIMARY KEY, body TEXT NOT NULL, "
        "updated_at INTEGER NOT NULL DEFAULT (strftime('%s','now')))");
    exec(
        "CREATE TABLE IF NOT EXISTS news (slot INTEGER PRIMARY KEY CHECK (slot = 1), "
        "msg_id INTEGER NOT NULL, count INTEGER NOT NULL, text_es TEXT NOT NULL, "
        "text_other TEXT NOT NULL)");
    exec("CREATE TABLE IF NOT EXISTS counters (name TEXT PRIMARY KEY, value INTEGER NOT NULL)");
  }
  sqlite_connection(const sqlite_connection&) = delete;
  sqlite_connection& operator=(const sqlite_connection&) = delete;
  ~sqlite_connection() { sqlite3_close(db_); }

  void exec(const char* sql) {
    char* error = nullptr;
    if (sqlite3_exec(db_, sql, nullptr, nullptr, &error) != SQLITE_OK) {
      const std::string why = error ? error : sqlite3_errmsg(db_);
      sqlite3_free(error);
      throw storage_error("SQLite: " + why);
    }
  }

  // One prepared statement with its texts bound; step() walks its rows.
  class statement final {
   public:
    statement(sqlite_connection& c, const char* sql) : c_(c) {
      if (sqlite3_prepare_v2(c.db_, sql, -1, &s_, nullptr) != SQLITE_OK) c.fail();
    }
    statement(const statement&) = delete;
    statement& operator=(const statement&) = delete;
    ~statement() { sqlite3_finalize(s_); }
    statement& bind(int i, const std::string& v) {
      if (sqlite3_bind_text(s_, i, v.data(), int(v.size()), SQLITE_TRANSIENT) != SQLITE_OK) {
        c_.fail();
      }
      return *this;
    }
    statement& bind(int i, long long v) {
      if (sqlite3_bind_int64(s_, i, v) != SQLITE_OK) c_.fail();
      return *this;
    }
    // True while there is a row.
    bool step() {
      const int rc = sqlite3_step(s_);
      if (rc == SQLITE_ROW) return true;
      if (rc != SQLITE_DONE) c_.fail();
      return false;
    }
    std::string text(int col) const {
      const auto* p = reinterpret_cast<const char*>(sqlite3_column_text(s_, col));
      return p ? std::string(p, std::size_t(sqlite3_column_bytes(s_, col))) : std::string();
    }
    long long number(int col) const { return sqlite3_column_int64(s_, col); }

   private:
    sqlite_connection& c_;
    sqlite3_stmt* s_ = nullptr;
  };

  [[noreturn]] void fail() const {
    throw storage_error(std::string("SQLite: ") + sqlite3_errmsg(db_));
  }

 private:
  sqlite3* db_ = nullptr;
};

class sqlite_storage final : public storage {
 public:
  explicit sqlite_storage(std::string path)
      : pool_([path = std::move(path)] { return std::make_unique<sqlite_connection>(path); }) {}

  std::optional<std::string> copy(const std::string& id) override {
    return run([&](sqlite_connection& c) -> std::optional<std::string> {
      sqlite_connection::statement s(c, "SELECT body FROM copies WHERE id = ?1");
      s.bind(1, id);
      if (!s.step()) return std::nullopt;
      return s.text(0);
    });
  }

  std::optional<std::string> merge_copy(const std::string& id, const copy_merger& merge) override {
    // The merge is worked out before the write lock is taken, on the copy as it is now, and
    // kept when the copy is still the same under the lock, as it nearly always is: uploads for
    // one player rarely meet. Only the short write is serialised.
    const std::optional<std::string> seen = copy(id);
    std::optional<std::string> merged = merge(seen);
    // Writers of one process queue here rather than in SQLite's busy loop, which sleeps in
    // steps; other processes on the same file still wait through the busy timeout.
    const std::lock_guard<std::mutex> lock(write_mutex_);
    return run([&](sqlite_connection& c) -> std::optional<std::string> {
      c.exec("BEGIN IMMEDIATE");
      try {
        std::optional<std::string> stored;
        {
          sqlite_connection::statement s(c, "SELECT body FROM copies WHERE id = ?1");
          s.bind(1, id);
          if (s.step()) stored = s.text(0);
        }
        if (stored != seen) merged = merge(stored);
        if (merged) {
          sqlite_connection::statement s(
              c,
              "INSERT INTO copies (id, body) VALUES (?1, ?2) ON CONFLICT (id) DO UPDATE SET "
              "body = excluded.body, updated_at = strftime('%s','now')");
          s.bind(1, id).bind(2, *merged).step();
        }
        c.exec("COMMIT");
        return merged;
      } catch (...) {
        try {
          c.exec("ROLLBACK");
        } catch (const storage_error&) {
          // The transaction is already gone; the first error is the one to report.
        }
        throw;
      }
    });
  }

  news_message news() override {
    return run([&](sqlite_connection& c) {
      sqlite_connection::statement s(
          c, "SELECT msg_id, count, text_es, text_other FROM news WHERE slot = 1");
      news_message m;
      if (s.step()) m = {s.number(0), s.number(1), s.text(2), s.text(3)};
      return m;
    });
  }

  void set_news(const news_message& m) override {
    run([&](sqlite_connection& c) {
      sqlite_connection::statement s(
          c,
          "INSERT INTO news (slot, msg_id, count, text_es, text_other) VALUES (1, ?1, ?2, ?3, ?4) "
          "ON CONFLICT (slot) DO UPDATE SET msg_id = excluded.msg_id, count = excluded.count, "
          "text_es = excluded.text_es, text_other = excluded.text_other");
      s.bind(1, m.id).bind(2, m.count).bind(3, m.text_es).bind(4, m.text_other).step();
      return 0;
    });
  }

  long long games() override {
    return run([&](sqlite_connection& c) {
      sqlite_connection::statement s(c, "SELECT value FROM counters WHERE name = 'games'");
      return s.step() ? s.number(0) : 0LL;
    });
  }

  void set_games(long long n) override {
    run([&](sqlite_connection& c) {
      sqlite_connection::statement s(c,
                                     "INSERT INTO counters (name, value) VALUES ('games', ?1) "
                                     "ON CONFLICT (name) DO UPDATE SET value = excluded.value");
      s.bind(1, n).step();
      return 0;
    });
  }

 private:
  template <typename F>
  std::invoke_result_t<F&, sqlite_connection&> run(F&& f) {
    auto c = pool_.take();
    try {
      return f(*c);
    } catch (const storage_error&) {
      // The file may have gone or turned read-only: open it afresh next time.
      c.drop();
      throw;
    }
  }

  connection_pool<sqlite_connection> pool_;
  std::mutex write_mutex_;
};

}  // namespace

std::unique_ptr<storage> open_sqlite(const std::string& path) {
  return std::make_unique<sqlite_storage>(path);
}

}  // namespace vm::server
