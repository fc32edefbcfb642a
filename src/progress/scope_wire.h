// The two requests of the progress sync as the maker's service expects them.
#pragma once

#include <string>

#include "platform/http.h"
#include "platform/world.h"

namespace vm::game {

// A social id in plain decimal digits, however large ("1.2e+16" would name nobody).
std::string fb_id_text(double id);

// The upload: its address, and its form body "sc=" + the store's text, encoded, + "&fb=" + id.
std::string savedata_url(world& w);
std::string savedata_body(const std::string& store_text, double fb_id);

// The download of the copy kept for an id.
std::string loaddata_url(world& w, double fb_id);

// The signed-in player's access token as a bearer header, so that the server can tell that the
// id is the sender's own; no header at all while there is no token.
http_headers bearer_headers(world& w);

}  // namespace vm::game
