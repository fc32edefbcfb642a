// Addresses, bodies and headers of the progress sync's requests.
#include "progress/scope_wire.h"

#include <cmath>
#include <cstdio>

#include "content/globals.h"
#include "platform/social.h"

namespace vm::game {

// Formats the sync's requests; upload and download both write the id through fb_id_text, so they
// name a player by the same digits.
std::string fb_id_text(double id) {
  if (!std::isfinite(id)) return "0";
  // The largest finite double prints as 309 digits, so 400 bytes also hold a minus sign and the
  // terminator.
  char buf[400];
  std::snprintf(buf, sizeof buf, "%.0f", std::trunc(id));
  return buf;
}

std::string savedata_url(world& w) { return glob(w).services.maker_base_url + "vm/savedata.php?"; }

std::string savedata_body(const std::string& store_text, double fb_id) {
  return "sc=" + url_encode(store_text) + "&fb=" + fb_id_text(fb_id);
}

std::string loaddata_url(world& w, double fb_id) {
  return glob(w).services.maker_base_url + "vm/loaddata.php?fb=" + fb_id_text(fb_id);
}

http_headers bearer_headers(world& w) {
  const social* net = w.svc().social_net;
  const std::string token = net ? net->access_token() : std::string();
  if (token.empty()) return {};
  return {"Authorization: Bearer " + token};
}

}  // namespace vm::game
