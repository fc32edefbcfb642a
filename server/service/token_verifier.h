// Tells which player an access token belongs to, by asking the social network's graph.
#pragma once

#include <chrono>
#include <cstddef>
#include <memory>
#include <mutex>
#include <string>
#include <unordered_map>

namespace vm::server {

struct token_check {
  enum class outcome {
    valid,        // the token is a player's: id holds the player's id
    invalid,      // the graph refused the token
    unreachable,  // the graph did not answer in a usable way; nobody can say
  };
  outcome result = outcome::unreachable;
  std::string id;
};

class token_verifier {
 public:
  virtual ~token_verifier() = default;
  virtual token_check check(const std::string& token) = 0;
};

// GET {graph}me?fields=id,name with the token as a bearer header; 10 s to connect, 15 s in all.
class graph_verifier final : public token_verifier {
 public:
  explicit graph_verifier(std::string graph_url);
  token_check check(const std::string& token) override;

 private:
  std::string me_url_;
};

// Remembers valid tokens for a while, so that a player's stream of saves does not ask the
// graph each time. Refusals are not remembered: a token may become valid a moment later.
class cached_verifier final : public token_verifier {
 public:
  using clock = std::chrono::steady_clock;
  cached_verifier(token_verifier& inner, clock::duration life, std::size_t capacity);
  token_check check(const std::string& token) override;

 private:
  struct entry {
    std::string id;
    clock::time_point until;
  };
  token_verifier& inner_;
  clock::duration life_;
  std::size_t capacity_;
  std::mutex mutex_;
  std::unordered_map<std::string, entry> cache_;
};

}  // namespace vm::server
