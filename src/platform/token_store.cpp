// The token never passes through the settings file, the progress store or the log: only
// through these two places.
#include "platform/token_store.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include "platform/files.h"
#include "platform/log.h"

#ifdef VM_HAVE_LIBSECRET
#include <libsecret/secret.h>
#endif

namespace vm {
namespace {

// "TOKEN EXPIRES_AT": tokens are opaque text without spaces.
std::string encode(const stored_token& t) {
  char expiry[32];
  std::snprintf(expiry, sizeof expiry, "%.0f", t.expires_at);
  return t.token + " " + expiry;
}

std::optional<stored_token> decode(const std::string& text) {
  std::istringstream in(text);
  stored_token t;
  if (!(in >> t.token >> t.expires_at) || t.token.empty()) return std::nullopt;
  return t;
}

bool write_all(int fd, const std::string& s) {
  std::size_t done = 0;
  while (done < s.size()) {
    const ssize_t n = ::write(fd, s.data() + done, s.size() - done);
    if (n <= 0) return false;
    done += std::size_t(n);
  }
  return true;
}

}  // namespace

std::optional<stored_token> file_token_store::load() const {
  std::ifstream in(path_);
  if (!in) return std::nullopt;
  std::stringstream text;
  text << in.rdbuf();
  return decode(text.str());
}

bool file_token_store::save(const stored_token& t) {
  // Created 0600 before anything is written, so the token is never readable by others, even
  // for a moment; the rename makes the change whole.
  const std::string temp = path_ + ".tmp";
  ::unlink(temp.c_str());
  const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, S_IRUSR | S_IWUSR);
  if (fd < 0) return false;
  const bool ok =
      ::fchmod(fd, S_IRUSR | S_IWUSR) == 0 && write_all(fd, encode(t) + "\n") && ::fsync(fd) == 0;
  ::close(fd);
  if (!ok || ::rename(temp.c_str(), path_.c_str()) != 0) {
    ::unlink(temp.c_str());
    return false;
  }
  return true;
}

void file_token_store::erase() { ::unlink(path_.c_str()); }

#ifdef VM_HAVE_LIBSECRET
namespace {

const SecretSchema* token_schema() {
  static const SecretSchema schema = {
      "org.voltmender.SocialToken",
      SECRET_SCHEMA_NONE,
      {{"account", SECRET_SCHEMA_ATTRIBUTE_STRING}, {nullptr, SECRET_SCHEMA_ATTRIBUTE_STRING}},
      0,
      nullptr,
      nullptr,
      nullptr,
      nullptr,
      nullptr,
      nullptr,
      nullptr};
  return &schema;
}

class secret_token_store final : public token_store {
 public:
  std::optional<stored_token> load() const override {
    GError* error = nullptr;
    gchar* text =
        secret_password_lookup_sync(token_schema(), nullptr, &error, "account", "social", nullptr);
    if (error) g_error_free(error);
    if (!text) return std::nullopt;
    auto t = decode(text);
    secret_password_free(text);
    return t;
  }
  bool save(const stored_token& t) override {
    GError* error = nullptr;
    const gboolean ok = secret_password_store_sync(token_schema(), SECRET_COLLECTION_DEFAULT,
                                                   "Voltmender sign-in", encode(t).c_str(), nullptr,
                                                   &error, "account", "social", nullptr);
    if (error) g_error_free(error);
    return ok;
  }
  void erase() override {
    GError* error = nullptr;
    secret_password_clear_sync(token_schema(), nullptr, &error, "account", "social", nullptr);
    if (error) g_error_free(error);
  }
  std::string where() const override { return "the desktop's secret store"; }
};

// Whether a Secret Service answers on the session bus. Without a session bus address there is
// nothing to ask, and asking would start a bus or wait on one.
bool secret_service_answers() {
  const char* bus = std::getenv("DBUS_SESSION_BUS_ADDRESS");
  if (!bus || !*bus) return false;
  GError* error = nullptr;
  SecretService* service = secret_service_get_sync(SECRET_SERVICE_NONE, nullptr, &error);
  if (error) g_error_free(error);
  if (!service) return false;
  g_object_unref(service);
  return true;
}

}  // namespace
#endif

std::unique_ptr<token_store> open_token_store(const std::string& save_dir) {
#ifdef VM_HAVE_LIBSECRET
  if (secret_service_answers()) return std::make_unique<secret_token_store>();
#endif
  auto store = std::make_unique<file_token_store>(join_path(save_dir, "social_token"));
  log_line("The sign-in is kept in " + store->where());
  return store;
}

}  // namespace vm
