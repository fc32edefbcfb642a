// A small pool of database connections, each used by one request thread at a time.
#pragma once

#include <functional>
#include <memory>
#include <mutex>
#include <utility>
#include <vector>

namespace vm::server {

template <typename Connection>
class connection_pool final {
 public:
  using factory = std::function<std::unique_ptr<Connection>()>;

  explicit connection_pool(factory make) : make_(std::move(make)) {}

  // Hands a connection back to the pool when it goes out of scope, unless it was dropped.
  class lease final {
   public:
    lease(connection_pool& pool, std::unique_ptr<Connection> c) : pool_(pool), c_(std::move(c)) {}
    lease(const lease&) = delete;
    lease& operator=(const lease&) = delete;
    ~lease() {
      if (c_) pool_.give_back(std::move(c_));
    }
    Connection& operator*() const { return *c_; }
    Connection* operator->() const { return c_.get(); }
    // A broken connection is closed instead of being reused.
    void drop() { c_.reset(); }

   private:
    connection_pool& pool_;
    std::unique_ptr<Connection> c_;
  };

  // An idle connection, or a new one (the factory throws when it cannot connect).
  lease take() {
    {
      const std::lock_guard<std::mutex> lock(mutex_);
      if (!idle_.empty()) {
        std::unique_ptr<Connection> c = std::move(idle_.back());
        idle_.pop_back();
        return lease(*this, std::move(c));
      }
    }
    return lease(*this, make_());
  }

  // A new connection, never an idle one.
  lease take_new() { return lease(*this, make_()); }

  // Closes every idle connection: after one was found broken, the others likely are too.
  void drop_idle() {
    const std::lock_guard<std::mutex> lock(mutex_);
    idle_.clear();
  }

 private:
  void give_back(std::unique_ptr<Connection> c) {
    const std::lock_guard<std::mutex> lock(mutex_);
    idle_.push_back(std::move(c));
  }

  factory make_;
  std::mutex mutex_;
  std::vector<std::unique_ptr<Connection>> idle_;
};

}  // namespace vm::server
