// Storage in PostgreSQL through libpq: parameterised statements, and each merge holding the
// player's row with SELECT ... FOR UPDATE, so server copies behind a load balancer agree.
#include <libpq-fe.h>

#include <atomic>
#include <type_traits>
#include <vector>

#include "service/connection_pool.h"
#include "service/storage.h"

namespace vm::server {
namespace {

struct result_deleter {
  void operator()(PGresult* r) const { PQclear(r); }
};
using result = std::unique_ptr<PGresult, result_deleter>;

class pg_connection final {
 public:
  // Makes the tables unless `schema_ready` says an earlier connection of this process did.
  pg_connection(const std::string& conninfo, std::atomic<bool>& schema_ready)
      : conn_(PQconnectdb(conninfo.c_str())) {
    if (!conn_ || PQstatus(conn_) != CONNECTION_OK) {
      const std::string why = conn_ ? PQerrorMessage(conn_) : "out of memory";
      PQfinish(conn_);
      conn_ = nullptr;
      throw storage_error("cannot connect to PostgreSQL: " + why);
    }
    // Notices (a table that already exists) would go to standard error line by line.
    PQsetNoticeProcessor(
        conn_, [](void*, const char*) {}, nullptr);
    if (!schema_ready) {
      schema();
      schema_ready = true;
    }
  }
  pg_connection(const pg_connection&) = delete;
  pg_connection& operator=(const pg_connection&) = delete;
  ~pg_connection() { PQfinish(conn_); }

  // Runs one statement with text parameters; throws on any failure.
  result exec(const char* sql, const std::vector<std::string>& params = {}) {
    std::vector<const char*> values;
    values.reserve(params.size());
    for (const std::string& p : params) values.push_back(p.c_str());
    result r(
        PQexecParams(conn_, sql, int(values.size()), nullptr, values.data(), nullptr, nullptr, 0));
    const ExecStatusType status = r ? PQresultStatus(r.get()) : PGRES_FATAL_ERROR;
    if (status != PGRES_COMMAND_OK && status != PGRES_TUPLES_OK) {
      throw storage_error(std::string("PostgreSQL: ") + PQerrorMessage(conn_));
    }
    return r;
  }

  bool healthy() const { return PQstatus(conn_) == CONNECTION_OK; }

 private:
  // Server copies starting together would race to create the same tables (PostgreSQL's
  // IF NOT EXISTS does not cover that), so the creation holds a lock of the database's own.
  void schema() {
    exec("BEGIN");
    try {
      exec("SELECT pg_advisory_xact_lock(7308374655)");
      exec(
          "CREATE TABLE IF NOT EXISTS copies (id TEXT PRIMARY KEY, body TEXT NOT NULL, "
          "updated_at TIMESTAMPTZ NOT NULL DEFAULT now())");
      exec(
          "CREATE TABLE IF NOT EXISTS news (slot INTEGER PRIMARY KEY CHECK (slot = 1), "
          "msg_id BIGINT NOT NULL, count BIGINT NOT NULL, text_es TEXT NOT NULL, "
          "text_other TEXT NOT NULL)");
      exec("CREATE TABLE IF NOT EXISTS counters (name TEXT PRIMARY KEY, value BIGINT NOT NULL)");
      exec("COMMIT");
    } catch (const storage_error&) {
      if (healthy()) PQclear(PQexec(conn_, "ROLLBACK"));
      throw;
    }
  }

  PGconn* conn_ = nullptr;
};

std::string text(const result& r, int row, int col) {
  return std::string(PQgetvalue(r.get(), row, col), std::size_t(PQgetlength(r.get(), row, col)));
}

class postgresql_storage final : public storage {
 public:
  explicit postgresql_storage(std::string conninfo)
      : pool_([this, conninfo = std::move(conninfo)] {
          return std::make_unique<pg_connection>(conninfo, schema_ready_);
        }) {}

  std::optional<std::string> copy(const std::string& id) override {
    return run([&](pg_connection& c) -> std::optional<std::string> {
      // An empty body is the place-holder row of a merge not yet committed.
      const result r = c.exec("SELECT body FROM copies WHERE id = $1 AND body <> ''", {id});
      if (PQntuples(r.get()) == 0) return std::nullopt;
      return text(r, 0, 0);
    });
  }

  std::optional<std::string> merge_copy(const std::string& id, const copy_merger& merge) override {
    return run([&](pg_connection& c) -> std::optional<std::string> {
      c.exec("BEGIN");
      try {
        // The insert makes a row to lock even for a player's first upload, so two first
        // uploads for one id also wait for each other.
        c.exec("INSERT INTO copies (id, body) VALUES ($1, '') ON CONFLICT (id) DO NOTHING", {id});
        const result r = c.exec("SELECT body FROM copies WHERE id = $1 FOR UPDATE", {id});
        std::optional<std::string> stored;
        if (PQntuples(r.get()) == 1 && PQgetlength(r.get(), 0, 0) > 0) stored = text(r, 0, 0);
        std::optional<std::string> merged = merge(stored);
        if (merged) {
          c.exec("UPDATE copies SET body = $2, updated_at = now() WHERE id = $1", {id, *merged});
          c.exec("COMMIT");
        } else {
          c.exec("ROLLBACK");
        }
        return merged;
      } catch (...) {
        if (c.healthy()) {
          try {
            c.exec("ROLLBACK");
          } catch (const storage_error&) {
            // The first error is the one to report.
          }
        }
        throw;
      }
    });
  }

  news_message news() override {
    return run([&](pg_connection& c) {
      const result r = c.exec("SELECT msg_id, count, text_es, text_other FROM news WHERE slot = 1");
      news_message m;
      if (PQntuples(r.get()) == 1) {
        m = {std::stoll(text(r, 0, 0)), std::stoll(text(r, 0, 1)), text(r, 0, 2), text(r, 0, 3)};
      }
      return m;
    });
  }

  void set_news(const news_message& m) override {
    run([&](pg_connection& c) {
      c.exec(
          "INSERT INTO news (slot, msg_id, count, text_es, text_other) VALUES (1, $1, $2, $3, $4) "
          "ON CONFLICT (slot) DO UPDATE SET msg_id = excluded.msg_id, count = excluded.count, "
          "text_es = excluded.text_es, text_other = excluded.text_other",
          {std::to_string(m.id), std::to_string(m.count), m.text_es, m.text_other});
      return 0;
    });
  }

  long long games() override {
    return run([&](pg_connection& c) {
      const result r = c.exec("SELECT value FROM counters WHERE name = 'games'");
      return PQntuples(r.get()) == 1 ? std::stoll(text(r, 0, 0)) : 0LL;
    });
  }

  void set_games(long long n) override {
    run([&](pg_connection& c) {
      c.exec(
          "INSERT INTO counters (name, value) VALUES ('games', $1) "
          "ON CONFLICT (name) DO UPDATE SET value = excluded.value",
          {std::to_string(n)});
      return 0;
    });
  }

 private:
  // Runs f on a pooled connection. When that connection turns out dead (the database was
  // restarted), the pool is emptied and f runs once more on a new one: every f here is one
  // transaction, rolled back with the connection, and merging a copy twice changes nothing.
  template <typename F>
  std::invoke_result_t<F&, pg_connection&> run(F&& f) {
    {
      auto c = pool_.take();
      try {
        return f(*c);
      } catch (const storage_error&) {
        if (c->healthy()) throw;
        c.drop();
        pool_.drop_idle();
      }
    }
    auto c = pool_.take_new();
    try {
      return f(*c);
    } catch (const storage_error&) {
      if (!c->healthy()) c.drop();
      throw;
    }
  }

  std::atomic<bool> schema_ready_ = false;
  connection_pool<pg_connection> pool_;
};

}  // namespace

std::unique_ptr<storage> open_postgresql(const std::string& conninfo) {
  return std::make_unique<postgresql_storage>(conninfo);
}

std::unique_ptr<storage> open_storage(const std::string& url) {
  if (url.starts_with("sqlite:")) {
    const std::string path = url.substr(7);
    if (path.empty()) throw std::invalid_argument("sqlite: needs a file path");
    return open_sqlite(path);
  }
  if (url.starts_with("postgresql://") || url.starts_with("postgres://")) {
    return open_postgresql(url);
  }
  throw std::invalid_argument("--db takes sqlite:PATH or postgresql://...: " + url);
}

}  // namespace vm::server
