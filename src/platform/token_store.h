// Where the social sign-in's access token is kept between runs: the desktop's secret store,
// or a file of its own that only the player may read.
#pragma once

#include <memory>
#include <optional>
#include <string>

namespace vm {

struct stored_token {
  std::string token;
  double expires_at = 0;  // seconds since the epoch
};

class token_store {
 public:
  virtual ~token_store() = default;
  virtual std::optional<stored_token> load() const = 0;
  virtual bool save(const stored_token& t) = 0;
  virtual void erase() = 0;
  // Names the place for the log, never its contents.
  virtual std::string where() const = 0;
};

// A file with mode 0600 from its first byte, replaced atomically.
class file_token_store final : public token_store {
 public:
  explicit file_token_store(std::string path) : path_(std::move(path)) {}
  std::optional<stored_token> load() const override;
  bool save(const stored_token& t) override;
  void erase() override;
  std::string where() const override { return path_; }

 private:
  std::string path_;
};

// The Secret Service (libsecret) when a session bus answers, else the file "social_token" in
// the save folder.
std::unique_ptr<token_store> open_token_store(const std::string& save_dir);

}  // namespace vm
