// Where the server keeps progress copies, the news message and the game count, behind one
// interface: SQLite in one file, or PostgreSQL shared by any number of server copies.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>

namespace vm::server {

// The database cannot be reached or refused a statement; the request is answered 503.
class storage_error final : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

struct news_message {
  long long id = 0;
  long long count = 0;
  std::string text_es;
  std::string text_other;
};

// Given the stored copy (nullopt for none), gives the copy to store, or nullopt to store nothing.
// It may be called more than once for one merge and must depend on its argument alone.
using copy_merger = std::function<std::optional<std::string>(const std::optional<std::string>&)>;

class storage {
 public:
  virtual ~storage() = default;
  // The stored copy for a player id, or nullopt when there is none.
  virtual std::optional<std::string> copy(const std::string& id) = 0;
  // Reads, merges and writes one player's copy in one transaction that holds the row, so that
  // concurrent uploads for one id all land. Returns what was stored (nullopt: nothing).
  virtual std::optional<std::string> merge_copy(const std::string& id,
                                                const copy_merger& merge) = 0;
  virtual news_message news() = 0;
  virtual void set_news(const news_message& m) = 0;
  virtual long long games() = 0;
  virtual void set_games(long long n) = 0;
};

// "sqlite:PATH" or "postgresql://..." (also "postgres://..."). Nothing is opened until first
// use, so a server can start while its database is down. Throws std::invalid_argument for
// any other form.
std::unique_ptr<storage> open_storage(const std::string& url);

std::unique_ptr<storage> open_sqlite(const std::string& path);
std::unique_ptr<storage> open_postgresql(const std::string& conninfo);

}  // namespace vm::server
