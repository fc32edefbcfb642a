// The maker's web service: the answers to the game's requests, and their routes on an HTTP server.
#pragma once

#include <cstddef>
#include <functional>
#include <string>

#include "service/storage.h"
#include "service/token_verifier.h"

namespace httplib {
class Server;
}

namespace vm::server {

// What a browser's preflight must allow for the game's requests: its GETs and form POSTs, the
// player's token in an Authorization header.
inline constexpr const char* route_methods = "GET, POST";
inline constexpr const char* request_headers = "Authorization, Content-Type";

// The largest upload body taken; a progress copy of three full packs is well under a tenth of it.
inline constexpr std::size_t max_body = 256 * 1024;

struct reply {
  int status = 200;
  std::string body;
};

using log_sink = std::function<void(const std::string&)>;

// A player id as the game sends it: decimal digits naming a number above 0. Leading zeros are
// dropped; "" when the text is no such id.
std::string player_id(const std::string& text);

// Binds the server to host and port (0: any free one) and returns the port, or -1. The
// library listens with a queue of 5 connections, which a burst of clients overflows (their
// first requests then fail); the queue is widened to `backlog` here.
int bind_server(httplib::Server& server, const std::string& host, int port, int backlog = 1024);

class service final {
 public:
  service(storage& db, token_verifier& tokens, log_sink log);

  // POST vm/savedata.php: form fields sc (the copy) and fb (the id), merged into the stored copy.
  reply upload(const std::string& authorization, const std::string& form_body);
  // GET vm/loaddata.php?fb=ID: the stored copy unchanged, or "NO DATA".
  reply download(const std::string& authorization, const std::string& fb);
  // GET getmess.php: msg|ID|COUNT|TEXT_ES|TEXT_OTHER|
  reply news();
  // GET ag.php and ig.php: the maker's number of games.
  reply games();

  // Routes every request above on the server, bodies bounded by max_body.
  void install(httplib::Server& server);

 private:
  // False, with the reply to send, unless the header carries a token of this player.
  bool authorised(const std::string& authorization, const std::string& id, reply& refusal);
  template <typename F>
  reply guarded(const char* what, F&& f);

  storage& db_;
  token_verifier& tokens_;
  log_sink log_;
};

}  // namespace vm::server
