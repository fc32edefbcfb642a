// The answers of the maker's web service: progress copies checked, merged and stored, news and
// the game count; every failure a plain 4xx or 503 and a log line, never a crash.
#include "service/service.h"

#include <httplib.h>
#include <sys/socket.h>

#include <memory>
#include <optional>

#include "merge/scope_merge.h"

namespace vm::server {
namespace {

int hex_digit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// Form decoding: "+" is a space and "%XX" a byte; a broken escape makes the field unreadable.
std::optional<std::string> form_decode(std::string_view s) {
  std::string out;
  out.reserve(s.size());
  for (std::size_t i = 0; i < s.size(); ++i) {
    if (s[i] == '+') {
      out += ' ';
    } else if (s[i] == '%') {
      if (i + 2 >= s.size()) return std::nullopt;
      const int hi = hex_digit(s[i + 1]);
      const int lo = hex_digit(s[i + 2]);
      if (hi < 0 || lo < 0) return std::nullopt;
      out += char(hi * 16 + lo);
      i += 2;
    } else {
      out += s[i];
    }
  }
  return out;
}

struct upload_form {
  std::optional<std::string> sc;
  std::optional<std::string> fb;
  bool broken = false;
};

upload_form parse_form(std::string_view body) {
  upload_form f;
  while (!body.empty()) {
    const std::size_t amp = body.find('&');
    const std::string_view field = body.substr(0, amp);
    body = amp == std::string_view::npos ? std::string_view() : body.substr(amp + 1);
    const std::size_t eq = field.find('=');
    const std::string_view name = field.substr(0, eq);
    if (name != "sc" && name != "fb") continue;
    std::optional<std::string>& slot = name == "sc" ? f.sc : f.fb;
    const std::optional<std::string> value =
        form_decode(eq == std::string_view::npos ? std::string_view() : field.substr(eq + 1));
    // A second sc or fb would leave it open which one counts.
    if (!value || slot) {
      f.broken = true;
      return f;
    }
    slot = value;
  }
  return f;
}

// The token of an "Authorization: Bearer TOKEN" header; "" when there is none.
std::string bearer(const std::string& header) {
  constexpr std::string_view scheme = "bearer ";
  if (header.size() <= scheme.size()) return "";
  for (std::size_t i = 0; i < scheme.size(); ++i) {
    if (std::tolower(static_cast<unsigned char>(header[i])) != scheme[i]) return "";
  }
  std::string token = header.substr(scheme.size());
  while (!token.empty() && token.back() == ' ') token.pop_back();
  return token;
}

reply text(int status, std::string body) { return {status, std::move(body)}; }

}  // namespace

int bind_server(httplib::Server& server, const std::string& host, int port, int backlog) {
  const auto last_socket = std::make_shared<int>(-1);
  // These options replace the library's own, which set SO_REUSEADDR alone.
  server.set_socket_options([last_socket](socket_t sock) {
    const int yes = 1;
    setsockopt(sock, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
    *last_socket = sock;
  });
  const int bound =
      port == 0 ? server.bind_to_any_port(host) : (server.bind_to_port(host, port) ? port : -1);
  // Listening again on a listening socket only sets its queue's length.
  if (bound > 0 && *last_socket >= 0) listen(*last_socket, backlog);
  return bound > 0 ? bound : -1;
}

std::string player_id(const std::string& text) {
  if (text.empty() || text.size() > 32) return "";
  for (const char c : text) {
    if (c < '0' || c > '9') return "";
  }
  const std::size_t first = text.find_first_not_of('0');
  return first == std::string::npos ? "" : text.substr(first);
}

service::service(storage& db, token_verifier& tokens, log_sink log)
    : db_(db), tokens_(tokens), log_(std::move(log)) {}

bool service::authorised(const std::string& authorization, const std::string& id, reply& refusal) {
  const std::string token = bearer(authorization);
  if (token.empty()) {
    refusal = text(401, "no access token");
    return false;
  }
  const token_check c = tokens_.check(token);
  switch (c.result) {
    case token_check::outcome::valid:
      if (player_id(c.id) == id) return true;
      log_("refused a request for player " + id + ": the token is another player's");
      refusal = text(401, "token does not match the player");
      return false;
    case token_check::outcome::invalid:
      log_("refused a request for player " + id + ": the social network refused the token");
      refusal = text(401, "token refused");
      return false;
    case token_check::outcome::unreachable:
      break;
  }
  log_("cannot check a token for player " + id + ": the social network's graph does not answer");
  refusal = text(503, "cannot check the token now");
  return false;
}

template <typename F>
reply service::guarded(const char* what, F&& f) {
  try {
    return f();
  } catch (const storage_error& e) {
    log_(std::string(what) + ": database unavailable: " + e.what());
    return text(503, "database unavailable");
  } catch (const std::exception& e) {
    log_(std::string(what) + ": " + e.what());
    return text(500, "internal error");
  }
}

reply service::upload(const std::string& authorization, const std::string& form_body) {
  if (form_body.size() > max_body) return text(413, "body too large");
  const upload_form form = parse_form(form_body);
  if (form.broken || !form.sc || !form.fb) return text(400, "expected the fields sc and fb");
  const std::string id = player_id(*form.fb);
  if (id.empty()) return text(400, "fb is not a player id");
  reply refusal;
  if (!authorised(authorization, id, refusal)) return refusal;
  const std::optional<scope_merge::parsed_copy> copy = scope_merge::parsed_copy::read(*form.sc);
  if (!copy) return text(400, "sc is not a progress copy");
  return guarded("upload", [&] {
    db_.merge_copy(id, [&](const std::optional<std::string>& stored) -> std::optional<std::string> {
      if (!stored) return scope_merge::merge(scope_merge::parsed_copy::empty(), *copy);
      const std::optional<scope_merge::parsed_copy> ours = scope_merge::parsed_copy::read(*stored);
      if (ours) return scope_merge::merge(*ours, *copy);
      // Only a hand-edited database holds such a copy; the upload is the best there is.
      log_("the stored copy of player " + id + " is damaged; replaced by the upload");
      return scope_merge::merge(scope_merge::parsed_copy::empty(), *copy);
    });
    return text(200, "OK");
  });
}

reply service::download(const std::string& authorization, const std::string& fb) {
  const std::string id = player_id(fb);
  if (id.empty()) return text(400, "fb is not a player id");
  reply refusal;
  if (!authorised(authorization, id, refusal)) return refusal;
  return guarded("download", [&] {
    const std::optional<std::string> stored = db_.copy(id);
    return stored ? text(200, *stored) : text(200, "NO DATA");
  });
}

reply service::news() {
  return guarded("news", [&] {
    const news_message m = db_.news();
    return text(200, "msg|" + std::to_string(m.id) + "|" + std::to_string(m.count) + "|" +
                         m.text_es + "|" + m.text_other + "|");
  });
}

reply service::games() {
  return guarded("games", [&] { return text(200, std::to_string(db_.games())); });
}

void service::install(httplib::Server& server) {
  server.set_payload_max_length(max_body);
  // A game's uploads come in bursts of saves; its connection is kept for a run of them.
  server.set_keep_alive_max_count(100);
  // A kept connection holds a worker thread while it waits, so it is not kept waiting long.
  server.set_keep_alive_timeout(1);
  // Headers and body go out in separate writes; Nagle's algorithm would hold the second back
  // until the client's delayed acknowledgement, some 40 ms a reply.
  server.set_tcp_nodelay(true);
  const auto send = [](httplib::Response& res, const reply& r) {
    res.status = r.status;
    res.set_content(r.body, "text/plain; charset=utf-8");
  };
  // The body is read here rather than by the library, whose own form reader stops at 8 KiB.
  server.Post("/vm/savedata.php", [this, send](const httplib::Request& req, httplib::Response& res,
                                               const httplib::ContentReader& read) {
    std::string body;
    bool too_large = false;
    const bool complete = read([&](const char* data, std::size_t n) {
      if (body.size() + n > max_body) {
        too_large = true;
        return false;
      }
      body.append(data, n);
      return true;
    });
    if (too_large || res.status == 413) return send(res, text(413, "body too large"));
    if (!complete) return send(res, text(400, "incomplete body"));
    send(res, upload(req.get_header_value("Authorization"), body));
  });
  server.Get("/vm/loaddata.php", [this, send](const httplib::Request& req, httplib::Response& res) {
    send(res, download(req.get_header_value("Authorization"), req.get_param_value("fb")));
  });
  server.Get("/getmess.php",
             [this, send](const httplib::Request&, httplib::Response& res) { send(res, news()); });
  for (const char* path : {"/ag.php", "/ig.php"}) {
    server.Get(path, [this, send](const httplib::Request&, httplib::Response& res) {
      send(res, games());
    });
  }
}

}  // namespace vm::server
